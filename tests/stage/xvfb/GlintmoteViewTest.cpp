// The stage widget on an X server: a project built here and read back through the document is
// shown, played and painted, and the pixels of the widget's framebuffer are checked.
#include "stage/view/GlintmoteView.h"
#include "stage/view/StageProjectViews.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/ui/StageCursors.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

using Rgb = std::array<int, 3>;

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;
constexpr Rgb kBackground{20, 40, 60};
constexpr Rgb kStoppedBorder{128, 128, 128};
constexpr Rgb kPlayingBorder{64, 64, 64};

struct CBox
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// The widget's framebuffer read back, rows from the top.
class CFrame
{
public:
    CFrame(int width, int height, std::vector<std::uint8_t> bottomUp)
        : m_width(width), m_height(height), m_pixels(std::move(bottomUp))
    {
    }

    Rgb At(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(m_height - 1 - y) * m_width + static_cast<std::size_t>(x)) * 4;
        return {m_pixels[at], m_pixels[at + 1], m_pixels[at + 2]};
    }

    // The box around every pixel of the colour (right < left when there is none).
    CBox BoundsOf(const Rgb& colour) const
    {
        CBox box{m_width, m_height, -1, -1};
        for (int y = 0; y < m_height; ++y)
        {
            for (int x = 0; x < m_width; ++x)
            {
                if (At(x, y) != colour)
                    continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }

    // Pixels inside the box that are neither of the two colours.
    int CountOthers(const CBox& box, const Rgb& a, const Rgb& b) const
    {
        int count = 0;
        for (int y = box.top; y <= box.bottom; ++y)
        {
            for (int x = box.left; x <= box.right; ++x)
            {
                const Rgb pixel = At(x, y);
                count += pixel != a && pixel != b ? 1 : 0;
            }
        }
        return count;
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

void ExpectBorderAround(const CFrame& frame, const Rgb& colour, const CBox& stage)
{
    // The border runs one pixel outside the stage; lines on whole coordinates may fall on
    // either neighbouring pixel.
    const CBox border = frame.BoundsOf(colour);
    EXPECT_NEAR(border.left, stage.left - 1, 1);
    EXPECT_NEAR(border.top, stage.top - 1, 1);
    EXPECT_NEAR(border.right, stage.right, 1);
    EXPECT_NEAR(border.bottom, stage.bottom, 1);
}

// The stage of a w x h stage centred in the client, as left, top, right, bottom.
CBox StageBox(int clientWidth, int clientHeight, int stageWidth, int stageHeight)
{
    const int left = clientWidth / 2 - stageWidth / 2;
    const int top = clientHeight / 2 - stageHeight / 2;
    return {left, top, left + stageWidth, top + stageHeight};
}

CBox Inside(const CBox& box)
{
    return {box.left + 1, box.top + 1, box.right - 2, box.bottom - 2};
}

class GlintmoteViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        m_doc.AttachStage(&m_view.Content(), &m_views);
        m_doc.DeleteContents();
        m_projectFile = FireProject();
    }

    // A project with a 200 x 150 stage, a background colour of its own and one emitter of the
    // default library's first type at the stage's centre, as the file holds it.
    std::vector<std::uint8_t> FireProject()
    {
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, *m_view.Content().m_layers.front(), 0.0f, 0.0f);
        m_app.m_bgColor = {kBackground[0], kBackground[1], kBackground[2]};
        m_view.Content().m_stageWidth = 200;
        m_view.Content().m_stageHeight = 150;
        std::vector<std::uint8_t> bytes = m_doc.SaveToBytes();
        m_doc.DeleteContents();
        return bytes;
    }

    void ShowView()
    {
        m_view.resize(kClientWidth, kClientHeight);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view.context() != nullptr && m_view.context()->isValid()) << "no OpenGL context";
        ASSERT_EQ(m_view.devicePixelRatio(), 1);
        Paint();
    }

    void LoadProject()
    {
        ASSERT_EQ(m_doc.LoadFromBytes(m_projectFile), CControlledDocument::LoadResult::Loaded);
        // Without the emitter's outline on the stopped stage only particles differ from the
        // background.
        m_view.Content().m_layers.front()->m_showObjects = 0;
        Paint();
    }

    // A paint now, and what it queued for after it.
    void Paint()
    {
        m_view.repaint();
        QCoreApplication::processEvents();
    }

    void PlayFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_view.RequestFullRedraw();
            Paint();
        }
    }

    CFrame ReadFrame()
    {

        m_view.makeCurrent();
        const QSize size = m_view.size() * m_view.devicePixelRatio();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width()) * size.height() * 4);
        QOpenGLFunctions* gl = m_view.context()->functions();
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        m_view.doneCurrent();
        return {size.width(), size.height(), std::move(pixels)};
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CGlintmoteView m_view{m_app};
    CStageProjectViews m_views{m_view};
    CGlintmoteDoc m_doc{m_app};
    std::vector<std::uint8_t> m_projectFile;
};

} // namespace

