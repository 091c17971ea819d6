// Particles drawn per second by the four drawing operations into a 1280 x 720 framebuffer of the
// headless context (Mesa's llvmpipe; LP_NUM_THREADS sets its rasteriser threads). Each frame
// clears the buffer and draws every emitter of a layer; glFinish ends the frame, so the time is
// that of the pixels, not of queueing the calls.
//
// Arguments: live particles, image (0 colour, 1 alpha), motion blur frames (0 none), particle
// size (1: quads 2 pixels across; 8: the default type size, 16 pixels across).
//
// BM_DrawPreparedQuads is the roof: as many quads of the same size, their vertices made before
// the clock starts, sent in the same batches. The quad rates of the two say how much of the time
// is the particle drawing's own and how much is the rasteriser's.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "platform/Clock.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShapeSize = 32;

CHeadlessGlContext* g_gl = nullptr;

// A soft disc: a colour frame (white to orange) or an alpha frame.
std::unique_ptr<CMultiTexture> DiscShape(bool colour)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_hasColor = colour ? 1 : 0;
    frame->m_width = kShapeSize;
    frame->m_height = kShapeSize;
    frame->m_bitsPerPixel = colour ? 32 : 8;
    frame->m_bytesPerLine = kShapeSize * (colour ? 4 : 1);
    const float half = kShapeSize / 2.0f;
    for (int row = 0; row < kShapeSize; ++row)
        for (int column = 0; column < kShapeSize; ++column)
        {
            const float d = std::hypot(column + 0.5f - half, row + 0.5f - half) / half;
            const auto alpha = static_cast<std::uint8_t>(d < 1.0f ? 255.0f * (1.0f - d) : 0.0f);
            if (colour)
                frame->m_pixels.insert(frame->m_pixels.end(), {255, static_cast<std::uint8_t>(255 - alpha / 2), 128, alpha});
            else
                frame->m_pixels.push_back(alpha);
        }
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_frames.push_back(std::move(frame));
    return shape;
}

class CBenchLayer
{
public:
    CBenchLayer(CGlintmoteApp& app, int particleCount, float size)
    {
        app.m_projectShapes.clear();
        app.m_projectShapes.push_back(DiscShape(true));
        app.m_projectShapes.push_back(DiscShape(false));
        app.BuildProjectTextures();
        m_layer.m_offsetX = m_layer.m_prevOffsetX = 0.0f;

        // A plain colour type, a plain alpha type, an intense type, a Preserve Color type.
        for (int t = 0; t < 4; ++t)
        {
            auto type = std::make_unique<CEmParticleType>();
            type->m_shape = app.m_projectShapes[t == 0 ? 0 : 1].get();
            type->m_intense = t == 2;
            type->m_preserveColor = t == 3;
            m_types.push_back(std::move(type));
        }
        KitRandom& random = app.m_kitRandom;
        const auto uniform = [&random](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(random.random(10000)) * 0.0001f;
        };
        for (std::size_t e = 0; e < m_types.size(); ++e)
        {
            auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
            emitter->m_layer = &m_layer;
            emitter->m_layerRelative = 1;
            emitter->m_visibility = 0.8f;
            const int count = particleCount / 4;
            emitter->m_particles.resize(static_cast<std::size_t>(count));
            for (CParticle& p : emitter->m_particles)
            {
                p.m_type = m_types[e].get();
                p.m_life = 1.0f;
                p.m_x = uniform(-kWidth / 2.0f, kWidth / 2.0f);
                p.m_y = uniform(-kHeight / 2.0f, kHeight / 2.0f);
                p.m_prevX = p.m_x - uniform(-6.0f, 6.0f);
                p.m_prevY = p.m_y - uniform(-6.0f, 6.0f);
                p.m_angle = uniform(0.0f, 360.0f);
                p.m_prevAngle = p.m_angle - 10.0f;
                p.m_size = p.m_prevSize = size;
                p.SetColor(200, 120 + static_cast<int>(e) * 30, 40);
                p.SetAlpha(180);
            }
            m_emitters.push_back(std::move(emitter));
        }
    }

    void Draw(bool alphaImage, bool blur)
    {
        for (auto& emitter : m_emitters)
        {
            if (alphaImage && blur)
                emitter->DrawParticlesAlphaPassMotionBlur(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 1.0f);
            else if (alphaImage)
                emitter->DrawParticlesAlphaPass(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 1.0f);
            else if (blur)
                emitter->DrawParticlesMotionBlur(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2);
            else
                emitter->DrawParticles(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2);
        }
    }

private:
    CLayer m_layer;
    std::vector<std::unique_ptr<CEmParticleType>> m_types;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
};

