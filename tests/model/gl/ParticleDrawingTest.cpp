// Particle drawing: where the quads land, their blendings and colours, culling, the alpha image,
// motion blur samples, and batched drawing against quads drawn one by one.
#include "model/emitters/ParticleDrawing.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/drawing/ColorConversions.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/ParticleQuad.h"
#include "model/drawing/ParticleQuadBatch.h"
#include "model/drawing/Texture.h"
#include "model/drawing/TextureGroup.h"
#include "tests/model/gl/RecordingQuadSink.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

// The buffer is 64 x 64 pixels and the projection set in SetUp maps one stage unit to one pixel,
// so the requests below, which pass 32, 32, put the stage origin at the middle of the buffer.
constexpr int kParticleSurfaceSize = 64;
using Rgba = std::array<int, 4>;

// Builds a 32-bit colour frame whose texels all carry the same four bytes, row after row with no
// padding, so m_bytesPerLine is exactly width * 4; a 4 x 4 frame holds 64 bytes.
std::unique_ptr<CTexture> UniformColourFrame(int width, int height, Rgba colour)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_hasColor = 1;
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = 32;
    frame->m_bytesPerLine = width * 4;
    for (int i = 0; i < width * height; ++i)
        for (int c : colour)
            frame->m_pixels.push_back(static_cast<std::uint8_t>(c));
    return frame;
}

// Builds an 8-bit frame with m_hasColor left as constructed, every byte set to one alpha value;
// rows are tight, so a 3 x 5 frame holds 15 bytes.
std::unique_ptr<CTexture> UniformAlphaFrame(int width, int height, int alpha)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = width;
    frame->m_pixels.assign(static_cast<std::size_t>(width) * height, static_cast<std::uint8_t>(alpha));
    return frame;
}

// 4 x 4 texels in quadrants: red top left, green top right, blue bottom left, white bottom right
// (row 0 first, which the quad shows at the top of the stage).
std::unique_ptr<CTexture> QuadrantFrame()
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    // Starts from an all-red frame only to get the header and a buffer of the right size; the loop
    // then writes each texel.
    auto frame = UniformColourFrame(4, 4, red);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const Rgba& c = row < 2 ? (column < 2 ? red : green) : (column < 2 ? blue : white);
            // Texel offsets are (row * 4 + column) * 4, so row 2, column 3 starts at byte 44 and
            // gets white.
            std::copy(c.begin(), c.end(), frame->m_pixels.begin() + (row * 4 + column) * 4);
        }
    return frame;
}

// Takes the frames by value and moves them into the shape in argument order, so frame k of the
// shape is the k-th argument.
template <typename... Frames>
std::unique_ptr<CMultiTexture> ShapeFromFrames(Frames... frames)
{
    auto shape = std::make_unique<CMultiTexture>();
    (shape->m_frames.push_back(std::move(frames)), ...);
    return shape;
}

// Maps a byte to the 0 to 1 range in the same way GL reads unsigned byte colours.
float Unit(int byte)
{
    return static_cast<float>(byte) / 255.0f;
}

// Expected byte of a blended channel.
int Byte(float value)
{
    // Clamps, scales and rounds half up: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Compares red, green and blue only, so the alpha values that callers pass in the expected colour
// are never checked.
void ExpectNear(const Rgba& actual, const Rgba& expected, int tolerance, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << ", channel " << c;
}

// The reference way of drawing: every quad on its own in immediate mode, with its texture bind
// and blending, placed by the OpenGL matrix stack.
class CImmediateQuadSink : public CParticleQuadSink
{
public:
    // The transforms compose so that the shape corners are scaled by size first, then spun by
    // angleDegrees, shifted by (ux, uy), turned by turnDegrees and finally shifted by (tx, ty).
    // The batched sink has to reproduce this order, and the last test compares the two sinks.
    void Add(const CParticleQuad& quad) override
    {
        glBindTexture(GL_TEXTURE_2D, quad.texture);
        ApplyParticleBlend(quad.blend);
        const CQuadPlacement& p = quad.placement;
        glMatrixMode(GL_MODELVIEW);
        // The modelview is reset for every quad so that one quad's placement never carries into
        // the next.
        glLoadIdentity();
        glTranslatef(p.tx, p.ty, 0.0f);
        glRotatef(p.turnDegrees, 0.0f, 0.0f, 1.0f);
        glTranslatef(p.ux, p.uy, 0.0f);
        glRotatef(p.angleDegrees, 0.0f, 0.0f, 1.0f);
        glScalef(p.size, p.size, p.size);
        glColor4f(quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]);
        const CQuadCorners corners = ShapeQuadCorners(quad.shape);
        glBegin(GL_QUADS);
        for (int i = 0; i < 4; ++i)
        {
            glTexCoord2f(corners.s[i], corners.t[i]);
            glVertex2f(corners.x[i], corners.y[i]);
        }
        glEnd();
    }
    // Nothing is left to flush, because Add has already drawn each quad.
    void Finish() override {}
};

