// The layer's archive record: its exact bytes, the schemas it reads, the mouse emitter, the
// values it refuses and the checks of the background files after loading.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/files/StoredFileLookup.h"

namespace
{

// These are the settings of the record that LayerRecord writes. The defaults describe schema 12
// and match RecordedLayer, so a stored layer can be compared with them byte for byte.
struct LayerRecordFields
{
    std::uint16_t schema = 12;
    std::string folder;
    std::vector<std::string> files;
    // With the record's single stage emitter, 1 is the stored value that loads as a selection. 0,
    // 2, 99 and -7 all load as none.
    std::int32_t selectedEmitter = 1;
    std::int32_t typeIndex = 0;
    // These two flags write a key count of 0 in place of the track, to check that empty tracks are
    // refused.
    bool emptyOffsetTrack = false;
    bool emptyAngleTrack = false;
    // Frames of the offset keys. The first key writes the CKey class record and the rest refer to
    // kOffsetKeyClass.
    std::vector<std::int32_t> offsetKeyFrames = {0};
    std::int32_t imageStartFrame = 10;
};

// The seed a new emitter takes from the fixture's clock.
constexpr std::uint32_t kLayerSeed = 0x12345678;
// CLayer takes indices 1 and 2 and CEmitter takes 3 and 4, so CDataKey becomes 5. Its 17 keys then
// take 6 to 22, the deflector and its keys 23 to 26, and the blocker and its keys 27 to 30, which
// leaves 31 for CKey.
constexpr std::uint16_t kDataKeyClass = 5;
// After the layer, the emitter with its 17 keys, the deflector and the blocker with two keys
// each, the first offset key introduces CKey as class 31.
constexpr std::uint16_t kOffsetKeyClass = 31;

// A default stage emitter's record; its first track key introduces CDataKey as class 5.
void AppendEmitter(ArchiveBytes& w, std::int32_t typeIndex)
{
    w.NewClass("CEmitter", 19);  // class 3, object 4
    w.Float(1.0f).Float(0.5f);   // velocity, visibility
    w.Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f).Float(1.0f);
    w.Float(0.0f).Float(360.0f); // emission angle and range
    w.Int(0).Int(1000).Int(0);   // reserved 1 and 2, preload frames
    // The seed is written as an int. The record matches a new emitter only because SetUp ties
    // kLayerSeed to the fixture's clock.
    w.Int(static_cast<std::int32_t>(kLayerSeed));
    w.String("Spray");
    w.Int(EMITTER_SHAPE_POINT);
    w.Float(10.0f).Float(10.0f);
    w.Int(0).Int(1).Int(1);
    w.Int(128).Int(128).Int(128).Float(0.0f);
    w.Int(0);        // emission points
    w.Int(typeIndex);
    w.Word(0).Word(0); // position keys, line points
    // The first-key value of each of a default emitter's tracks, in the order they are stored.
    const float trackValues[CEmitter::kTrackCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                      0.5f, 0.0f, 0.0f, 360.0f, 1.0f, 0.0f, 10.0f, 10.0f};
    // Each track is a count of 1 followed by a key at frame 0. Only track 0 writes the CDataKey
    // class record, which fixes the number that later tracks refer to at kDataKeyClass.
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
    {
        w.Word(1);
        if (track == 0)
            w.NewClass("CDataKey", 1);
        else
            w.ClassRef(kDataKeyClass);
        w.Int(0).Float(trackValues[track]);
    }
    w.Int(0); // emission rows
}

// This is valid only after AppendEmitter has introduced CDataKey, because it writes a class
// reference rather than a class record.
void AppendDataTrack(ArchiveBytes& w, float value)
{
    w.Word(1).ClassRef(kDataKeyClass).Int(0).Float(value);
}

