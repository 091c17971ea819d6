// Particles drawn per second by the particle drawing into a 1280 x 720 framebuffer of the
// headless context (Mesa's llvmpipe; LP_NUM_THREADS sets its rasteriser threads). Each frame
// clears the buffer and draws every emitter of a layer; glFinish ends the frame, so the time is
// that of the pixels, not of queueing the calls. Every benchmark draws a few frames before its
// clock starts: llvmpipe compiles its shaders for each new state on first use.
//
// Arguments: live particles, image (0 colour, 1 alpha), motion blur frames (0 none), particle
// size (1: quads 2 pixels across; 8: the default type size, 16 pixels across), mix:
//   0: four emitters, one particle type each (plain colour, plain alpha, intense, Preserve Color);
//   1: one emitter of plain particles on an animated shape, frames at random (a texture each);
//   2: one emitter of intense particles on that animated shape;
//   3: one emitter whose particles take four types in turn (interleaved in the slots).
//
// BM_SubmitRecordedBatches is the roof: the very batches the particle drawing sends for the same
// layer, their vertices recorded before the clock starts, sent with the same calls. The quad
// rates of the two say how much of the time is the particle drawing's own and how much is the
// rasteriser's.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/ParticleQuadBatch.h"
#include "model/drawing/Texture.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/ParticleDrawing.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShapeSize = 32;
constexpr int kAnimatedFrames = 8;
constexpr int kWarmUpFrames = 3;

CHeadlessGlContext* g_gl = nullptr;

enum class Mix
{
    FourEmitters,
    AnimatedPlain,
    AnimatedIntense,
    InterleavedTypes,
};

// A soft disc: a colour frame (white to orange) or an alpha frame; `ring` hollows it out more
// for later frames of an animation.
std::unique_ptr<CTexture> DiscFrame(bool colour, int ring)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_hasColor = colour ? 1 : 0;
    frame->m_width = kShapeSize;
    frame->m_height = kShapeSize;
    frame->m_bitsPerPixel = colour ? 32 : 8;
    frame->m_bytesPerLine = kShapeSize * (colour ? 4 : 1);
    const float half = kShapeSize / 2.0f;
    const float hollow = static_cast<float>(ring) / (kAnimatedFrames + 1);
    for (int row = 0; row < kShapeSize; ++row)
        for (int column = 0; column < kShapeSize; ++column)
        {
            const float d = std::hypot(column + 0.5f - half, row + 0.5f - half) / half;
            const bool inside = d < 1.0f && d >= hollow;
            const auto alpha = static_cast<std::uint8_t>(inside ? 255.0f * (1.0f - d) : 0.0f);
            if (colour)
                frame->m_pixels.insert(frame->m_pixels.end(), {255, static_cast<std::uint8_t>(255 - alpha / 2), 128, alpha});
            else
                frame->m_pixels.push_back(alpha);
        }
    return frame;
}

std::unique_ptr<CMultiTexture> DiscShape(bool colour, int frames)
{
    auto shape = std::make_unique<CMultiTexture>();
    for (int f = 0; f < frames; ++f)
        shape->m_frames.push_back(DiscFrame(colour, f));
    return shape;
}

class CBenchLayer
{
public:
    CBenchLayer(CGlintmoteApp& app, int particleCount, float size, Mix mix) : m_random(app.m_kitRandom)
    {
        app.m_projectShapes.clear();
        app.m_projectShapes.push_back(DiscShape(true, 1));
        app.m_projectShapes.push_back(DiscShape(false, 1));
        app.m_projectShapes.push_back(DiscShape(false, kAnimatedFrames));
        app.BuildProjectTextures();
        m_layer.m_offsetX = m_layer.m_prevOffsetX = 0.0f;

        // A plain colour type, a plain alpha type, an intense type, a Preserve Color type.
        for (int t = 0; t < 4; ++t)
            m_types.push_back(MakeType(app.m_projectShapes[t == 0 ? 0 : 1].get(), t == 2, t == 3));
        CEmParticleType* animatedPlain = AddType(MakeType(app.m_projectShapes[2].get(), false, false));
        CEmParticleType* animatedIntense = AddType(MakeType(app.m_projectShapes[2].get(), true, false));

        switch (mix)
        {
        case Mix::FourEmitters:
            for (int t = 0; t < 4; ++t)
                AddEmitter(particleCount / 4, size, [&](int) { return m_types[static_cast<std::size_t>(t)].get(); });
            break;
        case Mix::AnimatedPlain:
            AddEmitter(particleCount, size, [&](int) { return animatedPlain; });
            break;
        case Mix::AnimatedIntense:
            AddEmitter(particleCount, size, [&](int) { return animatedIntense; });
            break;
        case Mix::InterleavedTypes:
            AddEmitter(particleCount, size, [&](int i) { return m_types[static_cast<std::size_t>(i % 4)].get(); });
            break;
        }
    }