class ParticleDrawingTest : public ::testing::Test
{
protected:
    // Background RGB is 0.2, 0.4 and 0.6 in GL units. IsBackground compares RGB only.
    static constexpr Rgba kBackground{51, 102, 153, 0};

    // The test is skipped when no headless context could be made. Otherwise the viewport and a
    // y-down projection are set up, and the emitter is pointed at the fixture layer as a
    // layer-relative emitter at full visibility. Tests override these settings where needed.
    void SetUp() override
    {
        if (!m_gl.IsValid())
            GTEST_SKIP() << m_gl.FailureReason();
        glViewport(0, 0, kParticleSurfaceSize, kParticleSurfaceSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Stage pixels with y growing downwards; pixel (x, y) covers [x, x + 1] x [y, y + 1].
        glOrtho(0.0, kParticleSurfaceSize, kParticleSurfaceSize, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        Clear(kBackground);
        m_emitter.m_layer = &m_layer;
        m_emitter.m_layerRelative = 1;
        m_emitter.m_visibility = 1.0f;
    }

    void TearDown() override
    {
        if (!m_gl.IsValid())
            return;
        // GL errors raised by any call in the test fail the test here, before the textures are
        // freed.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        m_app.FreeProjectTextures();
        m_app.FreeLibraryTextures();
    }

    static void Clear(const Rgba& colour)
    {
        glClearColor(Unit(colour[0]), Unit(colour[1]), Unit(colour[2]), Unit(colour[3]));
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The project texture lists are rebuilt from every shape on each call. Indices run shape after
    // shape and frame after frame: a 1-frame shape followed by a 2-frame shape gives that second
    // shape indices 1 and 2. The shape stays owned by m_app.
    CMultiTexture* AddProjectShape(std::unique_ptr<CMultiTexture> shape)
    {
        m_app.m_projectShapes.push_back(std::move(shape));
        m_app.BuildProjectTextures();
        return m_app.m_projectShapes.back().get();
    }

    // Each library shape goes into a folder of its own, and all library textures are rebuilt.
    CMultiTexture* AddLibraryShape(std::unique_ptr<CMultiTexture> shape)
    {
        auto folder = std::make_unique<CTextureGroup>();
        folder->m_shapes.push_back(std::move(shape));
        m_app.m_shapeFolders.push_back(std::move(folder));
        m_app.BuildLibraryTextures();
        return m_app.m_shapeFolders.back()->m_shapes.back().get();
    }

    // Pixel-exact sampling for patterned shapes.
    static void UseNearestTexels(const std::vector<std::uint32_t>& textures)
    {
        for (std::uint32_t texture : textures)
        {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }

    // Types are held by unique_ptr, so a type's address stays the same as m_types grows. Particles
    // keep pointers to their types.
    CEmParticleType& AddType(CMultiTexture* shape)
    {
        m_types.push_back(std::make_unique<CEmParticleType>());
        m_types.back()->m_shape = shape;
        return *m_types.back();
    }

    // A live particle that has not moved since the last step.
    CParticle& AddParticle(CEmParticleType& type, float x, float y, float size, Rgba colour = {255, 255, 255, 255})
    {
        CParticle& p = m_emitter.m_particles.emplace_back();
        p.m_type = &type;
        p.m_life = 1.0f;
        p.m_x = p.m_prevX = x;
        p.m_y = p.m_prevY = y;
        p.m_size = p.m_prevSize = size;
        p.SetColor(colour[0], colour[1], colour[2]);
        p.SetAlpha(colour[3]);
        return p;
    }

    // Draws through a fresh CParticleQuadBatch, so the pixels change. The CRecordingSink calls in
    // the tests only collect the quads.
    void Draw(const CParticleDrawRequest& request)
    {
        CParticleQuadBatch batch;
        DrawEmitterParticles(m_emitter, request, batch);
    }

    // ReadPixels returns rows bottom first, as glReadPixels does, so stage row y is buffer row 63
    // - y; y = 0 reads row 63. Each call reads the whole buffer.
    Rgba PixelAt(int x, int y) const
    {
        const std::vector<std::uint8_t> pixels = m_gl.ReadPixels();
        const std::size_t i = (static_cast<std::size_t>(kParticleSurfaceSize - 1 - y) * kParticleSurfaceSize + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    bool IsBackground(int x, int y) const
    {
        const Rgba pixel = PixelAt(x, y);
        return std::equal(pixel.begin(), pixel.begin() + 3, kBackground.begin());
    }

    // Declared first, so the context is built before every other member and destroyed after all of
    // them, including m_app.
    CHeadlessGlContext m_gl{kParticleSurfaceSize, kParticleSurfaceSize};
    CGlintmoteApp m_app;
    CLayer m_layer;
    CEmitter m_emitter;
    std::vector<std::unique_ptr<CEmParticleType>> m_types;
};

// One particle of size 4 at (32, 32): the quad covers pixels 28 to 35 on both axes.
struct CBlendCase
{
    const char* name;
    // When true, the test uses a project shape and a layer-relative emitter; when false, a library
    // shape and an emitter that ignores the layer.
    bool stage;
    bool intense;
    // Copied into m_app.m_hwSafeBlend by the test.
    bool hwSafe;
    bool preserveColor;
};

class ParticleBlendTest : public ParticleDrawingTest, public ::testing::WithParamInterface<CBlendCase>
{
};

TEST_P(ParticleBlendTest, ParticleLandsOnItsPixelsWithTheTableBlending)
{
    const CBlendCase& c = GetParam();
    const Rgba frame{240, 120, 60, 200};
    const Rgba particle{255, 128, 64, 204};
    // The library case also has a project shape of another colour at the same texture index, so
    // taking the wrong list shows.
    CMultiTexture* projectShape = AddProjectShape(ShapeFromFrames(UniformColourFrame(4, 4, c.stage ? frame : Rgba{9, 9, 9, 9})));
    // Both the project shape and the library shape end up at texture index 0 of their lists, so
    // only the list chosen decides which colour appears.
    CMultiTexture* shape = c.stage ? projectShape : AddLibraryShape(ShapeFromFrames(UniformColourFrame(4, 4, frame)));
    CEmParticleType& type = AddType(shape);
    type.m_intense = c.intense;
    type.m_preserveColor = c.preserveColor;
    m_app.m_hwSafeBlend = c.hwSafe;
    m_emitter.m_layerRelative = c.stage;
    AddParticle(type, 0.0f, 0.0f, 4.0f, particle);

    // Requests the colour image without blur, origin at pixel 32, 32, half extents -1, which turn
    // culling off, and a size factor of 1.
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});

    // Here a = 204 / 255 = 0.8 and coverage = 0.8 * 200 / 255 ≈ 0.627. For the plain red channel
    // this gives 0.941 * 0.627 + 0.2 * 0.373 ≈ 0.665, which is byte 170.
    const float a = Unit(particle[3]);
    const float coverage = a * Unit(frame[3]);
    const float grey = Unit(GreyValue(frame[0], frame[1], frame[2], frame[3]));
    Rgba expected{};
    for (int ch = 0; ch < 3; ++ch)
    {
        float dst = Unit(kBackground[ch]);
        // With preserveColor, the destination is first darkened by the coverage before the colour
        // is added.
        if (c.preserveColor)
            dst = dst * (1.0f - coverage);
        const float colour = Unit(particle[ch]);
        // A plain type blends source over destination, weighted by coverage. An intense type adds
        // its colour, scaled by particle alpha and the frame's grey value, onto the destination.
        if (!c.intense)
            expected[ch] = Byte(colour * Unit(frame[ch]) * coverage + dst * (1.0f - coverage));
        else if (c.hwSafe)
            expected[ch] = Byte(colour * a * grey + dst);
        else
            expected[ch] = Byte(colour * grey * a + dst);
    }
    // The corners 28 and 35 are the first and last pixels of the 8-pixel span from 32 - 4 to 32 +
    // 4. The tolerance of 2 allows for rounding in the blend.
    ExpectNear(PixelAt(28, 28), expected, 2, "top left corner pixel");
    ExpectNear(PixelAt(35, 35), expected, 2, "bottom right corner pixel");
    // One pixel past each edge must still show the background.
    EXPECT_TRUE(IsBackground(27, 32));
    EXPECT_TRUE(IsBackground(36, 32));
    EXPECT_TRUE(IsBackground(32, 27));
    EXPECT_TRUE(IsBackground(32, 36));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParticleBlendTest,
    ::testing::Values(CBlendCase{"StageIntense", true, true, false, false},
                      CBlendCase{"StageIntenseHwSafe", true, true, true, false},
                      CBlendCase{"StagePlain", true, false, false, false},
                      CBlendCase{"LibraryIntense", false, true, false, false},
                      CBlendCase{"LibraryIntenseHwSafe", false, true, true, false},
                      CBlendCase{"LibraryPlain", false, false, false, false},
                      CBlendCase{"StagePlainPreserveColor", true, false, false, true},
                      CBlendCase{"StageIntensePreserveColor", true, true, false, true}),
    [](const ::testing::TestParamInfo<CBlendCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleDrawingTest, TintMixesTheParticleColourWithTheEmittersTint)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    // A tint strength of 0.25 keeps 75% of the particle colour and mixes in 25% of the tint.
    m_emitter.m_tintRed = 0;
    m_emitter.m_tintGreen = 255;
    m_emitter.m_tintBlue = 100;
    m_emitter.m_tintStrength = 0.25f;
    m_emitter.m_visibility = 0.5f;
    type.m_visibility = 0.8f;
    AddParticle(type, 0.0f, 0.0f, 4.0f, {200, 0, 100, 255});
    // Clearing to black leaves the drawn colour multiplied by alpha alone.
    Clear({0, 0, 0, 0});

    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});

    // Over black with alpha 0.4: (200 * 0.75 + 0) * 0.4, (255 * 0.25) * 0.4, (75 + 25) * 0.4.
    ExpectNear(PixelAt(32, 32), {60, 26, 40, 0}, 1, "tinted");
}

TEST_F(ParticleDrawingTest, ReferencePointFlipsAndAspectPlaceTheShape)
{
    CMultiTexture* shape = AddProjectShape(ShapeFromFrames(QuadrantFrame()));
    // Nearest sampling makes each texel an exact 2 x 2 block of pixels.
    UseNearestTexels(m_app.m_shapeTextures.m_projAlphaTextures);
    CEmParticleType& type = AddType(shape);

    struct
    {
        int flipX;
        int flipY;
        Rgba topLeft;
    } const flips[] = {{0, 0, {255, 0, 0, 255}}, {1, 0, {0, 255, 0, 255}}, {0, 1, {0, 0, 255, 255}},
                       {1, 1, {255, 255, 255, 255}}};
    // Flipping x brings the top-right texel (green) to the top left, flipping y brings the
    // bottom-left texel (blue), and flipping both brings white.
    for (const auto& f : flips)
    {
        Clear(kBackground);
        type.m_flipX = f.flipX;
        type.m_flipY = f.flipY;
        // The particles are cleared on each pass, so exactly one quad is drawn.
        m_emitter.m_particles.clear();
        AddParticle(type, 0.0f, 0.0f, 4.0f);
        Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
        const std::string what = "flip " + std::to_string(f.flipX) + std::to_string(f.flipY);
        ExpectNear(PixelAt(28, 28), f.topLeft, 0, what);
        // Pixels 28 and 29 both fall inside the top-left texel.
        ExpectNear(PixelAt(29, 29), f.topLeft, 0, what);
    }

    // The reference point (2, -2) of the 4 x 4 shape lies at the particle: the quad moves a half
    // width left and a half height down.
    Clear(kBackground);
    type.m_flipX = type.m_flipY = 0;
    type.m_refPointX = 2.0f;
    type.m_refPointY = -2.0f;
    // The particle left by the last flip pass is drawn again, now with no flip.
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
    // The quad now covers x 24 to 31 and y 32 to 39.
    ExpectNear(PixelAt(24, 32), {255, 0, 0, 255}, 0, "reference point, top left");
    ExpectNear(PixelAt(31, 39), {255, 255, 255, 255}, 0, "reference point, bottom right");
    // Pixel 32, 32 is one pixel past the right edge.
    EXPECT_TRUE(IsBackground(32, 32));
    EXPECT_TRUE(IsBackground(23, 32));
    EXPECT_TRUE(IsBackground(24, 31));

    // A shape twice as wide as high: two units wide, one unit high.
    Clear(kBackground);
    // At size 4 this shape spans 8 pixels across (28 to 35) and 4 down (30 to 33). The checks
    // probe one pixel past each edge.
    CEmParticleType& wide = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(8, 4, 255))));
    m_emitter.m_particles.clear();
    AddParticle(wide, 0.0f, 0.0f, 4.0f);
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
    EXPECT_FALSE(IsBackground(28, 30));
    EXPECT_FALSE(IsBackground(35, 33));
    EXPECT_TRUE(IsBackground(27, 32));
    EXPECT_TRUE(IsBackground(36, 32));
    EXPECT_TRUE(IsBackground(32, 29));
    EXPECT_TRUE(IsBackground(32, 34));
}