// A layer record with one emitter, one deflector, one blocker, one offset and one angle key and
// three transparent colours, written through a pointer.
std::vector<std::uint8_t> LayerRecord(const LayerRecordFields& fields = {})
{
    ArchiveBytes w;
    w.NewClass("CLayer", fields.schema); // class 1, object 2
    w.String("Sky");
    w.Word(1);
    AppendEmitter(w, fields.typeIndex);
    // The deflector (schema 4) and the blocker (schema 5) are each followed by two one-key data
    // tracks. Apart from their names, their fields are what default objects store, as
    // RecordHasTheFieldsInFileOrder confirms.
    w.Word(1).NewClass("CDeflector", 4);
    w.String("Wall").Float(1.0f).Float(1.0f).Float(0.0f).Int(0).Word(0).Word(0);
    AppendDataTrack(w, 1.0f);
    AppendDataTrack(w, 0.0f);
    w.Word(1).NewClass("CBlocker", 5);
    w.String("Rock").Int(0).Int(0).Int(255).Int(0).Int(255).Word(0).Word(0);
    AppendDataTrack(w, 1.0f);
    AppendDataTrack(w, 0.0f);
    // Each field appears only from the schema that added it: the offset track from 8, the angle
    // track from 9, the stencil flag from 10, the image start frame from 11 and hold-last-image
    // from 12. An older record is simply shorter.
    if (fields.schema >= 8)
    {
        if (fields.emptyOffsetTrack)
        {
            w.Word(0);
        }
        else
        {
            w.Word(static_cast<std::uint16_t>(fields.offsetKeyFrames.size()));
            for (std::size_t i = 0; i < fields.offsetKeyFrames.size(); ++i)
            {
                if (i == 0)
                    w.NewClass("CKey", 2);
                else
                    w.ClassRef(kOffsetKeyClass);
                w.Int(fields.offsetKeyFrames[i]).Float(5.0f).Float(6.0f);
                // The handles are at the key, and the curved and linear flags are both 1.
                w.Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Int(1).Int(1);
            }
        }
    }
    if (fields.schema >= 9)
    {
        if (fields.emptyAngleTrack)
            w.Word(0);
        else
            AppendDataTrack(w, 45.0f);
    }
    w.String(fields.folder);
    w.Int(1).Int(0); // colour keys on, image alpha not used
    // There are three colour keys, each an enabled int followed by three colour bytes and a
    // tolerance byte. The first is (200, 10, 20) with tolerance 6, the second is disabled and all
    // zero, and the third is 128 in each component with tolerance 255.
    w.Int(1).Byte(200).Byte(10).Byte(20).Byte(6);
    w.Int(0).Byte(0).Byte(0).Byte(0).Byte(0);
    w.Int(1).Byte(128).Byte(128).Byte(128).Byte(255);
    w.Word(static_cast<std::uint16_t>(fields.files.size()));
    for (const auto& name : fields.files)
        w.String(name);
    w.Int(fields.selectedEmitter);
    if (fields.schema >= 10)
        w.Int(1); // stencil
    if (fields.schema >= 11)
        w.Int(fields.imageStartFrame);
    if (fields.schema >= 12)
        w.Int(0); // hold last image
    return w.Get();
}

class LayerArchiveTest : public EmitterFixture
{
protected:
    // The static_assert ties kLayerSeed to the clock that the emitter's seed comes from. The
    // pushed emitter type gives the default type index 0 something to resolve to.
    void SetUp() override
    {
        static_assert(kLayerSeed == kClockMs);
        EmitterFixture::SetUp();
        m_app.m_projectEmitterTypes.push_back(std::make_unique<CEmitterType>());
    }

    // Selects the first emitter of the first library folder, adding a folder when none exists.
    // Once this is set, a new CLayer starts with a "Mouse Emitter" in slot 0, as the mouse emitter
    // tests check.
    void SelectLibraryEmitter()
    {
        if (m_app.m_emitterFolders.empty())
            AddFolder(1);
        m_app.m_selectedLibraryFolder = 0;
        m_app.m_selectedLibraryEmitter = 0;
    }

