// Particle steps per second of realistic layers, beside the time of one streaming pass over
// the same bytes of particle state: the ratio of the two says how far the step is from being
// bound by memory alone.
//
// The populations stay steady: lives are long and births are off, so every iteration steps the
// same particles. Deflectors close the particles in a box, so bounced particles keep meeting them:
// one deflector drawn round the box, or five, a wall for each side and a slanted one inside.
//
// Births per second into emitters of 10000 live particles up to the slot cap, beside the time
// of writing the records they fill: a birth should cost the same however many slots are live.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/layers/Deflector.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/ParticleSlots.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "platform/clock/Clock.h"

namespace
{
constexpr float kHalfBox = 300.0f;

// A uniform float in [lo, hi) from the kit generator.
float Uniform(KitRandom& random, float lo, float hi)
{
    return lo + (hi - lo) * static_cast<float>(random.random(10000)) * 0.0001f;
}

// A live particle of `type` somewhere in the box, moving, falling a little, spinning and
// fading; every fourth one jitters (motion randomness draws from rand()).
void AddParticle(CEmitter& emitter, CEmParticleType& type, KitRandom& random, int index)
{
    CParticle& p = emitter.m_particles.emplace_back();
    p.m_type = &type;
    p.m_lifeAtBirth = 1.0e7f;
    p.m_life = p.m_lifeAtBirth;
    p.m_x = Uniform(random, -kHalfBox * 0.9f, kHalfBox * 0.9f);
    p.m_y = Uniform(random, -kHalfBox * 0.9f, kHalfBox * 0.9f);
    p.m_baseVx = Uniform(random, -120.0f, 120.0f);
    p.m_baseVy = Uniform(random, -120.0f, 120.0f);
    p.m_vx = p.m_baseVx;
    p.m_vy = p.m_baseVy;
    p.m_baseWeight = 0.02f;
    p.m_baseSpin = Uniform(random, -90.0f, 90.0f);
    p.m_baseSize = 1.0f;
    p.m_size = 1.0f;
    p.m_baseBounce = 1.0f;
    p.m_baseMotionRand = index % 4 == 0 ? 2.0f : 0.0f;
    p.m_angle = Uniform(random, 0.0f, 360.0f);
    p.SetColor(200, 120, 40);
    p.SetAlpha(255);
    p.m_redStep = -0.5f;
    p.m_greenStep = 0.25f;
    p.m_alphaStep = -0.1f;
}

// One layer: emitters sharing the particle count, each with its own particle type, and an
// optional box of deflectors.
class CBenchLayer
{
public:
    CBenchLayer(int emitterCount, int particleCount, int deflectorCount)
    {
        if (deflectorCount == 1)
            AddEnclosingDeflector();
        else if (deflectorCount == 5)
            AddDeflectors();
        KitRandom& random = GlintmoteApp().m_kitRandom;
        for (int e = 0; e < emitterCount; ++e)
        {
            auto type = std::make_unique<CEmParticleType>();
            auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
            emitter->m_birthsOff = 1;
            emitter->m_layer = &m_layer;
            const int count = particleCount / emitterCount + (e < particleCount % emitterCount ? 1 : 0);
            emitter->m_particles.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                AddParticle(*emitter, *type, random, i);
            m_types.push_back(std::move(type));
            m_emitters.push_back(std::move(emitter));
        }
    }

    void Step()
    {
        for (auto& emitter : m_emitters)
            emitter->StepParticles(1);
    }

private:
    void AddDeflector(std::initializer_list<std::pair<float, float>> points)
    {
        auto deflector = std::make_unique<CDeflector>();
        deflector->m_thickness = 3.0f;
        for (const auto& [x, y] : points)
            deflector->m_points.push_back(std::make_unique<CEPoint>(x, y));
        deflector->m_layer = &m_layer;
        m_layer.m_deflectors.push_back(std::move(deflector));
    }

    void AddEnclosingDeflector()
    {
        const float h = kHalfBox;
        AddDeflector({{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}});
    }

    void AddDeflectors()
    {
        const float h = kHalfBox;
        AddDeflector({{-h, -h}, {h, -h}});
        AddDeflector({{h, -h}, {h, h}});
        AddDeflector({{h, h}, {-h, h}});
        AddDeflector({{-h, h}, {-h, -h}});
        AddDeflector({{-h * 0.5f, h * 0.5f}, {0.0f, 0.0f}, {h * 0.5f, h * 0.25f}});
    }

    CLayer m_layer;
    std::vector<std::unique_ptr<CEmParticleType>> m_types;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
};

void BM_StepParticles(benchmark::State& state)
{
    const int emitters = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    CBenchLayer layer(emitters, particles, static_cast<int>(state.range(2)));
    for (auto _ : state)
        layer.Step();
    state.SetItemsProcessed(state.iterations() * particles);
    state.SetBytesProcessed(state.iterations() * particles * static_cast<std::int64_t>(sizeof(CParticle)));
}

// The memory-bound roof: reads and writes every byte of as many particle records, a 64-bit word
// at a time, four words per turn so that the loop is bound by memory rather than by its own
// dependencies.
void BM_StreamParticleBytes(benchmark::State& state)
{
    const auto particles = static_cast<std::size_t>(state.range(1));
    std::vector<std::uint64_t> words((particles * sizeof(CParticle) + 31) / 32 * 4, 1);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < words.size(); i += 4)
        {
            words[i] += 1;
            words[i + 1] += 1;
            words[i + 2] += 1;
            words[i + 3] += 1;
        }
        benchmark::DoNotOptimize(words.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(particles));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(particles * sizeof(CParticle)));
}

void LayerArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"emitters", "particles", "deflectors"});
    b->Args({1, 10000, 0});
    b->Args({1, 10000, 1});
    b->Args({20, 100000, 0});
    b->Args({20, 100000, 1});
    b->Args({20, 100000, 5});
}

BENCHMARK(BM_StepParticles)->Apply(LayerArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamParticleBytes)->Apply(LayerArguments)->Unit(benchmark::kMicrosecond);

// One step's births of an emitter whose slots are all live (long lives, nothing has died yet):
// every birth needs a new slot. The array is cut back after each step, so every iteration
// finds the same slots.
void BM_BirthsIntoLiveSlots(benchmark::State& state)
{
    const int live = static_cast<int>(state.range(0));
    const int births = static_cast<int>(state.range(1));
    CEmitterType emitterType;
    emitterType.m_oldNumberMethod = 1;
    auto type = std::make_unique<CEmParticleType>();
    type->m_life = 1.0e6f;
    // A little more than `births` a step, so that rounding cannot make it one less.
    type->m_number = (static_cast<float>(births) + 0.5f) * 30.0f;
    CEmParticleType& particleType = *type;
    emitterType.m_particleTypes.push_back(std::move(type));
    CEmitter emitter(0.0f, 0.0f);
    emitter.m_emitterType = &emitterType;
    emitter.RebuildAccumulators();
    emitter.RebuildSingleParticleStates();
    KitRandom& random = GlintmoteApp().m_kitRandom;
    emitter.m_particles.reserve(static_cast<std::size_t>(live + births));
    for (int i = 0; i < live; ++i)
        AddParticle(emitter, particleType, random, i);
    for (auto _ : state)
    {
        emitter.BirthParticles(1.0f / 30.0f);
        state.PauseTiming();
        if (emitter.m_particles.size() != static_cast<std::size_t>(live + births))
        {
            state.SkipWithError("the step gave another number of births");
            break;
        }
        emitter.m_particles.resize(static_cast<std::size_t>(live));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * births);
}

// The most live particles leave room for the births below the slot cap.
constexpr int kBirthsPerStep = 100;
constexpr int kMostLive = CParticleSlots::kMaxSlots - kBirthsPerStep;

void BirthArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"live", "births"});
    for (const int live : {10000, 100000, kMostLive})
        b->Args({live, kBirthsPerStep});
}

BENCHMARK(BM_BirthsIntoLiveSlots)->Apply(BirthArguments)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

// The roof of the births: writing as many particle records as they fill, a 64-bit word at a
// time.
void BM_StreamBirthBytes(benchmark::State& state)
{
    const auto births = static_cast<std::size_t>(state.range(1));
    std::vector<std::uint64_t> words((births * sizeof(CParticle) + 7) / 8, 1);
    std::uint64_t value = 0;
    for (auto _ : state)
    {
        ++value;
        for (std::uint64_t& word : words)
            word = value;
        benchmark::DoNotOptimize(words.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(births));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(births * sizeof(CParticle)));
}

BENCHMARK(BM_StreamBirthBytes)->Apply(BirthArguments)->MinWarmUpTime(0.2)->Unit(benchmark::kMicrosecond);

// Keeps each run's particle rate and prints, after the usual table, every step run's share of
// the streaming rate of the same bytes.
class CRoofReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean comes after the single runs and replaces them.
        for (const Run& run : runs)
        {
            const auto items = run.counters.find("items_per_second");
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if ((run.run_type == Run::RT_Iteration || mean) && items != run.counters.end())
                m_rates[run.run_name.str()] = items->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nParticle steps per second against the streaming roof (same bytes):\n");
        PrintAgainstRoof("BM_StepParticles/", "BM_StreamParticleBytes/", "steps");
        std::printf("\nBirths per second against the streaming roof (the records they fill):\n");
        PrintAgainstRoof("BM_BirthsIntoLiveSlots/", "BM_StreamBirthBytes/", "births");
        // Births into the most live slots, as a share of those into the fewest.
        const double fewest = BirthRate(10000);
        const double most = BirthRate(kMostLive);
        if (fewest > 0.0 && most > 0.0)
            std::printf("  births into %d live particles run at %.2f of the rate into 10000\n", kMostLive,
                        most / fewest);
    }

private:
    void PrintAgainstRoof(const std::string& prefix, const std::string& roofPrefix, const char* unit) const
    {
        for (const auto& [name, rate] : m_rates)
        {
            if (name.rfind(prefix, 0) != 0)
                continue;
            const std::string args = name.substr(prefix.size());
            const auto roof = m_rates.find(roofPrefix + args);
            if (roof == m_rates.end())
                continue;
            std::printf("  %-40s %8.2f M %s/s, roof %8.2f M/s, %5.1f %% of roof\n", args.c_str(), rate / 1e6, unit,
                        roof->second / 1e6, 100.0 * rate / roof->second);
        }
    }

    // 0 when that run is not there.
    double BirthRate(int live) const
    {
        const std::string prefix = "BM_BirthsIntoLiveSlots/live:" + std::to_string(live) + "/";
        for (const auto& [name, rate] : m_rates)
            if (name.rfind(prefix, 0) == 0)
                return rate;
        return 0.0;
    }

    std::map<std::string, double> m_rates;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qtApp(argc, argv);
    CManualClock clock;
    SetCurrentClock(&clock);
    CGlintmoteApp app;
    app.m_frameRate = 30;
    app.m_kitRandom.Seed(1);
    app.m_cRand.srand(0);

    benchmark::Initialize(&argc, argv);
    CRoofReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SetCurrentClock(nullptr);
    return 0;
}