TEST_F(ParticleDrawingTest, StageParticlesFollowTheLayerOffsetAndAngle)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    m_layer.m_offsetX = 4.0f;
    m_layer.m_angle = 90.0f;
    AddParticle(type, 6.0f, 0.0f, 1.0f);

    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});

    // (4 + 6, 0) turned by -90 degrees on a y-down stage lies 10 pixels above the centre.
    EXPECT_FALSE(IsBackground(32, 22));
    // Pixel 42 is where the particle would land with the offset but without the turn.
    EXPECT_TRUE(IsBackground(42, 32));

    // A library emitter ignores the layer.
    Clear(kBackground);
    m_emitter.m_layerRelative = 0;
    // The emitter is no longer layer-relative, so it reads library textures. Lending it the
    // project names lets the same type draw. The list is cleared straight afterwards, so the
    // TearDown call that frees library textures does not delete names the project list still
    // holds.
    m_app.m_shapeTextures.m_libAlphaTextures = m_app.m_shapeTextures.m_projAlphaTextures;
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
    m_app.m_shapeTextures.m_libAlphaTextures.clear();
    // Without the layer, the particle sits at 32 + 6.
    EXPECT_FALSE(IsBackground(38, 32));
    EXPECT_TRUE(IsBackground(32, 22));
}