    // The layer whose record LayerRecord() builds, with the stage emitter selected.
    static std::unique_ptr<CLayer> RecordedLayer()
    {
        auto layer = std::make_unique<CLayer>();
        layer->m_name = "Sky";
        auto emitter = std::make_unique<CEmitter>();
        emitter->m_name = "Spray";
        layer->m_emitters.push_back(std::move(emitter));
        // Size minus 1 points at Spray whether or not a mouse emitter comes before it.
        layer->m_selectedEmitter = static_cast<int>(layer->m_emitters.size()) - 1;
        auto deflector = std::make_unique<CDeflector>();
        deflector->m_name = "Wall";
        layer->m_deflectors.push_back(std::move(deflector));
        auto blocker = std::make_unique<CBlocker>();
        blocker->m_name = "Rock";
        layer->m_blockers.push_back(std::move(blocker));
        layer->m_offsetKeys[0]->m_x = 5.0f;
        layer->m_offsetKeys[0]->m_y = 6.0f;
        layer->m_angleKeys[0]->m_value = 45.0f;
        layer->m_colorKeysOn = 1;
        // The colour arrays are indexed by component first and key second, so {200, 0, 128} holds
        // the first component of each of the three keys.
        layer->m_colorKeyEnabled = {1, 0, 1};
        layer->m_colorKeyColor = {{{200, 0, 128}, {10, 0, 128}, {20, 0, 128}}};
        layer->m_colorKeyTolerance = {6, 0, 255};
        layer->m_useAsStencil = 1;
        layer->m_imageStartFrame = 10;
        layer->m_holdLastImage = 0;
        return layer;
    }

    std::vector<std::string> EmitterNames(const CLayer& layer) const
    {
        std::vector<std::string> names;
        for (const auto& emitter : layer.m_emitters)
            names.push_back(emitter->m_name);
        return names;
    }
};

// The stored bytes are compared whole, so a field that storing adds, drops or reorders shows up
// here.
TEST_F(LayerArchiveTest, RecordHasTheFieldsInFileOrder)
{
    const auto layer = RecordedLayer();
    EXPECT_EQ(StoreObject(*layer), LayerRecord());
}

// With a mouse emitter in slot 0, storing writes only the stage emitter and the selection as if
// the mouse emitter were absent, giving the same bytes. Afterwards the layer has its mouse emitter
// again.
TEST_F(LayerArchiveTest, MouseEmitterIsLeftOutOfTheRecord)
{
    SelectLibraryEmitter();
    const auto layer = RecordedLayer();
    ASSERT_EQ(layer->m_emitters.size(), 2u);
    EXPECT_EQ(StoreObject(*layer), LayerRecord());
    EXPECT_EQ(layer->m_emitters[0]->m_name, "Mouse Emitter"); // back in place after storing
}

// Loading into a layer that starts with a mouse emitter keeps that emitter at index 0 with births
// off. The selection lands on Spray at index 1.
TEST_F(LayerArchiveTest, LoadingKeepsTheLayersOwnMouseEmitterFirst)
{
    SelectLibraryEmitter();
    const auto layer = LoadObject<CLayer>(LayerRecord());
    EXPECT_EQ(EmitterNames(*layer), (std::vector<std::string>{"Mouse Emitter", "Spray"}));
    EXPECT_EQ(layer->m_selectedEmitter, 1);
    EXPECT_EQ(layer->m_emitters[0]->m_birthsOff, 1);
}