    void Draw(bool alphaImage, bool blur, CParticleQuadSink* sink = nullptr)
    {
        const CParticleDrawRequest request{alphaImage ? ParticleImage::Alpha : ParticleImage::Colour, blur,
                                           kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 1.0f};
        for (auto& emitter : m_emitters)
        {
            CParticleQuadBatch batch;
            DrawEmitterParticles(*emitter, request, sink != nullptr ? *sink : batch);
        }
    }

    // Quads per frame: the Preserve Color particles are drawn twice in the colour image.
    double QuadsPerFrame(bool alphaImage, int blurFrames) const
    {
        double quads = 0.0;
        for (const auto& emitter : m_emitters)
            for (const CParticle& p : emitter->m_particles)
                quads += (!alphaImage && p.m_type->m_preserveColor) ? 2.0 : 1.0;
        return quads * std::max(blurFrames, 1);
    }

private:
    static std::unique_ptr<CEmParticleType> MakeType(CMultiTexture* shape, bool intense, bool preserveColor)
    {
        auto type = std::make_unique<CEmParticleType>();
        type->m_shape = shape;
        type->m_intense = intense;
        type->m_preserveColor = preserveColor;
        return type;
    }

    CEmParticleType* AddType(std::unique_ptr<CEmParticleType> type)
    {
        m_types.push_back(std::move(type));
        return m_types.back().get();
    }

    float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(m_random.random(10000)) * 0.0001f; }

    template <typename TypeOfParticle>
    void AddEmitter(int count, float size, TypeOfParticle typeOf)
    {
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_layer = &m_layer;
        emitter->m_layerRelative = 1;
        emitter->m_visibility = 0.8f;
        emitter->m_particles.resize(static_cast<std::size_t>(count));
        int i = 0;
        for (CParticle& p : emitter->m_particles)
        {
            p.m_type = typeOf(i++);
            p.m_life = 1.0f;
            p.m_frame = m_random.random(kAnimatedFrames);
            p.m_x = Uniform(-kWidth / 2.0f, kWidth / 2.0f);
            p.m_y = Uniform(-kHeight / 2.0f, kHeight / 2.0f);
            p.m_prevX = p.m_x - Uniform(-6.0f, 6.0f);
            p.m_prevY = p.m_y - Uniform(-6.0f, 6.0f);
            p.m_angle = Uniform(0.0f, 360.0f);
            p.m_prevAngle = p.m_angle - 10.0f;
            p.m_size = p.m_prevSize = size;
            p.SetColor(200, 120 + static_cast<int>(m_emitters.size()) * 30, 40);
            p.SetAlpha(180);
        }
        m_emitters.push_back(std::move(emitter));
    }

    KitRandom& m_random;
    CLayer m_layer;
    std::vector<std::unique_ptr<CEmParticleType>> m_types;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
};

// Keeps every batch the particle drawing submits instead of drawing it.
class CRecordedBatches : public CParticleQuadBatch
{
public:
    struct CBatch
    {
        std::uint32_t texture;
        ParticleBlend blend;
        std::vector<CVertex> vertices;
    };

    std::vector<CBatch> m_batches;

protected:
    void Submit(std::uint32_t texture, ParticleBlend blend, const std::vector<CVertex>& vertices) override
    {
        m_batches.push_back({texture, blend, vertices});
    }
    void EndSubmissions() override {}
};

struct CDrawCase
{
    int particles;
    bool alphaImage;
    int blurFrames;
    float size;
    Mix mix;
};