TEST_F(ParticleDrawingTest, ColourOrderFollowsOldestFirstAndAlphaImageIsAlwaysFirstToLast)
{
    CMultiTexture* shape = AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255)));
    CEmParticleType& type = AddType(shape);
    AddParticle(type, 0.0f, 0.0f, 4.0f, {255, 0, 0, 255});
    AddParticle(type, 0.0f, 0.0f, 4.0f, {0, 0, 255, 255});

    // Oldest first draws the particles in vector order, so the later blue particle lands on top.
    m_emitter.m_oldestFirst = 1;
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
    ExpectNear(PixelAt(32, 32), {0, 0, 255, 255}, 0, "oldest first: the last element on top");

    m_emitter.m_oldestFirst = 0;
    Draw({ParticleImage::Colour, false, 32, 32, -1, -1, 1.0f});
    ExpectNear(PixelAt(32, 32), {255, 0, 0, 255}, 0, "newest first: the first element on top");

    CRecordingSink sink;
    // Shrinking the first particle lets its quad be recognised. m_oldestFirst is still 0 here, yet
    // the alpha image still sends the first element first.
    m_emitter.m_particles[0].m_size = 1.0f;
    DrawEmitterParticles(m_emitter, {ParticleImage::Alpha, false, 32, 32, -1, -1, 1.0f}, sink);
    ASSERT_EQ(sink.m_quads.size(), 2u);
    EXPECT_EQ(sink.m_quads[0].placement.size, 1.0f);
}