TEST_F(GlintmoteViewTest, TheStageAsksForItsSurfaceAndNamesItsRenderer)
{
    ShowView();
    const QSurfaceFormat format = m_view.context()->format();
    EXPECT_GE(format.redBufferSize(), 8);
    EXPECT_GE(format.alphaBufferSize(), 8);
    EXPECT_GE(format.depthBufferSize(), 24);
    EXPECT_GE(format.stencilBufferSize(), 8);
    EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_EQ(m_view.updateBehavior(), QOpenGLWidget::PartialUpdate);
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // The test program asked for software OpenGL.
    EXPECT_EQ(qgetenv("LIBGL_ALWAYS_SOFTWARE"), "1");
    EXPECT_NE(m_view.RendererDescription().find("llvmpipe"), std::string::npos) << m_view.RendererDescription();
    EXPECT_FALSE(m_view.HardwareGL());
    EXPECT_EQ(m_app.m_openGLReady, 1);
    EXPECT_GT(m_app.m_maxTextureSize, 0);
}

TEST_F(GlintmoteViewTest, TheFirstPaintShowsTheNewProjectsStageInItsBorder)
{
    ShowView();
    ASSERT_EQ(m_view.Content().m_layers.size(), 1u);
    EXPECT_EQ(m_view.Content().m_layers[0]->m_name, "Layer 0");
    const CFrame frame = ReadFrame();
    // The new project's default background is black, its stage 320 x 240.
    EXPECT_EQ(frame.At(2, 2), (Rgb{0, 0, 0}));
    ExpectBorderAround(frame, kStoppedBorder, StageBox(kClientWidth, kClientHeight, 320, 240));
}

TEST_F(GlintmoteViewTest, APlayedProjectShowsItsParticlesInsideTheStage)
{
    ShowView();
    LoadProject();
    const CBox stage = StageBox(kClientWidth, kClientHeight, 200, 150);
    CFrame frame = ReadFrame();
    EXPECT_EQ(frame.At(2, 2), kBackground);
    ExpectBorderAround(frame, kStoppedBorder, stage);
    // Stopped without Show Particles: nothing on the stage.
    EXPECT_EQ(frame.CountOthers(Inside(stage), kBackground, kStoppedBorder), 0);

    m_view.TogglePlayback();
    PlayFrames(12);
    EXPECT_EQ(m_app.m_currentFrame, 12);
    frame = ReadFrame();
    EXPECT_EQ(frame.At(2, 2), kBackground);
    EXPECT_EQ(frame.At(kClientWidth - 3, kClientHeight - 3), kBackground);
    ExpectBorderAround(frame, kPlayingBorder, stage);
    EXPECT_GT(frame.CountOthers(Inside(stage), kBackground, kPlayingBorder), 100);
}

TEST_F(GlintmoteViewTest, ALayersBackgroundPictureIsLoadedAndDrawnCentredOnTheStage)
{
    ShowView();
    LoadProject();
    // A 100 x 60 picture, red in its left half and blue in its right, on the 200 x 150 stage.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CImage picture(100, 60, CRgba{255, 0, 0, 255});
    for (int y = 0; y < 60; ++y)
        for (int x = 50; x < 100; ++x)
        {
            std::uint8_t* pixel = picture.PixelAt(x, y);
            pixel[0] = 0;
            pixel[2] = 255;
        }
    SaveImage(picture, folder.filePath("back.png").toStdString());
    CLayer& layer = *m_view.Content().m_layers.front();
    layer.m_imageFolder = folder.path().toStdString();
    layer.m_imageFiles = {"back.png"};
    layer.m_imageCount = 1;
    layer.m_imageIndex = 0;
    layer.m_showBackground = 1;
    layer.m_alphaModeChanged = 1;
    m_view.RequestFullRedraw();
    Paint();

    const CFrame frame = ReadFrame();
    const int centreX = kClientWidth / 2;
    const int centreY = kClientHeight / 2;
    EXPECT_EQ(frame.At(centreX - 40, centreY), (Rgb{255, 0, 0}));
    EXPECT_EQ(frame.At(centreX + 40, centreY), (Rgb{0, 0, 255}));
    // Beyond the picture the stage keeps the project's background colour.
    EXPECT_EQ(frame.At(centreX - 60, centreY), kBackground);
    EXPECT_EQ(frame.At(centreX, centreY - 40), kBackground);
}

