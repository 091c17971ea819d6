// The heap that loading a project or a library takes beyond what it keeps. This program counts
// every allocation (support/HeapCeiling.h), so it runs on its own; a test can also set a
// ceiling that the heap may not pass.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>

#include "model/EmitterFixture.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/FileBytes.h"
#include "support/HeapCeiling.h"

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

    void TearDown() override
    {
        LiftHeapCeiling();
        EmitterFixture::TearDown();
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

    const std::size_t before = HeapInUse();
    ResetHeapPeak();
    ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    const std::size_t kept = HeapInUse() - before;
    const std::size_t passing = HeapPeak() - HeapInUse();

    // A copy of the file alone would pass the whole file size; a table of the objects read, 16
    // bytes for each key record of 10 bytes or so, more than that.
    EXPECT_LT(passing, file.size() / 4) << "kept " << kept << " of a file of " << file.size();
}

// A file of 3 GiB of zeros (sparse, so it takes no disk) holds a few records and then ends or
// fails them; reading it takes the memory of those records, not of the file.
constexpr std::uintmax_t kZerosSize = std::uintmax_t(3) << 30;
constexpr std::size_t kHeapForRecords = std::size_t(1) << 20;

// The 20 bytes that start a project file: its magic string.
std::vector<std::uint8_t> ProjectMagic()
{
    const std::string magic = CGlintmoteDoc::kMagic;
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(magic.size())};
    bytes.insert(bytes.end(), magic.begin(), magic.end());
    return bytes;
}

// Read as a library, zeros are an empty magic string, no shape folder, no emitter folder and a
// counter of 0: an empty library.
TEST_F(ProjectLoadMemoryTest, ALibraryOfZerosIsReadAsFarAsItsRecordsGo)
{
    QTemporaryDir folder;
    m_app.m_libraryPath = folder.path().toStdString() + "/";
    m_app.m_libraryName = "Zeros";
    const std::string path = m_app.m_libraryPath + "Zeros.sel";
    PutBytes(path, {});
    std::filesystem::resize_file(path, kZerosSize);
    AddFolder(2);
    m_app.m_libraryCounter = 77;

    LimitHeapGrowth(kHeapForRecords);
    EXPECT_TRUE(m_app.LoadEmitterLibrary());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{});
    EXPECT_TRUE(m_app.m_emitterFolders.empty());
    EXPECT_TRUE(m_app.m_shapeFolders.empty());
    EXPECT_EQ(m_app.m_libraryCounter, 0u);
}

// A project's magic followed by zeros: empty notes, no shapes, no emitter types, and a layer
// array of none at offset 20 + 1 + 2 + 2, which a project may not have.
TEST_F(ProjectLoadMemoryTest, AProjectOfZerosAfterItsMagicIsRefusedAtItsFirstBadRecord)
{
    m_doc.AttachStage(&m_stage, nullptr);
    m_doc.DeleteContents();
    QTemporaryDir folder;
    const std::string path = folder.filePath("zeros.spf").toStdString();
    const std::vector<std::uint8_t> header = ProjectMagic();
    ASSERT_EQ(header.size(), 20u);
    PutBytes(path, header);
    std::filesystem::resize_file(path, header.size() + kZerosSize);
    CDocumentController controller(m_doc, nullptr, 4);

    LimitHeapGrowth(kHeapForRecords);
    EXPECT_FALSE(controller.Open(path));
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Failed to open document. The file is damaged at byte 25.\n"
                                                      "the project has no layer at offset 25"});
    EXPECT_EQ(m_stage.m_layers.size(), 1u);
}

// A count that 3 GiB could hold, followed by an element that fails: the file is refused at that
// element, without room made first for all the elements the count announces.
TEST_F(ProjectLoadMemoryTest, ACountIsNotBelievedAheadOfTheElementsThatBearItOut)
{
    m_doc.AttachStage(&m_stage, nullptr);
    m_doc.DeleteContents();
    m_stage.m_layers[0]->m_imageFiles = {"QQQQQQQ"};
    const std::vector<std::uint8_t> saved = m_doc.SaveToBytes();
    m_doc.DeleteContents();
    const std::vector<std::uint8_t> oneName{1, 0, 7, 'Q', 'Q', 'Q', 'Q', 'Q', 'Q', 'Q'};
    const auto namesAt = std::search(saved.begin(), saved.end(), oneName.begin(), oneName.end());
    ASSERT_NE(namesAt, saved.end());
    const std::size_t namesOffset = static_cast<std::size_t>(namesAt - saved.begin());

    // 2^30 emitter types after empty notes and no shapes, or 2^31 names: a count of 0xFFFF and a
    // DWORD, then a null element or a name of one NUL character.
    std::vector<std::uint8_t> typesFile = ProjectMagic();
    typesFile.insert(typesFile.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00});
    std::vector<std::uint8_t> namesFile(saved.begin(), namesAt);
    namesFile.insert(namesFile.end(), {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00});
    const std::string nameAt = std::to_string(namesOffset + 6);
    const struct
    {
        std::vector<std::uint8_t> start;
        std::string error;
    } cases[] = {
        {typesFile, "The file is damaged at byte 29.\nnull element in an object array at offset 29"},
        {namesFile, "The file is damaged at byte " + nameAt + ".\nbackground file name holds a NUL character at offset " +
                        nameAt},
    };
    QTemporaryDir folder;
    CDocumentController controller(m_doc, nullptr, 4);
    std::vector<std::string> messages;
    for (const auto& c : cases)
    {
        const std::string path = folder.filePath("counted.spf").toStdString();
        PutBytes(path, c.start);
        std::filesystem::resize_file(path, kZerosSize);
        LimitHeapGrowth(kHeapForRecords);
        EXPECT_FALSE(controller.Open(path)) << c.error;
        messages.push_back("Failed to open document. " + c.error);
        EXPECT_EQ(m_ui.Texts(), messages);
    }
}

