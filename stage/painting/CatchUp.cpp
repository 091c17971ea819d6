#include "stage/painting/CatchUp.h"

#include <algorithm>
#include <cstdint>

#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"

namespace
{

constexpr int kMostAccurate = 16;

// Puts every deflector at frame 0 with no motion behind it. The first steps (and an emitter's
// preload) meet the deflectors before the sampling loop evaluates them, so without this they
// would meet them wherever the stage last showed them, and a re-simulation would depend on it.
void SettleDeflectorsAtFrameZero(CLayer& layer)
{
    for (auto& deflector : layer.m_deflectors)
    {
        deflector->EvaluateAtFrame(0);
        deflector->EvaluateAtFrame(0);
    }
}

} // namespace

int CatchUpStride(int previewAccuracy, bool outputRunning)
{
    if (outputRunning)
        return 1;
    return kMostAccurate + 1 - std::clamp(previewAccuracy, 0, kMostAccurate);
}

void ForEachCatchUpSample(int target, int stride, const std::function<bool(int frame, int steps)>& sample)
{
    // 64 bits: the frame after a target at the end of the int range must not wrap.
    std::int64_t steps = std::max(stride, 1);
    for (std::int64_t frame = 0; frame <= target; frame += steps)
    {
        if (!sample(static_cast<int>(frame), static_cast<int>(steps)))
            return;
        if (frame + steps > target)
            steps = target - frame;
        if (steps == 0)
            steps = 1;
    }
}

bool CatchUpLayer(CLayer& layer, CGlintmoteApp& app, int stride)
{
    const int target = app.m_currentFrame;
    auto& emitters = layer.m_emitters;
    const std::size_t first = layer.FirstStageEmitter();
    CSimulationWork work(app);
    SettleDeflectorsAtFrameZero(layer);
    for (std::size_t i = first; i < emitters.size(); ++i)
        emitters[i]->RestartSimulation(app, target);

    bool complete = true;
    ForEachCatchUpSample(target, stride, [&](int frame, int steps) {
        complete = work.Continue({frame, target});
        if (!complete)
            return false;
        app.m_currentFrame = frame;
        for (std::size_t i = first; i < emitters.size(); ++i)
        {
            emitters[i]->EvaluateAtFrame(frame, 1, 1.0f);
            emitters[i]->StepParticles(steps);
        }
        for (auto& deflector : layer.m_deflectors)
            deflector->EvaluateAtFrame(frame);
        return true;
    });

    app.m_currentFrame = target;
    return complete;
}
