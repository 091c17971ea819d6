// Motion blur against values worked out from its rules: the opacity each pass gives each kind
// of particle type, and where the samples of a library emitter's particle lie.
#include "model/emitters/ParticleDrawing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/ParticleQuad.h"
#include "model/drawing/Texture.h"
#include "model/drawing/TextureGroup.h"
#include "model/project/GlintmoteApp.h"
#include "tests/model/gl/RecordingQuadSink.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{

// A one-frame, 2 x 2 shape whose bytes are all 200: 32 bits and 8 bytes a row (16 bytes) in
// colour, or 8 bits and 2 bytes a row (4 bytes) without.
std::unique_ptr<CMultiTexture> OneFrameShape(bool colour)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = 2;
    frame->m_height = 2;
    frame->m_hasColor = colour ? 1 : 0;
    frame->m_bitsPerPixel = colour ? 32 : 8;
    frame->m_bytesPerLine = colour ? 8 : 2;
    frame->m_pixels.assign(colour ? 16 : 4, 200);
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_frames.push_back(std::move(frame));
    return shape;
}

class MotionBlurReferenceTest : public ::testing::Test
{
protected:
    // Opacity 204 of an emitter at visibility 0.8 and types at 0.9.
    static constexpr float kAlpha = 204 * 0.8f * 0.9f * (1.0f / 255);

    void SetUp() override
    {
        // Asserted rather than skipped, so this file fails where no context can be made.
        ASSERT_TRUE(m_gl.IsValid()) << m_gl.FailureReason();
        m_emitter.m_layerRelative = 1;
        m_emitter.m_visibility = 0.8f;
        // Blur amount 0.6 sets how far along the move the samples reach; intensity 1.7 multiplies
        // the opacity of intense types.
        m_app.m_blurAmount = 0.6f;
        m_app.m_blurIntensity = 1.7f;
    }

    void TearDown() override
    {
        if (!m_gl.IsValid())
            return;
        m_app.FreeProjectTextures();
        m_app.FreeLibraryTextures();
    }

    // The shape is owned by m_app; the project textures are rebuilt after each addition, so the
    // new shape gets its texture.
    CMultiTexture* AddProjectShape(bool colour)
    {
        m_app.m_projectShapes.push_back(OneFrameShape(colour));
        m_app.BuildProjectTextures();
        return m_app.m_projectShapes.back().get();
    }

    // Types live in m_types, so the particles' pointers to them stay valid through the test.
    CEmParticleType& AddType(CMultiTexture* shape, bool intense, bool preserveColor)
    {
        m_types.push_back(std::make_unique<CEmParticleType>());
        CEmParticleType& type = *m_types.back();
        type.m_shape = shape;
        type.m_intense = intense;
        type.m_preserveColor = preserveColor;
        type.m_visibility = 0.9f;
        return type;
    }

    CParticle& AddParticle(CEmParticleType& type)
    {
        CParticle& p = m_emitter.m_particles.emplace_back();
        p.m_type = &type;
        p.m_life = 1.0f;
        // Equal sizes, so the samples vary only in position and angle.
        p.m_size = p.m_prevSize = 2.0f;
        p.SetColor(100, 50, 150);
        p.SetAlpha(204);
        return p;
    }

    std::vector<CParticleQuad> Draw(ParticleImage image)
    {
        CRecordingSink sink;
        // The recording sink collects the quads instead of drawing them.
        DrawEmitterParticles(m_emitter, {image, true, 32, 32, -1, -1, 1.0f}, sink);
        return sink.m_quads;
    }

    CHeadlessGlContext m_gl{64, 64};
    CGlintmoteApp m_app;
    CEmitter m_emitter;
    std::vector<std::unique_ptr<CEmParticleType>> m_types;
};