// Little-endian bytes of a 32-bit value.
std::vector<std::uint8_t> Dword(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> Joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Notes of 0xB0000000 bytes, narrow or as 0x58000000 UTF-16 units, in a file of 3 GiB that
// holds them: refused at their length, before memory or time is spent on them.
TEST_F(ProjectLoadMemoryTest, NotesLongerThanAFileHoldsAreRefusedAtTheirLength)
{
    m_doc.AttachStage(&m_stage, nullptr);
    m_doc.DeleteContents();
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> prefix;
    } cases[] = {
        {"narrow", Joined({{0xFF, 0xFF, 0xFF}, Dword(0xB0000000)})},
        {"wide", Joined({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, Dword(0x58000000)})},
    };
    QTemporaryDir folder;
    CDocumentController controller(m_doc, nullptr, 4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.filePath("notes.spf").toStdString();
        PutBytes(path, Joined({ProjectMagic(), c.prefix}));
        std::filesystem::resize_file(path, kZerosSize);
        LimitHeapGrowth(kHeapForRecords);
        EXPECT_FALSE(controller.Open(path));
        ASSERT_FALSE(m_ui.Texts().empty());
        EXPECT_EQ(m_ui.Texts().back(), "Failed to open document. "
                                       "A record at byte 20 is longer than the file format allows.\n"
                                       "a string of 2952790016 bytes is longer than the 16 MiB that a file may hold "
                                       "at offset 20");
        EXPECT_EQ(m_stage.m_layers.size(), 1u);
    }
}

// A library of 3 GiB whose first shape folder's name claims 0xB0000000 bytes, and one whose
// first frame claims 16384 x 16384 pixels of 4 bytes: each refused at that record, before memory
// is taken for it.
TEST_F(ProjectLoadMemoryTest, ALibraryRecordLongerThanAFileHoldsIsRefusedAtItsLength)
{
    QTemporaryDir folder;
    m_app.m_libraryPath = folder.path().toStdString() + "/";
    m_app.m_libraryName = "Large";
    const std::string path = m_app.m_libraryPath + "Large.sel";
    auto classRecord = [](const std::string& name, std::uint8_t schema) {
        std::vector<std::uint8_t> bytes{0xFF, 0xFF, schema, 0, static_cast<std::uint8_t>(name.size()), 0};
        bytes.insert(bytes.end(), name.begin(), name.end());
        return bytes;
    };
    // The magic and one shape folder with its class record: 29 bytes.
    const std::vector<std::uint8_t> folderStart =
        Joined({{7, 'C', 'R', 'V', 'l', 'i', 'b', '1', 1, 0}, classRecord("CTextureGroup", 2)});
    // The folder "F" with one shape "S" of one frame "f": colour, 16384 x 16384, 32 bits a pixel,
    // 65536 bytes a line; the frame's fields end at byte 92.
    const std::vector<std::uint8_t> largeFrame =
        Joined({folderStart, {1, 'F', 1, 0}, classRecord("CMultiTexture", 1), {1, 'S', 1, 0},
                classRecord("CTexture", 2), {1, 'f'}, Dword(1), Dword(16384), Dword(16384), Dword(32), Dword(65536)});
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> start;
        std::string error;
    } cases[] = {
        {"folder name", Joined({folderStart, {0xFF, 0xFF, 0xFF}, Dword(0xB0000000)}),
         "A record at byte 29 is longer than the file format allows.\n"
         "a string of 2952790016 bytes is longer than the 16 MiB that a file may hold at offset 29"},
        {"frame", largeFrame,
         "A record at byte 92 is longer than the file format allows.\n"
         "a shape frame of 16384 x 16384 pixels and 65536 bytes per line is larger than 8192 x 8192 pixels of 4 "
         "bytes at offset 92"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PutBytes(path, c.start);
        std::filesystem::resize_file(path, kZerosSize);
        LimitHeapGrowth(kHeapForRecords);
        EXPECT_FALSE(m_app.LoadEmitterLibrary());
        ASSERT_FALSE(m_ui.Texts().empty());
        EXPECT_EQ(m_ui.Texts().back(), "Error reading library: Large. " + c.error);
    }
}