TEST_F(GlintmoteViewTest, AnOpenedProjectShowsItsLayerBackgroundAtOnceWhileStopped)
{
    ShowView();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SaveImage(CImage(60, 40, CRgba{0, 200, 100, 255}), folder.filePath("back.png").toStdString());
    CLayer& layer = *m_view.Content().m_layers.front();
    layer.m_imageFolder = folder.path().toStdString();
    layer.m_imageFiles = {"back.png"};
    layer.m_imageCount = 1;
    layer.m_showBackground = 1;
    m_app.m_bgColor = {kBackground[0], kBackground[1], kBackground[2]};
    const std::string path = folder.filePath("backed.spf").toStdString();
    {
        const std::vector<std::uint8_t> bytes = m_doc.SaveToBytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    m_doc.DeleteContents();
    Paint();

    CDocumentController document(m_doc, nullptr, 4);
    ASSERT_TRUE(document.Open(path));
    Paint();
    const CFrame frame = ReadFrame();
    EXPECT_EQ(frame.At(kClientWidth / 2, kClientHeight / 2), (Rgb{0, 200, 100}));
    EXPECT_EQ(frame.At(kClientWidth / 2 - 29, kClientHeight / 2 - 19), (Rgb{0, 200, 100}));
    EXPECT_EQ(frame.At(kClientWidth / 2 - 40, kClientHeight / 2), kBackground);
}

TEST_F(GlintmoteViewTest, WhilePlayingARepaintWithoutTheFullRedrawMarkOnlyFills)
{
    ShowView();
    LoadProject();
    m_view.TogglePlayback();
    PlayFrames(3);
    ASSERT_EQ(m_app.m_currentFrame, 3);
    m_view.update();
    Paint();
    EXPECT_EQ(m_app.m_currentFrame, 3);
    const CFrame frame = ReadFrame();
    const CBox whole{0, 0, kClientWidth - 1, kClientHeight - 1};
    EXPECT_EQ(frame.CountOthers(whole, kBackground, kBackground), 0);
}

TEST_F(GlintmoteViewTest, AResizeKeepsALoadedProjectsStageSize)
{
    // Loaded before the context exists, so that making the context cannot change it unseen.
    LoadProject();
    ShowView();
    m_view.resize(500, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.size() == QSize(500, 400); }, kWindowWaitMs));
    Paint();
    EXPECT_EQ(m_view.Content().m_stageWidth, 200);
    EXPECT_EQ(m_view.Content().m_stageHeight, 150);
    ExpectBorderAround(ReadFrame(), kStoppedBorder, StageBox(500, 400, 200, 150));

    // Also while playing, where the resize paints the next frame at once (a repaint after it
    // would only fill) and leaves the re-simulation from frame 0 to the next played frame.
    m_view.TogglePlayback();
    PlayFrames(2);
    m_view.resize(kClientWidth, kClientHeight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view.size() == QSize(kClientWidth, kClientHeight); }, kWindowWaitMs));
    EXPECT_EQ(m_app.m_currentFrame, 3);
    EXPECT_TRUE(m_view.State().m_catchUpNeeded);
    EXPECT_EQ(m_view.Content().m_stageWidth, 200);
    ExpectBorderAround(ReadFrame(), kPlayingBorder, StageBox(kClientWidth, kClientHeight, 200, 150));
}

