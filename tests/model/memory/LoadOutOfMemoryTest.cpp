// A project or library file whose records are each ordinary but together need more heap than
// there is: the file is refused with the load's own message, and the project or library that
// was open stays exactly as it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/library/LibrarySnapshot.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/FileBytes.h"
#include "support/HeapCeiling.h"

namespace
{

// Far below what either file of the tests takes once read.
constexpr std::size_t kHeapCeiling = std::size_t(256) << 10;

class LoadOutOfMemoryTest : public EmitterFixture
{
protected:
    void TearDown() override
    {
        LiftHeapCeiling();
        EmitterFixture::TearDown();
    }

    // The heap that reading takes and keeps.
    template <class Read>
    std::size_t HeapKeptBy(Read read)
    {
        const std::size_t before = HeapInUse();
        read();
        return HeapInUse() - before;
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    QTemporaryDir m_folder;
};

class ProjectOutOfMemoryTest : public LoadOutOfMemoryTest
{
protected:
    void SetUp() override
    {
        LoadOutOfMemoryTest::SetUp();
        m_doc.AttachStage(&m_stage, nullptr);
        m_doc.DeleteContents();
    }

    // A project of `emitterCount` emitters with a path of `keyCount` position keys each: small
    // records, many of them.
    std::vector<std::uint8_t> ProjectOfManyKeys(int emitterCount, int keyCount)
    {
        CLayer& layer = *m_stage.m_layers[0];
        for (int e = 0; e < emitterCount; ++e)
        {
            m_app.m_projectEmitterTypes.push_back(std::make_unique<CEmitterType>());
            auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
            emitter->m_emitterType = m_app.m_projectEmitterTypes.back().get();
            emitter->m_layer = &layer;
            for (int k = 0; k < keyCount; ++k)
                emitter->SetPositionKey(k, static_cast<float>(k), static_cast<float>(e));
            layer.m_emitters.push_back(std::move(emitter));
        }
        std::vector<std::uint8_t> bytes = m_doc.SaveToBytes();
        m_doc.DeleteContents();
        return bytes;
    }

    std::string PathOf(const char* name) const { return m_folder.filePath(name).toStdString(); }

    CStageContent m_stage;
    CGlintmoteDoc m_doc{m_app};
    CDocumentController m_controller{m_doc, nullptr, 4};
};

TEST_F(ProjectOutOfMemoryTest, AProjectBeyondTheHeapIsRefusedAndTheEditedProjectStaysOpen)
{
    const std::string largePath = PathOf("many keys.spf");
    PutBytes(largePath, ProjectOfManyKeys(200, 100));

    m_doc.m_notes = "open notes";
    m_stage.m_layers[0]->m_name = "Kept layer";
    m_app.m_bgColor = {11, 22, 33};
    const std::string openPath = PathOf("open.spf");
    PutBytes(openPath, m_doc.SaveToBytes());
    ASSERT_TRUE(m_controller.Open(openPath));
    m_stage.m_layers[0]->m_name = "Edited layer";
    m_controller.SetModified(true);
    const std::vector<std::uint8_t> edited = m_doc.SaveToBytes();

    m_ui.QueueAnswer(Answer::No);
    {
        const CHeapGrowthLimit limit(kHeapCeiling);
        EXPECT_FALSE(m_controller.Open(largePath));
    }
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"Save changes to open.spf?",
                                                      "Failed to open document.\nOut of memory."}));
    EXPECT_EQ(m_doc.SaveToBytes(), edited);
    EXPECT_EQ(m_controller.PathName(), openPath);
    EXPECT_TRUE(m_controller.IsModified());

    // The file itself is sound: with the heap free it opens, and takes far more than the ceiling.
    m_ui.QueueAnswer(Answer::No);
    const std::size_t kept = HeapKeptBy([&] { EXPECT_TRUE(m_controller.Open(largePath)); });
    EXPECT_EQ(m_stage.m_layers[0]->m_emitters.size(), 200u);
    EXPECT_GT(kept, 4 * kHeapCeiling);
}

TEST_F(LoadOutOfMemoryTest, ALibraryBeyondTheHeapIsRefusedAndTheLibraryStaysAsItWas)
{
    // A folder of library emitters, each an emitter type with its emitter.
    CEmitterGroup& large = AddFolder(3000);
    for (std::size_t i = 0; i < large.m_emitterTypes.size(); ++i)
        large.m_emitters.push_back(std::make_unique<CEmitter>(static_cast<float>(i), 0.0f));
    m_app.m_libraryCounter = 3000;
    m_app.m_libraryPath = m_folder.path().toStdString() + "/";
    PutBytes(m_app.m_libraryPath + "Large.sel", SaveLibrarySnapshot(m_app));

    m_app.ClearEmitterLibrary();
    CEmitterGroup& small = AddFolder(2);
    small.m_emitters.push_back(std::make_unique<CEmitter>(1.0f, 2.0f));
    small.m_emitters.push_back(std::make_unique<CEmitter>(3.0f, 4.0f));
    m_app.m_libraryCounter = 77;
    const std::vector<std::uint8_t> library = SaveLibrarySnapshot(m_app);

    m_app.m_libraryName = "Large";
    {
        const CHeapGrowthLimit limit(kHeapCeiling);
        EXPECT_FALSE(m_app.LoadEmitterLibrary());
    }
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error reading library: Large\nOut of memory."});
    EXPECT_EQ(SaveLibrarySnapshot(m_app), library);
    EXPECT_EQ(m_app.m_libraryCounter, 77u);
    EXPECT_EQ(m_app.m_libraryLoaded, 1);

    // The file itself is sound: with the heap free it loads, and takes far more than the ceiling.
    const std::size_t kept = HeapKeptBy([&] { EXPECT_TRUE(m_app.LoadEmitterLibrary()); });
    ASSERT_EQ(m_app.m_emitterFolders.size(), 1u);
    EXPECT_EQ(m_app.m_emitterFolders[0]->m_emitterTypes.size(), 3000u);
    EXPECT_GT(kept, 4 * kHeapCeiling);
}

} // namespace