struct CCullCase
{
    const char* name;
    float x;
    float y;
    float offsetX;
    float angle;
    // When false, the emitter's layer is set to null. The NoLayer cases pass offsets of 50 and -50
    // that must then have no effect.
    bool withLayer;
    // Whether exactly one quad is expected, rather than none.
    bool drawn;
};

class ParticleCullingTest : public ParticleDrawingTest, public ::testing::WithParamInterface<CCullCase>
{
};

// The stage is 24 pixels across in the middle of the 64-pixel buffer; size 2 at emitter size 1
// reaches r = 2.84, so the limit is 14.84 from the centre.
TEST_P(ParticleCullingTest, ParticleBeyondHalfExtentsPlusReachIsLeftOut)
{
    const CCullCase& c = GetParam();
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    m_layer.m_offsetX = c.offsetX;
    m_layer.m_angle = c.angle;
    // Without a layer, m_layer's offset and angle are set but never reached.
    if (!c.withLayer)
        m_emitter.m_layer = nullptr;
    AddParticle(type, c.x, c.y, 2.0f);

    CRecordingSink sink;
    // Half extents of 12 on both axes match the 24-pixel stage named above.
    DrawEmitterParticles(m_emitter, {ParticleImage::Colour, false, 32, 32, 12, 12, 1.0f}, sink);
    EXPECT_EQ(sink.m_quads.size(), c.drawn ? 1u : 0u);
    sink.m_quads.clear();
    DrawEmitterParticles(m_emitter, {ParticleImage::Alpha, false, 32, 32, 12, 12, 1.0f}, sink);
    EXPECT_EQ(sink.m_quads.size(), c.drawn ? 1u : 0u) << "alpha image";
    sink.m_quads.clear();
    // A negative half extent on x alone is enough to turn culling off.
    DrawEmitterParticles(m_emitter, {ParticleImage::Colour, false, 32, 32, -1, 12, 1.0f}, sink);
    EXPECT_EQ(sink.m_quads.size(), 1u) << "no culling with a negative half-extent";

    Draw({ParticleImage::Colour, false, 32, 32, 12, 12, 1.0f});
    // Only unturned cases on the x axis have a single pixel column to check: 32 + offset + x. For
    // JustInsideRight that is 46.8, read as column 46, inside the quad from 44.8 to 48.8.
    if (c.withLayer && c.angle == 0.0f && c.y == 0.0f)
    {
        EXPECT_EQ(IsBackground(static_cast<int>(32 + c.offsetX + c.x), 32), !c.drawn);
    }
}

// Worked limits: offset 7 with x 8 gives 15, which is outside; offset -6 with x 20 gives 14, which
// is inside; (0, 20) turned 45 degrees gives about 14.14 on each axis, which is inside; (15, 0)
// turned 90 degrees gives 15 on y, which is outside.
INSTANTIATE_TEST_SUITE_P(Edges, ParticleCullingTest,
                         ::testing::Values(CCullCase{"JustInsideRight", 14.8f, 0.0f, 0.0f, 0.0f, true, true},
                                           CCullCase{"JustOutsideRight", 14.9f, 0.0f, 0.0f, 0.0f, true, false},
                                           CCullCase{"JustOutsideLeft", -14.9f, 0.0f, 0.0f, 0.0f, true, false},
                                           CCullCase{"JustInsideTop", 0.0f, -14.8f, 0.0f, 0.0f, true, true},
                                           CCullCase{"JustOutsideBottom", 0.0f, 14.9f, 0.0f, 0.0f, true, false},
                                           CCullCase{"OffsetPushesOut", 8.0f, 0.0f, 7.0f, 0.0f, true, false},
                                           CCullCase{"OffsetPullsIn", 20.0f, 0.0f, -6.0f, 0.0f, true, true},
                                           CCullCase{"LayerTurnBringsIn", 0.0f, 20.0f, 0.0f, 45.0f, true, true},
                                           CCullCase{"TurnedOutside", 15.0f, 0.0f, 0.0f, 90.0f, true, false},
                                           CCullCase{"NoLayerInside", 14.8f, 0.0f, 50.0f, 0.0f, false, true},
                                           CCullCase{"NoLayerOutside", 14.9f, 0.0f, -50.0f, 0.0f, false, false}),
                         [](const ::testing::TestParamInfo<CCullCase>& info) { return std::string(info.param.name); });