CDrawCase CaseOf(const benchmark::State& state)
{
    return {static_cast<int>(state.range(0)), state.range(1) != 0, static_cast<int>(state.range(2)),
            static_cast<float>(state.range(3)), static_cast<Mix>(state.range(4))};
}

bool HaveContext(benchmark::State& state)
{
    if (g_gl != nullptr && g_gl->IsValid())
        return true;
    state.SkipWithError("no headless OpenGL context");
    return false;
}

// The application with the motion-blur step of the blur frames (1 without blur).
CGlintmoteApp& AppWithBlur(int blurFrames)
{
    CGlintmoteApp& app = GlintmoteApp();
    app.m_motionBlurStep = blurFrames > 0 ? 1.0f / static_cast<float>(blurFrames) : 1.0f;
    return app;
}

template <typename DrawFrame>
void TimeFrames(benchmark::State& state, DrawFrame drawFrame, double quadsPerFrame, std::size_t draws)
{
    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        drawFrame();
        glFinish();
    }
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        drawFrame();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["quads_per_second"] =
        benchmark::Counter(quadsPerFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = static_cast<double>(draws);
}

// The layer of a benchmark's case and the batches its drawing submits, recorded once.
struct CPreparedCase
{
    explicit CPreparedCase(const benchmark::State& state)
        : c(CaseOf(state)), app(AppWithBlur(c.blurFrames)), layer(app, c.particles, c.size, c.mix)
    {
        layer.Draw(c.alphaImage, c.blurFrames > 0, &recorded);
        recorded.Finish();
    }
    ~CPreparedCase() { app.FreeProjectTextures(); }

    double QuadsPerFrame() const { return layer.QuadsPerFrame(c.alphaImage, c.blurFrames); }

    const CDrawCase c;
    CGlintmoteApp& app;
    CBenchLayer layer;
    CRecordedBatches recorded;
};

void BM_DrawParticles(benchmark::State& state)
{
    if (!HaveContext(state))
        return;
    CPreparedCase prepared(state);
    const CDrawCase& c = prepared.c;
    TimeFrames(state, [&] { prepared.layer.Draw(c.alphaImage, c.blurFrames > 0); }, prepared.QuadsPerFrame(),
               prepared.recorded.m_batches.size());
    state.SetItemsProcessed(state.iterations() * c.particles);
}

void BM_SubmitRecordedBatches(benchmark::State& state)
{
    if (!HaveContext(state))
        return;
    CPreparedCase prepared(state);
    const CRecordedBatches& recorded = prepared.recorded;

    using CVertex = CParticleQuadBatch::CVertex;
    const auto replay = [&] {
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glLoadIdentity();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (const CRecordedBatches::CBatch& batch : recorded.m_batches)
        {
            const CVertex* v = batch.vertices.data();
            glVertexPointer(2, GL_FLOAT, sizeof(CVertex), &v->x);
            glTexCoordPointer(2, GL_FLOAT, sizeof(CVertex), &v->s);
            glColorPointer(4, GL_FLOAT, sizeof(CVertex), &v->red);
            glBindTexture(GL_TEXTURE_2D, batch.texture);
            ApplyParticleBlend(batch.blend);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(batch.vertices.size()));
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    };
    TimeFrames(state, replay, prepared.QuadsPerFrame(), recorded.m_batches.size());
    state.SetItemsProcessed(state.iterations() * prepared.c.particles);
}

void DrawArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"particles", "alpha", "blur", "size", "mix"});
    for (int size : {1, 8})
        for (int particles : {10000, 100000})
            for (int alpha : {0, 1})
                for (int blur : {0, 4})
                    b->Args({particles, alpha, blur, size, static_cast<int>(Mix::FourEmitters)});
    for (Mix mix : {Mix::AnimatedPlain, Mix::AnimatedIntense, Mix::InterleavedTypes})
        for (int alpha : {0, 1})
            b->Args({100000, alpha, 0, 1, static_cast<int>(mix)});
}

BENCHMARK(BM_DrawParticles)->Apply(DrawArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubmitRecordedBatches)->Apply(DrawArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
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