TEST_F(MotionBlurReferenceTest, ColourImageDimsEachSampleByItsTypesBlurFactor)
{
    // A step of a third gives three samples, so three quads for each particle on each pass.
    m_app.m_motionBlurStep = 1.0f / 3; // three samples
    CMultiTexture* alphaShape = AddProjectShape(false);
    CMultiTexture* colourShape = AddProjectShape(true);
    AddParticle(AddType(alphaShape, false, false));
    AddParticle(AddType(colourShape, false, false));
    AddParticle(AddType(alphaShape, true, false));
    AddParticle(AddType(alphaShape, false, true));
    AddParticle(AddType(alphaShape, true, true));

    const std::vector<CParticleQuad> quads = Draw(ParticleImage::Colour);

    const float step = 1.0f / 3;
    // kAlpha is 204 / 255 * 0.8 * 0.9 = 0.576, so a plain sample is 0.192, an intense one 0.576 *
    // 1.7 / 3 = 0.3264, and the coloured frame's 0.288.
    const float intense = kAlpha * 1.7f * step;
    // The dark pass of the two Preserve Color particles, then the colour pass of all five.
    const std::vector<float> perParticle = {
        kAlpha * step,   intense,   // dark: plain, intense (intensity first)
        kAlpha * step,              // plain, alpha frame
        kAlpha * 0.5f,              // plain, coloured frame
        intense,                    // intense
        kAlpha * step,   intense,   // Preserve Color: plain, intense
    };
    // Two dark entries and five colour entries give 7 * 3 = 21 quads.
    ASSERT_EQ(quads.size(), perParticle.size() * 3);
    for (std::size_t i = 0; i < quads.size(); ++i)
    {
        EXPECT_NEAR(quads[i].colour[3], perParticle[i / 3], 1e-6f) << "quad " << i;
        // The first six quads are the dark pass: two particles times three samples, with red 0.
        if (i < 6)
        {
            EXPECT_EQ(quads[i].colour[0], 0.0f) << "dark quad " << i;
        }
    }
}

TEST_F(MotionBlurReferenceTest, AlphaImageGivesPlainTypesTheStepAsGreyAndIntenseTypesTheIntensity)
{
    m_app.m_motionBlurStep = 0.25f;
    CMultiTexture* alphaShape = AddProjectShape(false);
    AddParticle(AddType(alphaShape, false, false));
    AddParticle(AddType(alphaShape, true, false));

    const std::vector<CParticleQuad> quads = Draw(ParticleImage::Alpha);

    // Two particles at four samples each.
    ASSERT_EQ(quads.size(), 8u);
    const float intense = 1.7f * kAlpha * 0.25f;
    // Plain types draw grey at the step, 0.25, with the undimmed opacity of 0.576.
    const std::array<float, 4> plainColour{0.25f, 0.25f, 0.25f, kAlpha};
    // The brightest channel, blue 150, times the intense opacity.
    const float brightest = 150 * (1.0f / 255) * intense;
    // The intense opacity is 1.7 * 0.576 * 0.25 = 0.2448; grey is 150 / 255 * 0.2448, about 0.144.
    const std::array<float, 4> intenseColour{brightest, brightest, brightest, intense};
    for (std::size_t i = 0; i < quads.size(); ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(quads[i].colour[static_cast<std::size_t>(c)], (i < 4 ? plainColour : intenseColour)[c], 1e-6f)
                << "quad " << i << ", channel " << c;
}

TEST_F(MotionBlurReferenceTest, LibraryEmitterSamplesRunFromThePreviousPosition)
{
    auto folder = std::make_unique<CTextureGroup>();
    folder->m_shapes.push_back(OneFrameShape(false));
    m_app.m_shapeFolders.push_back(std::move(folder));
    m_app.BuildLibraryTextures();
    // Not layer relative, the case the library-emitter drawing takes.
    m_emitter.m_layerRelative = 0;
    m_app.m_motionBlurStep = 0.25f; // four samples
    CParticle& p = AddParticle(AddType(m_app.m_shapeFolders.back()->m_shapes.back().get(), false, false));
    // The move goes from (8, 4) to (20, -6): 12 across and -10 down, with the angle 10 to 30 and
    // the size 2 to 3.
    p.m_prevX = 8.0f;
    p.m_prevY = 4.0f;
    p.m_x = 20.0f;
    p.m_y = -6.0f;
    p.m_prevAngle = 10.0f;
    p.m_angle = 30.0f;
    p.m_prevSize = 2.0f;
    p.m_size = 3.0f;

    const std::vector<CParticleQuad> quads = Draw(ParticleImage::Colour);

    ASSERT_EQ(quads.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const CParticleQuad& quad = quads[static_cast<std::size_t>(k)];
        // A blur amount of 0.6 spreads the samples over 0.6 of the move.
        const float f = k * 0.6f / 4;
        // The midpoint of corners 0 and 2 is taken as the quad's centre.
        const CQuadCorners corners = PlacedQuadCorners(quad, CQuadRotation(quad.placement.turnDegrees));
        EXPECT_NEAR((corners.x[0] + corners.x[2]) / 2, 32 + 8 + 12 * f, 1e-4f);
        EXPECT_NEAR((corners.y[0] + corners.y[2]) / 2, 32 + 4 - 10 * f, 1e-4f);
        EXPECT_NEAR(quad.placement.angleDegrees, 10 + 20 * f, 1e-4f);
        EXPECT_NEAR(quad.placement.size, 2 + 1 * f, 1e-5f);
        // Each of the four samples has a quarter of the opacity: 0.576 * 0.25 = 0.144.
        EXPECT_NEAR(quad.colour[3], kAlpha * 0.25f, 1e-6f);
    }
}

} // namespace