TEST_F(ParticleDrawingTest, AlphaImageDrawsTheCoverageInGrey)
{
    // Plain types: an alpha frame by its alpha texture, a colour frame by its alpha channel;
    // an intense type by its grey texture with the brightest tinted channel.
    CEmParticleType& alphaType = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 200))));
    CEmParticleType& colourType = AddType(AddProjectShape(ShapeFromFrames(UniformColourFrame(2, 2, {250, 10, 10, 100}))));
    CEmParticleType& intenseType = AddType(AddProjectShape(ShapeFromFrames(UniformColourFrame(2, 2, {200, 200, 200, 255}))));
    intenseType.m_intense = 1;
    AddParticle(alphaType, -16.0f, 0.0f, 8.0f, {0, 0, 0, 153});
    AddParticle(colourType, 0.0f, 0.0f, 8.0f, {0, 0, 0, 153});
    AddParticle(intenseType, 16.0f, 0.0f, 4.0f, {100, 50, 150, 153});
    Clear({0, 0, 0, 0});

    // A size factor of 0.5 halves every particle size in the alpha image.
    Draw({ParticleImage::Alpha, false, 32, 32, -1, -1, 0.5f});

    // The particle alpha is 153 / 255 = 0.6. The alpha frame then gives 0.6 * 200 / 255 ≈ 0.47,
    // which is byte 120.
    const float a = 0.6f;
    ExpectNear(PixelAt(16, 32), {Byte(a * Unit(200)), Byte(a * Unit(200)), Byte(a * Unit(200)), 0}, 1, "alpha frame");
    ExpectNear(PixelAt(32, 32), {Byte(a * Unit(100)), Byte(a * Unit(100)), Byte(a * Unit(100)), 0}, 1, "colour frame");
    // The intense particle's brightest channel is blue, at 150.
    const int intense = Byte(Unit(150) * a * Unit(GreyValue(200, 200, 200, 255)));
    ExpectNear(PixelAt(48, 32), {intense, intense, intense, 0}, 1, "intense");
    // Sizes are halved: size 8 covers 8 pixels, size 4 covers 4.
    EXPECT_EQ(PixelAt(11, 32)[0], 0);
    EXPECT_NE(PixelAt(12, 32)[0], 0);
    EXPECT_NE(PixelAt(46, 32)[0], 0);
    EXPECT_EQ(PixelAt(45, 32)[0], 0);
}

TEST_F(ParticleDrawingTest, BlurredAlphaImageAddsUpToTheUnblurredCoverage)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    AddParticle(type, 0.0f, 0.0f, 4.0f, {0, 0, 0, 204});
    // A step of a quarter gives four blur samples.
    m_app.m_motionBlurStep = 1.0f / 4;
    Clear({0, 0, 0, 0});

    Draw({ParticleImage::Alpha, true, 32, 32, -1, -1, 1.0f});

    // Four additive samples, each a quarter of 0.8 alpha, add up to 0.8, which is byte 204.
    ExpectNear(PixelAt(32, 32), {204, 204, 204, 0}, 2, "four samples of a quarter");
}