void BM_DrawParticles(benchmark::State& state)
{
    if (g_gl == nullptr || !g_gl->IsValid())
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    const int particles = static_cast<int>(state.range(0));
    const bool alphaImage = state.range(1) != 0;
    const int blurFrames = static_cast<int>(state.range(2));
    CGlintmoteApp& app = GlintmoteApp();
    app.m_motionBlurStep = blurFrames > 0 ? 1.0f / static_cast<float>(blurFrames) : 1.0f;
    CBenchLayer layer(app, particles, static_cast<float>(state.range(3)));

    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        layer.Draw(alphaImage, blurFrames > 0);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * particles);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // A quarter of the particles are Preserve Color ones, drawn twice in the colour image.
    const double quadsPerFrame = particles * (alphaImage ? 1.0 : 1.25) * std::max(blurFrames, 1);
    state.counters["quads_per_second"] =
        benchmark::Counter(quadsPerFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    app.FreeProjectTextures();
}

void BM_DrawPreparedQuads(benchmark::State& state)
{
    if (g_gl == nullptr || !g_gl->IsValid())
    {
        state.SkipWithError("no headless OpenGL context");
        return;
    }
    struct CVertex
    {
        float x, y, s, t, red, green, blue, alpha;
    };
    const auto quads = static_cast<int>(state.range(0));
    const auto size = static_cast<float>(state.range(1));
    CGlintmoteApp& app = GlintmoteApp();
    app.m_projectShapes.clear();
    app.m_projectShapes.push_back(DiscShape(false));
    app.BuildProjectTextures();
    KitRandom& random = app.m_kitRandom;
    std::vector<CVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(quads) * 4);
    for (int i = 0; i < quads; ++i)
    {
        // Turned at random like the particles, so that neither is an axis-aligned rectangle.
        const auto x = static_cast<float>(random.random(kWidth));
        const auto y = static_cast<float>(random.random(kHeight));
        const float radians = static_cast<float>(random.random(360)) * 0.017453292f;
        const float c = std::cos(radians) * size;
        const float s = std::sin(radians) * size;
        const float corners[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}, {1, -1, 1, 0}};
        for (const auto& k : corners)
            vertices.push_back({x + c * k[0] - s * k[1], y + s * k[0] + c * k[1], k[2], k[3], 0.8f, 0.5f, 0.2f, 0.7f});
    }
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, app.m_shapeTextures.m_projAlphaTextures[0]);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    constexpr int kBatch = 512;
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int first = 0; first < quads; first += kBatch)
        {
            const CVertex* v = &vertices[static_cast<std::size_t>(first) * 4];
            glVertexPointer(2, GL_FLOAT, sizeof(CVertex), &v->x);
            glTexCoordPointer(2, GL_FLOAT, sizeof(CVertex), &v->s);
            glColorPointer(4, GL_FLOAT, sizeof(CVertex), &v->red);
            glDrawArrays(GL_QUADS, 0, std::min(kBatch, quads - first) * 4);
        }
        glFinish();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    state.counters["quads_per_second"] =
        benchmark::Counter(static_cast<double>(quads) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    app.FreeProjectTextures();
}

void DrawArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"particles", "alpha", "blur", "size"});
    for (int size : {1, 8})
        for (int particles : {10000, 100000})
            for (int alpha : {0, 1})
                for (int blur : {0, 4})
                    b->Args({particles, alpha, blur, size});
}

BENCHMARK(BM_DrawParticles)->Apply(DrawArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawPreparedQuads)
    ->ArgNames({"quads", "size"})
    ->Args({125000, 1})
    ->Args({125000, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qtApp(argc, argv);
    CManualClock clock;
    SetCurrentClock(&clock);
    CHeadlessGlContext gl(kWidth, kHeight);
    g_gl = &gl;
    if (gl.IsValid())
    {
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glClearColor(0.1f, 0.1f, 0.2f, 0.0f);
    }
    else
    {
        std::fprintf(stderr, "%s\n", gl.FailureReason().c_str());
    }
    {
        CGlintmoteApp app;
        app.m_kitRandom.Seed(1);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_gl = nullptr;
    SetCurrentClock(nullptr);
    return 0;
}