TEST_F(GlintmoteViewTest, ShowParticlesWhileStoppedShowsTheCurrentFrameClippedToTheStage)
{
    ShowView();
    LoadProject();
    // The fire burns at the stage's top edge, so its flames rise beyond it.
    CLayer& layer = *m_view.Content().m_layers.front();
    layer.m_emitters[layer.FirstStageEmitter()]->SetPositionKey(0, 0.0f, -70.0f);
    m_app.m_currentFrame = 20;
    m_view.ToggleShowParticles();
    Paint();
    const CBox stage = StageBox(kClientWidth, kClientHeight, 200, 150);
    CFrame frame = ReadFrame();
    EXPECT_GT(frame.CountOthers({stage.left, stage.top, stage.right - 1, stage.top + 10}, kBackground, kStoppedBorder),
              100);
    // Above the stage's border row the clip planes leave the background.
    EXPECT_EQ(frame.CountOthers({0, 0, kClientWidth - 1, stage.top - 3}, kBackground, kBackground), 0);
    EXPECT_EQ(m_app.m_currentFrame, 20);

    m_view.ToggleShowParticles();
    Paint();
    frame = ReadFrame();
    EXPECT_EQ(frame.CountOthers(Inside(stage), kBackground, kStoppedBorder), 0);
}

TEST_F(GlintmoteViewTest, ZoomToFitFillsTheClientWithTheStage)
{
    ShowView();
    LoadProject();
    m_view.OnZoomToFit();
    Paint();
    // At zoom 1.05 the client shows 380 x 285 stage pixels: 380 / 200 = 1.9 and 285 / 150 = 1.9.
    EXPECT_FLOAT_EQ(m_view.State().m_paint.zoom, 1.9f);
    // At zoom 1.9 it shows 210 x 157 stage pixels, so the border, through the middle of the stage
    // pixels around the drawn rows 2 to 151 and columns 5 to 204, runs from (4.5, 1.5) to
    // (205.5, 152.5): 201 x 151 of them, 400 / 210 and 300 / 157 device pixels each.
    const CBox border = ReadFrame().BoundsOf(kStoppedBorder);
    EXPECT_NEAR(border.right - border.left, 201 * 400.0 / 210.0, 1.5);
    EXPECT_NEAR(border.bottom - border.top, 151 * 300.0 / 157.0, 1.5);
    EXPECT_NEAR(border.left, 4.5 * 400.0 / 210.0, 1.5);
    EXPECT_NEAR(border.top, 1.5 * 300.0 / 157.0, 1.5);
}

TEST_F(GlintmoteViewTest, MessagesRaisedWhilePaintingAreShownAfterThePaint)
{
    // A layer whose picture sequence fails to load.
    class CFailingLoader : public CStagePaintServices
    {
    public:
        explicit CFailingLoader(const CScriptedUserInterface& ui) : m_ui(ui) {}
        void LoadBackgroundFrame(const std::string& path, CLayer&) override
        {
            CurrentUi().ShowMessage("Cannot read " + path);
            shownDuringPaint.push_back(m_ui.Shown().size());
        }
        void LoadAviFrame(CLayer&) override {}
        void RefreshLayersPane() override {}
        std::vector<std::size_t> shownDuringPaint;

    private:
        const CScriptedUserInterface& m_ui;
    } loader(m_ui);
    m_view.SetPaintServices(loader);
    ShowView();
    CLayer& layer = *m_view.Content().m_layers.front();
    layer.m_showBackground = 1;
    layer.m_imageFolder = "/nowhere";
    layer.m_imageFiles = {"a1.png", "a2.png"};
    layer.m_imageCount = 2;
    layer.m_imageIndex = 0;
    layer.m_alphaModeChanged = 1;
    m_view.RequestFullRedraw();
    Paint();
    EXPECT_EQ(loader.shownDuringPaint, (std::vector<std::size_t>{0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_ui.Shown().empty(); }, kWindowWaitMs));
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown().front().text, "Cannot read /nowhere/a1.png");
}

TEST_F(GlintmoteViewTest, MessagesRaisedDuringACatchUpAreShownOnceAfterIt)
{
    // Stands in for the progress dialog: the work raises the same report at every step.
    class CReportingWatcher final : public CSimulationWatcher
    {
    public:
        explicit CReportingWatcher(const CScriptedUserInterface& ui) : m_ui(ui) {}
        void BeginWork() override {}
        void EndWork() override {}
        bool ContinueWork(int) override
        {
            CurrentUi().ShowMessage("Error adding particle -- out of memory");
            shownDuringWork = std::max(shownDuringWork, m_ui.Shown().size());
            ++steps;
            return true;
        }
        std::size_t shownDuringWork = 0;
        int steps = 0;

    private:
        const CScriptedUserInterface& m_ui;
    } watcher(m_ui);
    ShowView();
    LoadProject();
    m_app.m_currentFrame = 20;
    m_app.m_simulationWatcher = &watcher;
    m_view.ToggleShowParticles();
    m_app.m_simulationWatcher = nullptr;
    ASSERT_GT(watcher.steps, 1);
    EXPECT_EQ(watcher.shownDuringWork, 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_ui.Shown().empty(); }, kWindowWaitMs));
    QTest::qWait(100);
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown().front().text, "Error adding particle -- out of memory");
}