TEST_F(ParticleDrawingTest, BlurSamplesRunFromThePreviousValuesTowardTheCurrentOnes)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    CParticle& p = AddParticle(type, 8.0f, 0.0f, 4.0f);
    p.m_prevX = 0.0f;
    p.m_prevSize = 2.0f;
    p.m_angle = 40.0f;
    p.m_prevAngle = 0.0f;
    m_layer.m_prevAngle = 0.0f;
    m_layer.m_angle = 80.0f;
    m_layer.m_prevOffsetX = 0.0f;
    m_layer.m_offsetX = 4.0f;
    // The samples take f = 0, 0.25, 0.5 and 0.75, so they never reach the current values.
    m_app.m_motionBlurStep = 0.25f;

    CRecordingSink sink;
    DrawEmitterParticles(m_emitter, {ParticleImage::Colour, true, 32, 32, -1, -1, 1.0f}, sink);

    ASSERT_EQ(sink.m_quads.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        const CQuadPlacement& placement = sink.m_quads[static_cast<std::size_t>(k)].placement;
        const float f = static_cast<float>(k) * 0.25f;
        // The turn is the negated, interpolated layer angle because the stage is y-down. At f =
        // 0.5: turn -40, particle angle 20, size 3, ux 2.
        EXPECT_FLOAT_EQ(placement.turnDegrees, -80.0f * f) << "layer angle, sample " << k;
        EXPECT_FLOAT_EQ(placement.angleDegrees, 40.0f * f) << "sample " << k;
        EXPECT_FLOAT_EQ(placement.size, 2.0f + 2.0f * f) << "sample " << k;
        EXPECT_FLOAT_EQ(placement.ux, 4.0f * f) << "layer offset plus previous position, sample " << k;
        // The particle's own move, turned with the layer.
        const CQuadCorners corners = PlacedQuadCorners(sink.m_quads[static_cast<std::size_t>(k)],
                                                       CQuadRotation(placement.turnDegrees));
        // Corners 0 and 2 are opposite corners of the quad, so their midpoint is its centre.
        const float centreX = (corners.x[0] + corners.x[2]) / 2.0f;
        const float centreY = (corners.y[0] + corners.y[2]) / 2.0f;
        float expectedX = 0.0f;
        float expectedY = 0.0f;
        // At f = 0.5, the layer offset 2 and the move 4 add up to 6, which is then turned by 40
        // degrees.
        CEmitter::RotatePoint(4.0f * f + 8.0f * f, 0.0f, 80.0f * f, &expectedX, &expectedY);
        EXPECT_NEAR(centreX, 32.0f + expectedX, 1e-3f) << "sample " << k;
        EXPECT_NEAR(centreY, 32.0f + expectedY, 1e-3f) << "sample " << k;
    }
}

TEST_F(ParticleDrawingTest, BlurDrawsEachParticleOncePerBlurFrame)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    // preserveColor makes each blur sample send two quads to the colour image, a dark one and a
    // colour one, but only one to the alpha image.
    type.m_preserveColor = 1;
    AddParticle(type, 0.0f, 0.0f, 1.0f);
    for (int frames : {1, 4, 7, 13, 14, 15, 26, 28, 30})
    {
        m_app.m_motionBlurStep = 1.0f / static_cast<float>(frames);
        EXPECT_EQ(MotionBlurSampleCount(m_app.m_motionBlurStep), frames);
        // The step is also computed in double and then narrowed, so both roundings of 1 / frames
        // must give back the same count.
        EXPECT_EQ(MotionBlurSampleCount(static_cast<float>(1.0 / frames)), frames);
        // Drawing is checked only at 7 and 30 samples; the other counts test MotionBlurSampleCount
        // alone.
        if (frames != 7 && frames != 30)
            continue;
        CRecordingSink sink;
        DrawEmitterParticles(m_emitter, {ParticleImage::Colour, true, 32, 32, -1, -1, 1.0f}, sink);
        EXPECT_EQ(sink.m_quads.size(), static_cast<std::size_t>(2 * frames)) << "dark and colour, " << frames;
        sink.m_quads.clear();
        DrawEmitterParticles(m_emitter, {ParticleImage::Alpha, true, 32, 32, -1, -1, 1.0f}, sink);
        EXPECT_EQ(sink.m_quads.size(), static_cast<std::size_t>(frames)) << "alpha, " << frames;
    }
    // A zero or negative step still gives one sample.
    EXPECT_EQ(MotionBlurSampleCount(0.0f), 1);
    EXPECT_EQ(MotionBlurSampleCount(-1.0f), 1);
}

TEST_F(ParticleDrawingTest, NothingIsDrawnForInactiveEmittersShapelessTypesOrMissingTextures)
{
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255))));
    AddParticle(type, 0.0f, 0.0f, 4.0f);
    CRecordingSink sink;

    m_emitter.m_active = 0.0f;
    // A default request is used; the emitter's m_active of 0 alone must stop drawing.
    DrawEmitterParticles(m_emitter, {}, sink);
    EXPECT_TRUE(sink.m_quads.empty()) << "inactive";
    m_emitter.m_active = 1.0f;

    CEmParticleType& shapeless = AddType(nullptr);
    // A frame with zero width, or one with zero height, has no area to draw.
    CEmParticleType& flat = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(0, 3, 0))));
    CEmParticleType& thin = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(3, 0, 0))));
    m_emitter.m_particles.clear();
    for (CEmParticleType* t : {&shapeless, &flat, &thin})
        AddParticle(*t, 0.0f, 0.0f, 4.0f);
    AddParticle(type, 0.0f, 0.0f, 4.0f).m_life = 0.0f;
    for (bool blur : {false, true})
        for (ParticleImage image : {ParticleImage::Colour, ParticleImage::Alpha})
            DrawEmitterParticles(m_emitter, {image, blur, 32, 32, 16, 16, 1.0f}, sink);
    EXPECT_TRUE(sink.m_quads.empty()) << "no shape, no area or dead";

    m_emitter.m_particles.clear();
    AddParticle(type, 0.0f, 0.0f, 4.0f);
    // Once the textures are freed, the lists are empty and the particle has nothing to bind.
    m_app.FreeProjectTextures();
    DrawEmitterParticles(m_emitter, {}, sink);
    EXPECT_TRUE(sink.m_quads.empty()) << "textures not built";
}

