// The heap that loading a project takes beyond what the loaded project keeps. This program
// counts every allocation through its own operator new and delete, so it runs on its own.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "model/EmitterFixture.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

// Bytes of the heap in use, and the most in use since the last reset of the peak.
std::size_t g_inUse = 0;
std::size_t g_peak = 0;

void* Allocate(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    g_inUse += malloc_usable_size(block);
    g_peak = std::max(g_peak, g_inUse);
    return block;
}

void Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    g_inUse -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    Free(block);
}
void operator delete[](void* block) noexcept
{
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Free(block);
}

namespace
{

class ProjectLoadMemoryTest : public EmitterFixture
{
protected:
    // A project whose file is mostly small key records: emitters with keys on every track and
    // on their path.
    void BuildProjectOfKeys(int emitterCount, int keysPerTrack)
    {
        CLayer& layer = *m_stage.m_layers[0];
        for (int e = 0; e < emitterCount; ++e)
        {
            auto type = std::make_unique<CEmitterType>();
            type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
            type->m_particleTypes.back()->m_colorPoints.push_back(std::make_unique<CColorPoint>(200, 100, 50));
            type->m_particleTypes.back()->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
            auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
            emitter->m_emitterType = type.get();
            emitter->m_layer = &layer;
            for (int k = 0; k < keysPerTrack; ++k)
            {
                for (int track = 0; track < CEmitter::kTrackCount; ++track)
                    emitter->SetTrackKey(k * 2, track, 0.5f);
                emitter->SetPositionKey(k * 2, static_cast<float>(k), 0.0f);
            }
            m_app.m_projectEmitterTypes.push_back(std::move(type));
            layer.m_emitters.push_back(std::move(emitter));
        }
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CStageContent m_stage;
    CGlintmoteDoc m_doc{m_app};
};

} // namespace

TEST_F(ProjectLoadMemoryTest, LoadingHoldsNoCopyOfTheFileNorATableOfItsObjects)
{
    m_doc.AttachStage(&m_stage, nullptr);
    m_doc.DeleteContents();
    BuildProjectOfKeys(100, 40);
    const std::vector<std::uint8_t> file = m_doc.SaveToBytes();
    m_doc.DeleteContents();
    ASSERT_GT(file.size(), 500000u);

    const std::size_t before = g_inUse;
    g_peak = before;
    ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    const std::size_t kept = g_inUse - before;
    const std::size_t passing = g_peak - g_inUse;

    // A copy of the file alone would pass the whole file size; a table of the objects read, 16
    // bytes for each key record of 10 bytes or so, more than that.
    EXPECT_LT(passing, file.size() / 4) << "kept " << kept << " of a file of " << file.size();
}
