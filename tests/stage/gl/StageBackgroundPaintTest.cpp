// Layer backgrounds that fill the stage, painted by the stage painter: loaded from a picture the
// size of the stage or larger (cut to the stage), drawn while stopped, while playing and after a
// layer whose active blocker leaves the clip planes on, as pixels and from tiles, at several
// zooms and window sizes; and the same pictures used as stencils.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QTemporaryDir>

#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Imaging.h"
#include "stage/backgrounds/BackgroundFrames.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/StagePaintView.h"
#include "stage/painting/StagePainter.h"
#include "stage/painting/gl/GlBackground.h"
#include "stage/painting/gl/GlStageDrawing.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "tests/model/EmitterFixture.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

using Rgb = std::array<int, 3>;

constexpr Rgb kPaintBackground{20, 40, 60};
constexpr Rgb kHoleRed{255, 0, 0};

// The colour of pixel (x, y) of the picture file, rows from the top.
Rgb FileColour(int x, int y)
{
    return {(x * 7 + 11) % 256, (y * 5 + 3) % 256, (x + y * 3 + 50) % 256};
}

struct CWindowCase
{
    int width;
    int height;
    float zoom;
};

// Client sizes that put the stage's edges at different window pixels, with zooms that give
// whole and fractional pixel sizes.
const CWindowCase kWindows[] = {
    {200, 160, 1.0f}, {231, 173, 1.0f}, {120, 90, 0.5f}, {97, 75, 0.5f}, {260, 200, 1.2f}, {251, 187, 1.2f},
};

// The stage 160 x 120 (the even height puts the picture's top row on the top plane); the files
// are the stage's size and larger by an even and an odd margin.
constexpr int kStageWidth = 160;
constexpr int kStageHeight = 120;
struct CFileSize
{
    int width;
    int height;
};
const CFileSize kFiles[] = {{kStageWidth, kStageHeight}, {kStageWidth + 40, kStageHeight + 21}};

// Loads picture files as the stage does, into the stage's size, with tile textures on request.
class CLoadingServices : public CStagePaintServices
{
public:
    void LoadBackgroundFrame(const std::string& path, CLayer& layer) override
    {
        CBackgroundFrameContext context;
        context.stageWidth = kStageWidth;
        context.stageHeight = kStageHeight;
        if (m_tiles)
            context.buildTileTextures = [](CLayer& loaded) { BuildBackgroundTextures(loaded, {}); };
        ::LoadBackgroundFrame(path, layer, context);
    }
    void LoadAviFrame(CLayer&) override {}
    void RefreshLayersPane() override {}

    bool m_tiles = false;
};