TEST_F(ParticleDrawingTest, FrameBeyondTheShapeIsDrawnAndKeptAsFrameZero)
{
    // This one-frame shape takes project index 0, so the next shape's two frames are indices 1 and
    // 2.
    AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 255)));
    CEmParticleType& type = AddType(AddProjectShape(ShapeFromFrames(UniformAlphaFrame(2, 2, 10), UniformAlphaFrame(2, 2, 20))));
    CParticle& p = AddParticle(type, 0.0f, 0.0f, 4.0f);
    // Frame 5 is beyond the shape's two frames.
    p.m_frame = 5;
    CRecordingSink sink;

    DrawEmitterParticles(m_emitter, {}, sink);

    ASSERT_EQ(sink.m_quads.size(), 1u);
    EXPECT_EQ(sink.m_quads[0].texture, m_app.m_shapeTextures.m_projAlphaTextures[1]);
    EXPECT_EQ(p.m_frame, 0);
    p.m_frame = 1;
    // The sink is not cleared, so the new quad is at index 1.
    DrawEmitterParticles(m_emitter, {}, sink);
    EXPECT_EQ(sink.m_quads[1].texture, m_app.m_shapeTextures.m_projAlphaTextures[2]);
}

// Many overlapping particles of several types, frames and blendings, turned, flipped and moving:
// batched drawing gives the image of drawing every quad on its own through the matrix stack.
TEST_F(ParticleDrawingTest, BatchedDrawingMatchesQuadByQuadDrawing)
{
    CMultiTexture* animated = AddProjectShape(
        ShapeFromFrames(UniformColourFrame(4, 4, {255, 200, 100, 180}), UniformAlphaFrame(3, 5, 150), QuadrantFrame()));
    CMultiTexture* wide = AddProjectShape(ShapeFromFrames(UniformAlphaFrame(6, 3, 220)));
    CEmParticleType& plain = AddType(animated);
    CEmParticleType& intense = AddType(wide);
    intense.m_intense = 1;
    CEmParticleType& preserve = AddType(animated);
    preserve.m_preserveColor = 1;
    preserve.m_flipX = 1;
    preserve.m_refPointX = 1.0f;
    // Interleaved additive quads of several textures: sent grouped by texture.
    CEmParticleType& intenseAnimated = AddType(animated);
    intenseAnimated.m_intense = 1;
    intenseAnimated.m_flipY = 1;
    // Indexing with i % 6 cycles through these six entries, so intense and intenseAnimated quads
    // interleave.
    CEmParticleType* types[] = {&plain, &intense, &preserve, &intenseAnimated, &intense, &intenseAnimated};

    // A fixed seed makes the particle set the same on every run.
    std::srand(7);
    const auto random = [](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
    };
    for (int i = 0; i < 300; ++i)
    {
        CParticle& p = AddParticle(*types[i % 6], random(-30.0f, 30.0f), random(-30.0f, 30.0f), random(0.5f, 6.0f),
                                   {std::rand() % 256, std::rand() % 256, std::rand() % 256, std::rand() % 256});
        p.m_angle = random(-180.0f, 180.0f);
        p.m_prevAngle = p.m_angle - random(0.0f, 30.0f);
        p.m_prevX = p.m_x - random(-5.0f, 5.0f);
        p.m_prevY = p.m_y - random(-5.0f, 5.0f);
        p.m_prevSize = p.m_size * 0.8f;
        // Frame numbers reach 3, beyond every shape here, so some particles take the frame-reset
        // path.
        p.m_frame = i % 4;
    }
    m_layer.m_offsetX = 3.5f;
    m_layer.m_prevOffsetX = 1.0f;
    m_layer.m_offsetY = -2.25f;
    m_layer.m_angle = 17.0f;
    m_layer.m_prevAngle = 11.0f;
    m_emitter.m_tintStrength = 0.3f;
    m_app.m_hwSafeBlend = 1;
    m_app.m_motionBlurStep = 1.0f / 3;

    for (ParticleImage image : {ParticleImage::Colour, ParticleImage::Alpha})
        for (bool blur : {false, true})
        {
            // The origin is at 31, 33 and the half extents are 28, while positions range over ±30
            // plus the particles' reach, so some particles are culled.
            const CParticleDrawRequest request{image, blur, 31, 33, 28, 28, 1.0f};
            Clear(kBackground);
            CImmediateQuadSink immediate;
            DrawEmitterParticles(m_emitter, request, immediate);
            const std::vector<std::uint8_t> expected = m_gl.ReadPixels();
            Clear(kBackground);
            Draw(request);
            const std::vector<std::uint8_t> batched = m_gl.ReadPixels();
            // The batched and quad-by-quad images must match byte for byte, alpha included.
            EXPECT_EQ(batched, expected) << "image " << static_cast<int>(image) << ", blur " << blur;
        }
}

} // namespace
