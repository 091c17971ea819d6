// The project reader (.spf files), then a few frames of playing what it loaded, as the stage
// plays them (without drawing), with long preloads stopped as a user would stop them and no
// further frame once many particles have been stepped: a project that reads must also simulate.
// A project that reads must write and read back to the same bytes; a refused one must leave the
// open project (a new one) as it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"

namespace
{

constexpr int kPlayedFrames = 6;
// One stride of the re-simulation that catches a layer up after a jump.
constexpr int kCatchUpStride = 16;
// Steps of each long piece of work (an emitter's preload) before the harness stops it.
constexpr int kStepsPerWork = 2;
// Particle slots stepped over the played frames, past which the harness plays no further frame:
// a project of a few KB may fill an emitter with a quarter million particles at its first frame,
// and stepping those under the sanitizers for every frame would take most of an input's time limit.
constexpr std::size_t kSlotStepBudget = 1'000'000;

// Stops long simulation work after a few steps, as the window's Cancel does: a project of a few
// KB may ask for a thousand preload steps of a quarter million particles, which the user can stop
// and which would hold the harness for minutes.
class CStepBudget final : public CSimulationWatcher
{
public:
    void BeginWork() override
    {
        if (m_depth++ == 0)
            m_steps = 0;
    }
    void EndWork() override { --m_depth; }
    bool ContinueWork(int) override { return ++m_steps <= kStepsPerWork; }

private:
    int m_depth = 0;
    int m_steps = 0;
};

bool LoadProject(CGlintmoteDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    try
    {
        return doc.LoadFromBytes(bytes) != CControlledDocument::LoadResult::Refused;
    }
    catch (const CArchiveError&)
    {
        return false;
    }
}

// One frame of every layer: offset and angle, the stage emitters (evaluated, then stepped by
// `frames`), the deflectors, and the blockers with their images.
void PlayFrame(CGlintmoteApp& app, CStageContent& stage, int frame, int frames)
{
    app.m_currentFrame = frame;
    for (auto& layer : stage.m_layers)
    {
        layer->UpdateOffset(frame);
        layer->UpdateAngle(frame);
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
        {
            CEmitter& emitter = *layer->m_emitters[i];
            emitter.UpdatePreloadFrame(frame);
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(frames);
        }
        for (auto& deflector : layer->m_deflectors)
            deflector->EvaluateAtFrame(frame);
        for (auto& blocker : layer->m_blockers)
        {
            if (blocker->EvaluateAtFrame(frame) != 0 || blocker->m_needsRebuild != 0)
                blocker->RebuildImage();
            blocker->m_needsRebuild = 0;
        }
    }
}

std::size_t StageEmitterSlots(const CStageContent& stage)
{
    std::size_t count = 0;
    for (const auto& layer : stage.m_layers)
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
            count += layer->m_emitters[i]->m_particles.size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzModelEnvironment environment;
    CStageContent stage;
    CGlintmoteDoc doc(environment.m_app);
    doc.AttachStage(&stage, nullptr);
    doc.DeleteContents();
    const std::vector<std::uint8_t> newProject = doc.SaveToBytes();

    if (!LoadProject(doc, FuzzInputBytes(data, size)))
    {
        FuzzCheck(doc.SaveToBytes() == newProject, "a refused project changed the open project");
        return 0;
    }
    const std::vector<std::uint8_t> saved = doc.SaveToBytes();

    CStepBudget budget;
    environment.m_app.m_simulationWatcher = &budget;

    std::size_t steppedSlots = 0;
    for (int frame = 0; frame < kPlayedFrames && steppedSlots <= kSlotStepBudget; ++frame)
    {
        PlayFrame(environment.m_app, stage, frame, 1);
        steppedSlots += StageEmitterSlots(stage);
    }
    if (steppedSlots + StageEmitterSlots(stage) * kCatchUpStride <= kSlotStepBudget)
        PlayFrame(environment.m_app, stage, kPlayedFrames - 1 + kCatchUpStride, kCatchUpStride);
    environment.m_app.m_simulationWatcher = nullptr;

    FuzzCheck(LoadProject(doc, saved), "a project written after reading does not read back");
    FuzzCheck(doc.SaveToBytes() == saved, "a project read back writes other bytes");
    return 0;
}