class StageBackgroundPaintTest : public EmitterFixture, public CPaintTargets
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_bgColor = {kPaintBackground[0], kPaintBackground[1], kPaintBackground[2]};
    }

    void TearDown() override
    {
        if (m_gl && m_gl->IsValid())
        {
            for (auto& layer : m_content.m_layers)
                FreeBackgroundTextures(*layer);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        m_content.m_layers.clear();
        m_drawing.reset();
        m_gl.reset();
        EmitterFixture::TearDown();
    }

    void Bind(PaintImage) override { m_gl->MakeCurrent(); }

    // A fresh context and drawing for the window, the view placed on it as the stage widget does.
    void OpenWindow(const CWindowCase& window)
    {
        m_content.m_layers.clear();
        m_drawing.reset();
        // The old context goes first: its end leaves no context current.
        m_gl.reset();
        m_gl = std::make_unique<CHeadlessGlContext>(window.width, window.height);
        ASSERT_TRUE(m_gl->IsValid()) << m_gl->FailureReason();
        m_window = window;
        m_view = {};
        m_view.zoom = window.zoom;
        m_view.hardwareGL = true;
        m_view.placement = ComputeStagePlacement(window.width, window.height, window.zoom, kStageWidth, kStageHeight);
        m_drawing = std::make_unique<CGlStageDrawing>(m_view, m_app, *this);
        glViewport(0, 0, window.width, window.height);
        ApplyStageProjection(m_view.placement, 0.0f, 0.0f);
    }

    std::string WriteFile(const CFileSize& size)
    {
        CImage picture(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
        {
            for (int x = 0; x < size.width; ++x)
            {
                const Rgb colour = FileColour(x, y);
                std::uint8_t* pixel = picture.PixelAt(x, y);
                pixel[0] = static_cast<std::uint8_t>(colour[0]);
                pixel[1] = static_cast<std::uint8_t>(colour[1]);
                pixel[2] = static_cast<std::uint8_t>(colour[2]);
                pixel[3] = 255;
            }
        }
        const std::string path =
            m_dir.filePath(QString("picture%1x%2.png").arg(size.width).arg(size.height)).toStdString();
        SaveImage(picture, path);
        m_file = size;
        return path;
    }

    // A layer showing the file as a one-picture background.
    CLayer& AddBackgroundLayer(const std::string& path)
    {
        CLayer& layer = AddLayer();
        const std::size_t slash = path.rfind('/');
        layer.m_imageFolder = path.substr(0, slash);
        layer.m_imageFiles = {path.substr(slash + 1)};
        layer.m_imageCount = 1;
        layer.m_showBackground = 1;
        return layer;
    }

    // A layer whose active blocker has its image: drawing it turns the clip planes on.
    CBlocker& AddBlockerLayer()
    {
        CLayer& layer = AddLayer();
        auto blocker = std::make_unique<CBlocker>(0.0f, 0.0f);
        blocker->m_layer = &layer;
        blocker->m_bgLayer = &layer;
        for (const auto& [x, y] : {std::pair{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
        blocker->m_needsRebuild = 1;
        blocker->RebuildImage();
        EXPECT_TRUE(blocker->HasImage());
        layer.m_blockers.push_back(std::move(blocker));
        return *layer.m_blockers.back();
    }

    CLayer& AddLayer()
    {
        m_content.m_layers.push_back(std::make_unique<CLayer>());
        return *m_content.m_layers.back();
    }

    std::vector<std::uint8_t> Paint(bool playing)
    {
        CPaintState state;
        state.openGLReady = true;
        state.hasContext = true;
        state.needsFullRedraw = true;
        state.playing = playing;
        CStagePainter(m_app, m_content, m_view, *m_drawing, m_services).PaintFrame(PlanPaint(state));
        return m_gl->ReadPixels();
    }

    // The picture pixels that window pixel (x, y) (y from the bottom) may show: the one whose
    // zoomed square holds the pixel's centre, or a neighbour where the centre lies on an edge.
    // The picture's raster position is its bottom-left corner x0 = centre x - width / 2,
    // y0 = height / 2 - 1 + centre y in stage units, and the projection maps the truncated
    // visible size onto the window. At a zoom other than 1 OpenGL may place the pixels' squares
    // up to a window pixel away from there: the pixel zoom is not the projection's scale, and the
    // raster position is not a whole window pixel.
    std::vector<std::pair<int, int>> CandidatesAt(int x, int y) const
    {
        const float zoom = m_window.zoom;
        const int visibleWidth = static_cast<int>(static_cast<float>(m_window.width) / zoom);
        const int visibleHeight = static_cast<int>(static_cast<float>(m_window.height) / zoom);
        const int x0 = visibleWidth / 2 - kStageWidth / 2;
        const int y0 = kStageHeight / 2 - 1 + visibleHeight / 2;
        const double windowX0 = x0 * static_cast<double>(m_window.width) / visibleWidth;
        const double windowY0 = (visibleHeight - y0) * static_cast<double>(m_window.height) / visibleHeight;
        const double slack = zoom == 1.0f ? 1e-3 : 1.0;
        const auto first = [&](double centre, double origin) {
            return static_cast<int>(std::floor((centre - slack - origin) / zoom));
        };
        const auto last = [&](double centre, double origin) {
            return static_cast<int>(std::floor((centre + slack - origin) / zoom));
        };
        std::vector<std::pair<int, int>> candidates;
        for (int column = first(x + 0.5, windowX0); column <= last(x + 0.5, windowX0); ++column)
        {
            for (int row = first(y + 0.5, windowY0); row <= last(y + 0.5, windowY0); ++row)
                candidates.emplace_back(column, row);
        }
        return candidates;
    }

    // The colour of the cut picture's pixel (column, row from the bottom): the file's middle
    // part of the stage's size.
    Rgb PictureColour(int column, int row) const
    {
        const int left = (m_file.width - kStageWidth) / 2;
        const int top = (m_file.height - kStageHeight) / 2;
        return FileColour(left + column, top + kStageHeight - 1 - row);
    }

    // Window pixels that show none of the colours they may show: `expected` of a picture pixel
    // they may show, and outside the picture the background or the stage border's grey (128
    // stopped, 64 playing).
    template <typename Expected>
    int WrongPixels(const std::vector<std::uint8_t>& pixels, Expected expected) const
    {
        const auto outside = [](const Rgb& shown) {
            return shown == kPaintBackground || shown == Rgb{128, 128, 128} || shown == Rgb{64, 64, 64};
        };
        int wrong = 0;
        for (int y = 0; y < m_window.height; ++y)
        {
            for (int x = 0; x < m_window.width; ++x)
            {
                const std::size_t at = (static_cast<std::size_t>(y) * m_window.width + x) * 4;
                const Rgb shown{pixels[at], pixels[at + 1], pixels[at + 2]};
                bool matches = false;
                for (const auto& [column, row] : CandidatesAt(x, y))
                {
                    const bool onPicture = column >= 0 && column < kStageWidth && row >= 0 && row < kStageHeight;
                    matches = matches || (onPicture ? shown == expected(column, row) : outside(shown));
                }
                wrong += matches ? 0 : 1;
            }
        }
        return wrong;
    }

    QTemporaryDir m_dir;
    CStageContent m_content;
    CLoadingServices m_services;
    std::unique_ptr<CHeadlessGlContext> m_gl;
    CStagePaintView m_view;
    std::unique_ptr<CGlStageDrawing> m_drawing;
    CWindowCase m_window{};
    CFileSize m_file{};
};

} // namespace

TEST_F(StageBackgroundPaintTest, APictureThatFillsTheStageIsDrawnAsPixelsAndAsTiles)
{
    struct CPaintCase
    {
        const char* name;
        bool playing;
        bool afterBlocker;
    };
    const CPaintCase paints[] = {
        {"stopped", false, false},
        {"playing", true, false},
        {"stopped after a blocker layer", false, true},
        {"playing after a blocker layer", true, true},
    };
    for (const CWindowCase& window : kWindows)
    {
        for (const CFileSize& file : kFiles)
        {
            for (const CPaintCase& paint : paints)
            {
                SCOPED_TRACE(testing::Message() << window.width << " x " << window.height << " at zoom " << window.zoom
                                                << ", file " << file.width << " x " << file.height << ", "
                                                << paint.name);
                std::vector<std::uint8_t> images[2];
                for (const bool tiles : {false, true})
                {
                    OpenWindow(window);
                    if (HasFatalFailure())
                        return;
                    m_app.m_hwBgUseTextureRAM = tiles ? 1 : 0;
                    m_services.m_tiles = tiles;
                    if (paint.afterBlocker)
                        AddBlockerLayer();
                    CLayer& layer = AddBackgroundLayer(WriteFile(file));
                    images[tiles] = Paint(paint.playing);
                                ASSERT_EQ(layer.m_imageWidth, kStageWidth);
                    ASSERT_EQ(HasBackgroundTiles(layer), tiles);
                    if (paint.afterBlocker && paint.playing)
                    {
                        EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0)) << "the blocker leaves the clip planes on";
                    }
                    const auto picture = [this](int column, int row) { return PictureColour(column, row); };
                    EXPECT_EQ(WrongPixels(images[tiles], picture), 0) << (tiles ? "tiles" : "pixels");
                }
                if (window.zoom == 1.0f)
                {
                    EXPECT_TRUE(images[0] == images[1]) << "pixels and tiles differ";
                }
            }
        }
    }
}

namespace
{

// The stencil picture's hole of fully transparent pixels, in picture columns and rows (rows from
// the bottom), inclusive; it touches no edge of the picture.
constexpr int kHoleLeft = 30;
constexpr int kHoleRight = 69;
constexpr int kHoleBottom = 20;
constexpr int kHoleTop = 49;

bool InHole(int column, int row)
{
    return column >= kHoleLeft && column <= kHoleRight && row >= kHoleBottom && row <= kHoleTop;
}

} // namespace

TEST_F(StageBackgroundPaintTest, AStencilThatFillsTheStageLetsDrawingThroughItsHole)
{
    enum class Planes
    {
        On,
        Off,
        LeftOnByABlocker,
    };
    struct CStateCase
    {
        const char* name;
        Planes planes;
    };
    const CStateCase states[] = {
        {"stopped", Planes::On},
        {"playing", Planes::Off},
        {"playing after a blocker layer", Planes::LeftOnByABlocker},
    };
    for (const CWindowCase& window : kWindows)
    {
        for (const CStateCase& state : states)
        {
            SCOPED_TRACE(testing::Message() << window.width << " x " << window.height << " at zoom " << window.zoom
                                            << ", " << state.name);
            OpenWindow(window);
            if (HasFatalFailure())
                return;
            CBlocker& blocker = AddBlockerLayer();
            CLayer& stencil = AddLayer();
            stencil.m_imageWidth = kStageWidth;
            stencil.m_imageHeight = kStageHeight;
            for (int row = 0; row < kStageHeight; ++row)
            {
                for (int column = 0; column < kStageWidth; ++column)
                {
                    const std::uint8_t alpha = InHole(column, row) ? 0 : 255;
                    stencil.m_imagePixels.insert(stencil.m_imagePixels.end(), {90, 90, 90, alpha});
                }
            }
            stencil.m_imageLoaded = 1;
            stencil.m_useAsStencil = 1;
            stencil.m_colorKeysOn = 1;
            stencil.m_stencilChanged = 1;

            m_drawing->BeginFrame();
            m_drawing->Clear(PaintImage::Colour, {kPaintBackground[0], kPaintBackground[1], kPaintBackground[2]});
            if (state.planes == Planes::On)
                m_drawing->SetClipPlanes(true);
            if (state.planes == Planes::LeftOnByABlocker)
                m_drawing->DrawBlockerImage(blocker, PaintImage::Colour);
            ASSERT_EQ(glIsEnabled(GL_CLIP_PLANE0) == GL_TRUE, state.planes != Planes::Off);
            m_drawing->BeginStencil(stencil);
            // Drawing over the whole window, as the layer's particles would.
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glColor3ub(255, 0, 0);
            glRecti(-10, -10, m_view.placement.visibleWidth + 10, m_view.placement.visibleHeight + 10);
            m_drawing->EndStencil();
            m_drawing->SetClipPlanes(false);

            const std::vector<std::uint8_t> pixels = m_gl->ReadPixels();
            EXPECT_EQ(WrongPixels(pixels, [](int column, int row) { return InHole(column, row) ? kHoleRed : kPaintBackground; }),
                      0);
            const int holeArea = (kHoleRight - kHoleLeft + 1) * (kHoleTop - kHoleBottom + 1);
            int red = 0;
            for (std::size_t at = 0; at < pixels.size(); at += 4)
                red += Rgb{pixels[at], pixels[at + 1], pixels[at + 2]} == kHoleRed ? 1 : 0;
            EXPECT_NEAR(red, holeArea * window.zoom * window.zoom, holeArea * window.zoom * window.zoom * 0.1)
                << "the hole lets the drawing through";
        }
    }
}