// The same bytes load into both layouts. B sits at index 1 without a mouse emitter and at index 2
// with one, and the selection follows B either way.
TEST_F(LayerArchiveTest, LayerWithoutMouseEmitterKeepsItsFirstEmitterThroughStoreAndLoad)
{
    CLayer layer;
    for (const char* name : {"A", "B"})
    {
        layer.m_emitters.push_back(std::make_unique<CEmitter>());
        layer.m_emitters.back()->m_name = name;
    }
    layer.m_selectedEmitter = 1;
    const auto bytes = StoreObject(layer);

    const auto plain = LoadObject<CLayer>(bytes);
    EXPECT_EQ(EmitterNames(*plain), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(plain->m_emitters[plain->m_selectedEmitter]->m_name, "B");

    SelectLibraryEmitter();
    const auto withMouse = LoadObject<CLayer>(bytes);
    EXPECT_EQ(EmitterNames(*withMouse), (std::vector<std::string>{"Mouse Emitter", "A", "B"}));
    EXPECT_EQ(withMouse->m_emitters[withMouse->m_selectedEmitter]->m_name, "B");
}

// Out-of-range stored selections load as no selection (-1) instead of failing the load.
TEST_F(LayerArchiveTest, SelectedEmitterOutsideTheStageEmittersIsDropped)
{
    for (const std::int32_t stored : {0, 2, 99, -7})
    {
        LayerRecordFields fields;
        fields.selectedEmitter = stored;
        EXPECT_EQ(LoadObject<CLayer>(LayerRecord(fields))->m_selectedEmitter, -1) << stored;
    }
}

// The load test runs once for each schema listed in INSTANTIATE_TEST_SUITE_P.
class LayerSchemaTest : public LayerArchiveTest, public ::testing::WithParamInterface<std::uint16_t>
{
};

TEST_P(LayerSchemaTest, ReadsTheFieldsOfTheSchemaAndKeepsDefaultsForTheRest)
{
    const std::uint16_t schema = GetParam();
    LayerRecordFields fields;
    fields.schema = schema;
    const auto layer = LoadObject<CLayer>(LayerRecord(fields));

    EXPECT_EQ(layer->m_name, "Sky");
    EXPECT_EQ(EmitterNames(*layer), (std::vector<std::string>{"Spray"}));
    EXPECT_EQ(layer->m_selectedEmitter, 0);
    ASSERT_EQ(layer->m_deflectors.size(), 1u);
    EXPECT_EQ(layer->m_deflectors[0]->m_name, "Wall");
    ASSERT_EQ(layer->m_blockers.size(), 1u);
    EXPECT_EQ(layer->m_blockers[0]->m_name, "Rock");
    EXPECT_EQ(layer->m_emitters[0]->m_layer, layer.get());
    EXPECT_EQ(layer->m_deflectors[0]->m_layer, layer.get());
    EXPECT_EQ(layer->m_blockers[0]->m_layer, layer.get());

    // Schemas without the tracks get the default keys, so the tracks are never empty.
    ASSERT_EQ(layer->m_offsetKeys.size(), 1u);
    EXPECT_EQ(layer->m_offsetKeys[0]->m_x, schema >= 8 ? 5.0f : 0.0f);
    EXPECT_EQ(layer->m_offsetKeys[0]->m_curved, 1);
    ASSERT_EQ(layer->m_angleKeys.size(), 1u);
    EXPECT_EQ(layer->m_angleKeys[0]->m_value, schema >= 9 ? 45.0f : 0.0f);

    EXPECT_EQ(layer->m_colorKeysOn, 1);
    EXPECT_EQ(layer->m_colorKeyEnabled, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(layer->m_colorKeyColor[1][0], 10);
    EXPECT_EQ(layer->m_colorKeyTolerance[2], 255);
    // The first colour's range follows from 200 with tolerance 6, giving 197 to 203. The third
    // key's 128 with tolerance 255 gives a lower bound of 1.
    EXPECT_EQ(layer->m_colorKeyMin[0][0], 197); // ranges computed on loading
    EXPECT_EQ(layer->m_colorKeyMax[0][0], 203);
    EXPECT_EQ(layer->m_colorKeyMin[2][2], 1);

    // Fields missing from older schemas keep the constructor's values: no stencil, start frame 0
    // and hold-last-image 1.
    EXPECT_EQ(layer->m_useAsStencil, schema >= 10 ? 1 : 0);
    EXPECT_EQ(layer->m_imageStartFrame, schema >= 11 ? 10 : 0);
    EXPECT_EQ(layer->m_holdLastImage, schema >= 12 ? 0 : 1);
    // No files are named, so there are no images and no background.
    EXPECT_EQ(layer->m_imageCount, 0);
    EXPECT_EQ(layer->m_showBackground, 0);
}

// Schema 7 is the oldest read. 6 and 13 are refused in the next test.
INSTANTIATE_TEST_SUITE_P(Schemas, LayerSchemaTest, ::testing::Values(7, 8, 9, 10, 11, 12));

// Schemas 6 and 13 fail with BadSchema. An empty offset track in a schema-12 record, or an empty
// angle track in a schema-9 record, fails with BadValue, so a loaded layer's tracks always hold a
// key.
TEST_F(LayerArchiveTest, RefusesUnknownSchemasAndEmptyTracks)
{
    for (const std::uint16_t schema : {6, 13})
    {
        LayerRecordFields fields;
        fields.schema = schema;
        EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadSchema) << schema;
    }
    LayerRecordFields noOffsetKeys;
    noOffsetKeys.emptyOffsetTrack = true;
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(noOffsetKeys)), CArchiveError::Kind::BadValue);
    LayerRecordFields noAngleKeys;
    noAngleKeys.schema = 9;
    noAngleKeys.emptyAngleTrack = true;
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(noAngleKeys)), CArchiveError::Kind::BadValue);
}

