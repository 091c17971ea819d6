// Time to read keyframe text and put its rows into an emitter's path, by the number of rows:
// the time per row should stay the same however long the text is.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "mainwnd/keytext/KeyTextTargets.h"
#include "mainwnd/keytext/KeyframeText.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/clock/Clock.h"

namespace
{

// Tab-delimited rows, one a frame from 0, moving right and down.
std::string TextOfRows(int rows)
{
    std::string text;
    for (int frame = 0; frame < rows; ++frame)
    {
        text += std::to_string(frame) + "\t" + std::to_string(frame % 640) + "\t" + std::to_string(frame % 480);
        text += "\r\n";
    }
    return text;
}

// One layer at 640 x 480 with the mouse emitter and emitter 1 selected.
void BuildStage(CStageContent& stage)
{
    auto layer = std::make_unique<CLayer>();
    for (int i = 0; i < 2; ++i)
    {
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_layer = layer.get();
        layer->m_emitters.push_back(std::move(emitter));
    }
    layer->m_hasMouseEmitter = 1;
    stage.m_layers.push_back(std::move(layer));
    stage.m_stageWidth = 640;
    stage.m_stageHeight = 480;
    stage.m_selEmitter = 1;
}

void BM_ImportTextRows(benchmark::State& state)
{
    const std::string text = TextOfRows(static_cast<int>(state.range(0)));
    CStageContent stage;
    BuildStage(stage);
    for (auto _ : state)
    {
        const CKeyTextRows read = ParseTextFileRows(text, KeyTextTrack::Position);
        ImportRows(GlintmoteApp(), stage, KeyTextTarget::Emitter, read.rows, {true, true}, nullptr);
        benchmark::DoNotOptimize(stage.m_layers[0]->m_emitters[1]->m_positionKeys.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_ImportTextRows)->ArgName("rows")->Arg(1024)->Arg(8192)->Arg(kMostTextRows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication qtApp(argc, argv);
    CManualClock clock;
    SetCurrentClock(&clock);
    CGlintmoteApp app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetCurrentClock(nullptr);
    return 0;
}
