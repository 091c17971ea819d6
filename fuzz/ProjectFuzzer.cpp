// The project reader (.spf files), then a few frames of playing what it loaded, as the stage
// plays them (without drawing), with long preloads stopped as a user would stop them and no
// further step once many particles have been stepped: a project that reads must also simulate.
// Each input is read as the program opens a project file, through the file reader in pieces of a
// few bytes, and as it reads a snapshot, from memory; both must read it alike. A project that
// reads must write and read back to the same bytes; a refused one must leave the open project (a
// new one) as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzInputFile.h"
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
// Particle slots stepped, by preloads and played frames together, past which the harness steps
// no further emitter: a project of a few KB may fill its emitters to their cap of slots in one
// step, and every further step of those under the sanitizers takes a large part of a second on a
// loaded machine. The seeds' emitters stay far below it over all their frames.
constexpr std::size_t kSlotStepBudget = 50'000;

std::size_t StageEmitterSlots(const CStageContent& stage)
{
    std::size_t count = 0;
    for (const auto& layer : stage.m_layers)
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
            count += layer->m_emitters[i]->m_particles.size();
    return count;
}

// The particle slots stepped so far, against kSlotStepBudget; once a step was refused, every
// later one is.
class CSlotSteps
{
public:
    // Whether a step of `slotCount` particle slots may run; counts it when it may.
    bool Allow(std::size_t slotCount)
    {
        m_spent = m_spent || m_stepped + slotCount > kSlotStepBudget;
        if (!m_spent)
            m_stepped += slotCount;
        return !m_spent;
    }
    bool Spent() const { return m_spent; }

private:
    std::size_t m_stepped = 0;
    bool m_spent = false;
};

// Stops long simulation work after a few steps, as the window's Cancel does (a project of a few
// KB may ask for a thousand preload steps), and once the slot budget is spent.
class CStepBudget final : public CSimulationWatcher
{
public:
    CStepBudget(const CStageContent& stage, CSlotSteps& slotSteps) : m_stage(stage), m_slots(slotSteps) {}

    void BeginWork() override
    {
        if (m_depth++ == 0)
            m_steps = 0;
    }
    void EndWork() override { --m_depth; }
    bool ContinueWork(int) override { return ++m_steps <= kStepsPerWork && m_slots.Allow(StageEmitterSlots(m_stage)); }

private:
    const CStageContent& m_stage;
    CSlotSteps& m_slots;
    int m_depth = 0;
    int m_steps = 0;
};

// How a load ended: "loaded", "loaded with changes", "refused" (not a project), or the text of
// the error that stopped it.
std::string LoadProject(CGlintmoteDoc& doc, CArchive& ar)
{
    switch (doc.LoadFromArchive(ar))
    {
    case CControlledDocument::LoadResult::Loaded: return "loaded";
    case CControlledDocument::LoadResult::LoadedWithChanges: return "loaded with changes";
    case CControlledDocument::LoadResult::Refused: break;
    }
    return "refused";
}

std::string LoadProjectFile(CGlintmoteDoc& doc, const std::string& path, std::size_t pieceSize)
{
    struct CRefusedHeader
    {
    };
    try
    {
        CArchive ar = OpenArchiveFile(
            path,
            [&doc](const std::vector<std::uint8_t>& header) {
                if (!doc.AcceptsFileHeader(header))
                    throw CRefusedHeader();
            },
            kMaxArchiveFileSize, pieceSize);
        return LoadProject(doc, ar);
    }
    catch (const CRefusedHeader&)
    {
        return "refused";
    }
    catch (const CArchiveError& error)
    {
        return error.what();
    }
}

std::string LoadProjectBytes(CGlintmoteDoc& doc, const std::vector<std::uint8_t>& bytes)
{
    try
    {
        CArchive ar = CArchive::ForLoadingInPlace(bytes);
        return LoadProject(doc, ar);
    }
    catch (const CArchiveError& error)
    {
        return error.what();
    }
}

bool IsLoaded(const std::string& outcome)
{
    return outcome == "loaded" || outcome == "loaded with changes";
}

// One frame of every layer: offset and angle, the stage emitters (evaluated, then stepped by
// `frames` while the budget lasts), the deflectors, and the blockers with their images.
void PlayFrame(CGlintmoteApp& app, CStageContent& stage, int frame, int frames, CSlotSteps& slotSteps)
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
            if (slotSteps.Allow(emitter.m_particles.size()))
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzModelEnvironment environment;
    CStageContent stage;
    CGlintmoteDoc doc(environment.m_app);
    doc.AttachStage(&stage, nullptr);
    doc.DeleteContents();
    const std::vector<std::uint8_t> newProject = doc.SaveToBytes();

    static CFuzzInputFile inputFile("input.spf");
    const std::string fromFile = LoadProjectFile(doc, inputFile.Write(data, size), FuzzPieceSize(size));
    const std::vector<std::uint8_t> savedFromFile = doc.SaveToBytes();
    const std::string fromMemory = LoadProjectBytes(doc, FuzzInputBytes(data, size));
    FuzzCheck(fromMemory == fromFile, "a project read from a file and from memory gives other outcomes");
    if (!IsLoaded(fromMemory))
    {
        FuzzCheck(doc.SaveToBytes() == newProject, "a refused project changed the open project");
        return 0;
    }
    const std::vector<std::uint8_t> saved = doc.SaveToBytes();
    FuzzCheck(saved == savedFromFile, "a project read from a file and from memory writes other bytes");

    CSlotSteps slotSteps;
    CStepBudget budget(stage, slotSteps);
    environment.m_app.m_simulationWatcher = &budget;
    for (int frame = 0; frame < kPlayedFrames && !slotSteps.Spent(); ++frame)
        PlayFrame(environment.m_app, stage, frame, 1, slotSteps);
    if (!slotSteps.Spent())
        PlayFrame(environment.m_app, stage, kPlayedFrames - 1 + kCatchUpStride, kCatchUpStride, slotSteps);
    environment.m_app.m_simulationWatcher = nullptr;

    FuzzCheck(IsLoaded(LoadProjectBytes(doc, saved)), "a project written after reading does not read back");
    FuzzCheck(doc.SaveToBytes() == saved, "a project read back writes other bytes");
    return 0;
}