// Offset key frames must rise strictly, as keyed point frames must: a repeat or a fall fails with
// BadValue.
TEST_F(LayerArchiveTest, OffsetKeysOutOfFrameOrderAreRefused)
{
    LayerRecordFields fields;
    fields.offsetKeyFrames = {0, 10, 10};
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadValue);
    fields.offsetKeyFrames = {0, 10, 5};
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadValue);
    fields.offsetKeyFrames = {0, 5, 10};
    EXPECT_EQ(LoadObject<CLayer>(LayerRecord(fields))->m_offsetKeys.size(), 3u);
}

// The loaded start frame is clamped to 0..9999. -5 and INT32_MIN become 0 and 20000 becomes 9999,
// while 9999 and 37 load unchanged.
TEST_F(LayerArchiveTest, BackgroundStartFrameIsHeldWithinTheDialogsRange)
{
    for (const auto& [stored, loaded] : {std::pair{-5, 0}, std::pair{INT32_MIN, 0}, std::pair{20000, 9999},
                                         std::pair{9999, 9999}, std::pair{37, 37}})
    {
        LayerRecordFields fields;
        fields.imageStartFrame = stored;
        EXPECT_EQ(LoadObject<CLayer>(LayerRecord(fields))->m_imageStartFrame, loaded) << stored;
    }
}

// With a mouse emitter present, the stage emitter sits at index 1. Its type index 1 resolves to
// the second project type, and 2, past the two types, is refused with BadValue.
TEST_F(LayerArchiveTest, LoadedEmittersTakeTheProjectsEmitterType)
{
    SelectLibraryEmitter(); // new emitters start with the library's type
    m_app.m_projectEmitterTypes.push_back(std::make_unique<CEmitterType>());
    LayerRecordFields fields;
    fields.typeIndex = 1;
    const auto layer = LoadObject<CLayer>(LayerRecord(fields));
    EXPECT_EQ(layer->m_emitters[1]->m_emitterType, m_app.m_projectEmitterTypes[1].get());

    fields.typeIndex = 2;
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadValue);
}

// A layer record naming one background file in a folder of its own.
class LayerBackgroundLoadTest : public LayerArchiveTest
{
protected:
    // Each test gets a fresh temporary directory with an empty pictures folder inside it.
    void SetUp() override
    {
        LayerArchiveTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toStdString() + "/pictures";
        std::filesystem::create_directory(m_folder);
    }

    // The content is not image data, yet PresentFileShowsTheBackgroundWithoutAsking loads such a
    // file as one image.
    static void WriteFile(const std::string& path, const std::string& content = "picture")
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    std::unique_ptr<CLayer> LoadWithFile(const std::string& storedFolder, const std::string& name)
    {
        LayerRecordFields fields;
        fields.folder = storedFolder;
        fields.files = {name};
        return LoadObject<CLayer>(LayerRecord(fields));
    }

    QTemporaryDir m_dir;
    std::string m_folder;
    // m_ui is declared before m_uiScope, so the scope is built after the interface it is given and
    // destroyed before it.
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
};