TEST_F(GlintmoteViewTest, AnUnreadableBackgroundFrameIsNamedOnceAfterAStoppedPaintOrInTheStatusBarWhilePlaying)
{
    class CStatusBarHost : public CStageViewHost
    {
    public:
        void ShowStatusMessage(const std::string& text) override { statusMessages.push_back(text); }
        std::vector<std::string> statusMessages;
    };
    // It outlives the view, which keeps it.
    static CStatusBarHost host;
    m_view.SetHost(host);
    ShowView();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SaveImage(CImage(20, 20, CRgba{0, 200, 100, 255}), folder.filePath("seq1.png").toStdString());
    std::ofstream(folder.filePath("seq2.png").toStdString()) << "not a picture";
    std::ofstream(folder.filePath("still.png").toStdString()) << "not a picture either";
    const auto showPictures = [&](CLayer& layer, std::vector<std::string> files) {
        layer.m_imageFolder = folder.path().toStdString();
        layer.m_imageCount = static_cast<int>(files.size());
        layer.m_imageFiles = std::move(files);
        layer.m_showBackground = 1;
    };
    CLayer& sequence = *m_view.Content().m_layers.front();
    showPictures(sequence, {"seq1.png", "seq2.png"});
    m_view.Content().m_layers.push_back(std::make_unique<CLayer>());
    CLayer& still = *m_view.Content().m_layers.back();

    // Stopped on the damaged frame: a message box once the paint is over, and only once.
    m_app.m_currentFrame = 1;
    sequence.m_imageIndex = 1;
    sequence.m_alphaModeChanged = 1;
    m_view.RequestFullRedraw();
    Paint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_ui.Shown().empty(); }, kWindowWaitMs));
    sequence.m_alphaModeChanged = 1;
    m_view.RequestFullRedraw();
    Paint();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].icon, MessageIcon::Warning);
    EXPECT_NE(m_ui.Shown()[0].text.find("\"seq2.png\" cannot be read"), std::string::npos) << m_ui.Shown()[0].text;
    EXPECT_TRUE(host.statusMessages.empty());

    // Playing: the status bar names the other layer's damaged picture once, without a box.
    showPictures(still, {"still.png"});
    m_view.TogglePlayback();
    PlayFrames(3);
    QCoreApplication::processEvents();
    ASSERT_EQ(host.statusMessages.size(), 1u);
    EXPECT_NE(host.statusMessages[0].find("\"still.png\" cannot be read"), std::string::npos)
        << host.statusMessages[0];
    EXPECT_EQ(m_ui.Shown().size(), 1u);
}

TEST_F(GlintmoteViewTest, TheCursorFollowsTheModesAndTheLabelledCursorComesAndGoes)
{
    const auto shows = [&](int cursor) {
        const QCursor& expected = m_app.m_cursors[static_cast<std::size_t>(cursor)];
        if (expected.shape() != Qt::BitmapCursor)
            return m_view.cursor().shape() == expected.shape();
        return m_view.cursor().shape() == Qt::BitmapCursor &&
               m_view.cursor().pixmap().toImage() == expected.pixmap().toImage() &&
               m_view.cursor().hotSpot() == expected.hotSpot();
    };
    m_view.ChooseCursor();
    EXPECT_TRUE(shows(StageCursor::Place));
    m_view.OnZoom();
    EXPECT_TRUE(shows(StageCursor::Zoom));
    EXPECT_TRUE(m_view.State().m_zoomDrag);

    m_view.ShowLabeledCursor("1.25");
    EXPECT_FALSE(shows(StageCursor::Zoom));
    m_view.RemoveLabeledCursor();
    EXPECT_TRUE(shows(StageCursor::Zoom));

    // Without a labelled cursor nothing changes; one that is no longer shown goes unseen.
    m_view.State().m_zoomDrag = false;
    m_view.OnScroll();
    m_view.RemoveLabeledCursor();
    EXPECT_TRUE(shows(StageCursor::ScrollUp));
    m_view.ShowLabeledCursor("2.00");
    m_view.ChooseCursor();
    m_view.RemoveLabeledCursor();
    EXPECT_TRUE(shows(StageCursor::ScrollUp));
}