// When the named file is present, the layer has one image, shows it, keeps its colour keys and
// shows no message. The project stays unmodified.
TEST_F(LayerBackgroundLoadTest, PresentFileShowsTheBackgroundWithoutAsking)
{
    WriteFile(m_folder + "/bg.png");
    const auto layer = LoadWithFile(m_folder, "bg.png");
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_EQ(layer->m_showBackground, 1);
    EXPECT_EQ(layer->m_colorKeysOn, 1);
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 0);
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(LayerBackgroundLoadTest, NamesWithANulCharacterAreRefused)
{
    // Cut at the NUL, either name would reach a file that is there.
    WriteFile(m_folder + "/bg.png");
    const std::string nul(1, '\0');
    LayerRecordFields fields;
    fields.folder = m_folder + nul + "/elsewhere";
    fields.files = {"bg.png"};
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadValue);
    fields.folder = m_folder;
    fields.files = {"bg.png" + nul + ".bmp"};
    EXPECT_EQ(LoadErrorKind<CLayer>(LayerRecord(fields)), CArchiveError::Kind::BadValue);
}

// A folder stored with a backslash separator loads with a slash, and the file is then found in it.
TEST_F(LayerBackgroundLoadTest, StoredBackslashesBecomeSlashes)
{
    WriteFile(m_folder + "/bg.png");
    const std::string stored = m_dir.path().toStdString() + "\\pictures";
    const auto layer = LoadWithFile(stored, "bg.png");
    EXPECT_EQ(layer->m_imageFolder, m_folder);
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_TRUE(m_ui.Shown().empty());
}

// The file name is matched regardless of case. BackgroundFilePath returns the name as spelt on
// disk.
TEST_F(LayerBackgroundLoadTest, FileInAnotherCaseIsFoundWithoutAsking)
{
    WriteFile(m_folder + "/Backdrop.PNG");
    const auto layer = LoadWithFile(m_folder, "backdrop.png");
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_EQ(layer->BackgroundFilePath(0), m_folder + "/Backdrop.PNG");
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 0);
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(LayerBackgroundLoadTest, WindowsFolderIsFoundBesideTheProjectFileWithoutAsking)
{
    WriteFile(m_folder + "/BG.png");
    const CDocumentReadScope reading(m_dir.path().toStdString() + "/fire.spf");
    const auto layer = LoadWithFile("C:\\Effects\\Fire\\Pictures", "bg.png");
    EXPECT_EQ(layer->m_imageFolder, m_folder);
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_EQ(layer->BackgroundFilePath(0), m_folder + "/BG.png");
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 1) << "the stored folder changed";
    EXPECT_TRUE(m_ui.Shown().empty());
}

// A folder spelt in another case resolves to the spelling on disk.
TEST_F(LayerBackgroundLoadTest, FolderInAnotherCaseIsFoundWithoutAsking)
{
    WriteFile(m_folder + "/bg.png");
    const auto layer = LoadWithFile(m_dir.path().toStdString() + "/PICTURES", "bg.png");
    EXPECT_EQ(layer->m_imageFolder, m_folder);
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_TRUE(m_ui.Shown().empty());
}

// Answering No to the question clears the file list and folder, turns colour keys and the
// background off and marks the project modified. The second message reports the removal.
TEST_F(LayerBackgroundLoadTest, DecliningToSearchRemovesTheFilesAndMarksTheProjectModified)
{
    m_ui.QueueAnswer(Answer::No);
    const auto layer = LoadWithFile(m_folder, "gone.png");
    EXPECT_EQ(m_ui.Texts(),
              (std::vector<std::string>{"The file:  " + m_folder + "/gone.png  \nwas not found.  Do you want to find it?",
                                        "The images for layer: Sky have been removed."}));
    EXPECT_TRUE(layer->m_imageFiles.empty());
    EXPECT_TRUE(layer->m_imageFolder.empty());
    EXPECT_EQ(layer->m_imageCount, 0);
    EXPECT_EQ(layer->m_colorKeysOn, 0);
    EXPECT_EQ(layer->m_showBackground, 0);
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 1);
}

// Answering Yes and picking the file in another folder opens the dialog for loading, with the
// missing name as its start, its extension as the default and a filter for that one name. The
// layer's folder moves to where the file was picked, and the name stays the same.
TEST_F(LayerBackgroundLoadTest, FileFoundElsewhereMovesTheFolder)
{
    const std::string moved = m_dir.path().toStdString() + "/moved";
    std::filesystem::create_directory(moved);
    WriteFile(moved + "/gone.png");
    m_ui.QueueAnswer(Answer::Yes);
    m_ui.QueueFile(moved + "/gone.png");
    const auto layer = LoadWithFile(m_folder, "gone.png");

    ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
    const CFileDialogOptions& options = m_ui.FileDialogs()[0].options;
    EXPECT_FALSE(m_ui.FileDialogs()[0].save);
    EXPECT_EQ(options.initialPath, "gone.png");
    EXPECT_EQ(options.defaultExtension, "png");
    EXPECT_EQ(options.filter, "gone.png|gone.png||");
    EXPECT_EQ(layer->m_imageFolder, moved);
    EXPECT_EQ(layer->m_imageFiles, (std::vector<std::string>{"gone.png"}));
    EXPECT_EQ(layer->m_imageCount, 1);
    EXPECT_EQ(layer->m_showBackground, 1);
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 1);
    EXPECT_EQ(m_ui.Texts().size(), 1u); // the question only
}

TEST_F(LayerBackgroundLoadTest, CancelledOrUselessChoiceRemovesTheFiles)
{
    const std::string other = m_dir.path().toStdString() + "/other";
    std::filesystem::create_directory(other);
    WriteFile(other + "/different.png");
    // An empty optional is a cancelled dialog, and different.png is a file with another name; both
    // remove the images. The modified flag is reset each pass, so each pass must set it again.
    for (const std::optional<std::string>& choice : {std::optional<std::string>(), std::optional(other + "/different.png")})
    {
        m_app.m_modifiedWhileLoading = 0;
        m_ui.QueueAnswer(Answer::Yes);
        m_ui.QueueFile(choice);
        const auto layer = LoadWithFile(m_folder, "gone.png");
        EXPECT_EQ(layer->m_imageCount, 0);
        EXPECT_TRUE(layer->m_imageFiles.empty());
        EXPECT_EQ(m_ui.Texts().back(), "The images for layer: Sky have been removed.");
        EXPECT_EQ(m_app.m_modifiedWhileLoading, 1);
    }
    // Both queued answers and both queued files were consumed.
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

// While the scope lasts, a missing file goes to the resolver with the full path and the bare name,
// and the user is not asked. When the resolver returns nothing, only the removal notice is shown.
TEST_F(LayerBackgroundLoadTest, InstalledResolverIsAskedInPlaceOfTheUser)
{
    struct CRecordingResolver : CBackgroundFileResolver
    {
        std::optional<std::string> FindMissingFile(const std::string& missingPath, const std::string& fileName) override
        {
            asked.push_back(missingPath + " " + fileName);
            return std::nullopt;
        }
        std::vector<std::string> asked;
    } resolver;
    {
        CBackgroundFileResolverScope scope(resolver);
        const auto layer = LoadWithFile(m_folder, "gone.png");
        EXPECT_EQ(layer->m_imageCount, 0);
    }
    EXPECT_EQ(resolver.asked, (std::vector<std::string>{m_folder + "/gone.png gone.png"}));
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"The images for layer: Sky have been removed."}));
}

// A file ending in .AVI whose contents are not a movie produces one error message and leaves no
// reader, no images and no background.
TEST_F(LayerBackgroundLoadTest, MovieThatCannotBeOpenedLeavesNoBackground)
{
    WriteFile(m_folder + "/clip.AVI", "not a movie");
    const auto layer = LoadWithFile(m_folder, "clip.AVI");
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"Error initializing AVI."}));
    EXPECT_EQ(layer->m_aviReader, nullptr);
    EXPECT_EQ(layer->m_imageCount, 0);
    EXPECT_EQ(layer->m_showBackground, 0);
}

} // namespace
