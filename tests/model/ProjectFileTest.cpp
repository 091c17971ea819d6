// The project document: a new project, the exact bytes of the project file, round trips,
// version 9, files that must be refused without touching the open project, settings read at
// the editors' limits, stage emitters and their own types, and reloads that keep the undo
// history.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/keys/AlphaPoint.h"
#include "model/layers/Blocker.h"
#include "model/keys/ColorPoint.h"
#include "model/project/GlintmoteDoc.h"
#include "model/library/LibrarySnapshot.h"
#include "model/drawing/MultiTexture.h"
#include "model/keys/PropertyIds.h"
#include "model/project/StageContent.h"
#include "model/project/StageDeletion.h"
#include "model/project/UndoController.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoViews.h"
#include "model/emitters/ParticleDrawing.h"
#include "model/drawing/ParticleQuad.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

#include <sys/stat.h>

namespace
{

// The values of a project file with one empty layer; the defaults are those of a new project
// under the fixture's settings.
struct ProjectFileFields
{
    // ProjectFile writes the trailing motion-blur preview field only for this exact magic.
    std::string magic = "Sparvane Project 10";
    // Written as a 16-bit word; zero is used to build a file that must be refused.
    std::int32_t layerCount = 1;
    CRgbColor bgColor{10, 20, 30};
    std::int32_t outputStart = 0;
    std::int32_t outputEnd = 119;
    std::int32_t frameRate = 25;
    float alphaShrink = 1.0f;
    std::int32_t stageWidth = 640;
    std::int32_t stageHeight = 480;
    std::int32_t motionBlurFrames = 4;
    float blurAmount = 1.0f;
    float blurIntensity = 1.0f;
    std::int32_t motionBlurPreview = 0;
};

// Writes a project file field by field: magic, notes " ", empty shape and type arrays, the layers,
// then the project settings. Each layer declares its classes the first time and names them
// afterwards by class reference, so later layers carry references 1, 3 and 5 instead of new class
// records.
std::vector<std::uint8_t> ProjectFile(const ProjectFileFields& fields = {})
{
    ArchiveBytes w;
    w.String(fields.magic);
    // The notes of a new project are " ".
    w.String(" ");
    w.Word(0).Word(0); // project shapes, project emitter types
    // The layer count is a 16-bit word, hence the cast.
    w.Word(static_cast<std::uint16_t>(fields.layerCount));
    for (std::int32_t i = 0; i < fields.layerCount; ++i)
    {
        if (i == 0)
            w.NewClass("CLayer", 12); // class 1
        else
            w.ClassRef(1);
        w.String("Layer 0");
        w.Word(0).Word(0).Word(0); // emitters, deflectors, blockers
        w.Word(1);
        if (i == 0)
            w.NewClass("CKey", 2);
        else
            w.ClassRef(3);
        w.Int(0).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Int(1).Int(1);
        w.Word(1);
        if (i == 0)
            w.NewClass("CDataKey", 1);
        else
            w.ClassRef(5);
        w.Int(0).Float(0.0f);
        w.String("");      // image folder
        w.Int(0).Int(0);   // colour keys on, image alpha
        for (int key = 0; key < 3; ++key)
            w.Int(0).Byte(0).Byte(0).Byte(0).Byte(0);
        w.Word(0);         // image files
        w.Int(-1);         // selected emitter
        w.Int(0).Int(0).Int(1); // stencil, start frame, hold last image
    }
    // The project settings follow the last layer.
    w.Int(fields.bgColor.red).Int(fields.bgColor.green).Int(fields.bgColor.blue);
    w.Int(fields.outputStart).Int(fields.outputEnd);
    w.Int(fields.frameRate);
    w.Float(fields.alphaShrink);
    w.Int(fields.stageWidth).Int(fields.stageHeight);
    // The int after the frame count is left at zero in every file built here.
    w.Int(fields.motionBlurFrames).Int(0);
    w.Float(fields.blurAmount).Float(fields.blurIntensity);
    // A version 9 file ends here, without the preview flag.
    if (fields.magic == "Sparvane Project 10")
        w.Int(fields.motionBlurPreview);
    return w.Get();
}

// Takes the quads of a drawing without OpenGL, where there are none.
class CNoQuadSink : public CParticleQuadSink
{
public:
    // Failing here shows that drawing produced a quad although no texture could be loaded.
    void Add(const CParticleQuad&) override { ADD_FAILURE() << "a quad without a texture"; }
    void Finish() override {}
};

// Counts the document's notifications, so tests can check how often it cleared, filled the library
// tree and loaded.
class RecordingViews : public CProjectViews
{
public:
    void ProjectCleared() override { ++m_cleared; }
    void FillLibraryTree() override { ++m_libraryTreeFills; }
    void ProjectLoaded() override { ++m_loaded; }

    int m_cleared = 0;
    int m_libraryTreeFills = 0;
    int m_loaded = 0;
};

class ProjectFileTest : public EmitterFixture
{
protected:
    // The settings are set before DeleteContents because a new project takes its defaults from
    // them; this clearing is the first notification that RecordingViews counts.
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_defaultFrameRate = 25;
        m_app.m_defaultBgColor = {10, 20, 30};
        m_app.m_defaultStageWidth = 640;
        m_app.m_defaultStageHeight = 480;
        m_doc.AttachStage(&m_stage, &m_views);
        m_doc.DeleteContents();
    }

    // Selecting a library emitter makes a cleared or loaded project put a mouse emitter first in
    // each layer.
    void SelectLibraryEmitter()
    {
        AddFolder(1);
        m_app.m_selectedLibraryFolder = 0;
        m_app.m_selectedLibraryEmitter = 0;
    }

    // The returned reference stays valid as more types are added, since the vector moves only the
    // unique_ptr and not the type.
    CEmitterType& AddProjectType(const std::string& name, CMultiTexture* shape)
    {
        auto type = std::make_unique<CEmitterType>();
        type->m_name = name;
        type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        CEmParticleType& particles = *type->m_particleTypes.back();
        particles.m_shape = shape;
        particles.m_colorPoints.push_back(std::make_unique<CColorPoint>(200, 100, 50));
        particles.m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        m_app.m_projectEmitterTypes.push_back(std::move(type));
        return *m_app.m_projectEmitterTypes.back();
    }

    // Compares by address, so a type equal in content but not held in the project list does not
    // count.
    bool IsProjectType(const CEmitterType* type) const
    {
        return std::any_of(m_app.m_projectEmitterTypes.begin(), m_app.m_projectEmitterTypes.end(),
                           [type](const auto& candidate) { return candidate.get() == type; });
    }

    // The emitter starts at (5, -7); a loaded emitter with a position key instead stands on that
    // key. Births on marks it as a stage emitter, unlike a mouse emitter.
    CEmitter& AddEmitter(CLayer& layer, CEmitterType& type, const std::string& name)
    {
        auto emitter = std::make_unique<CEmitter>(5.0f, -7.0f);
        emitter->m_name = name;
        emitter->m_emitterType = &type;
        emitter->m_birthsOff = 0;
        emitter->m_layer = &layer;
        layer.m_emitters.push_back(std::move(emitter));
        return *layer.m_emitters.back();
    }

    // A project of two layers with a shape, three emitters each with its own type (two of them
    // showing the shape), a deflector, a blocker, keys on every kind of object and non-default
    // project values.
    void BuildRichProject()
    {
        // One shape of a single 2x1 frame at 8 bits per pixel.
        auto shape = std::make_unique<CMultiTexture>();
        shape->m_name = "Dot";
        auto frame = std::make_unique<CTexture>();
        frame->m_width = 2;
        frame->m_height = 1;
        frame->m_bitsPerPixel = 8;
        frame->m_bytesPerLine = 2;
        frame->m_pixels = {0x40, 0xFF};
        shape->m_frames.push_back(std::move(frame));
        m_app.m_projectShapes.push_back(std::move(shape));
        // Sparks and Stars show the shape, Smoke shows none.
        CEmitterType& sparks = AddProjectType("Sparks", m_app.m_projectShapes[0].get());
        CEmitterType& smoke = AddProjectType("Smoke", nullptr);
        CEmitterType& stars = AddProjectType("Stars", m_app.m_projectShapes[0].get());

        CLayer& ground = *m_stage.m_layers[0];
        CEmitter& first = AddEmitter(ground, sparks, "Fountain");
        first.SetPositionKey(10, 40.0f, 50.0f);
        first.SetTrackKey(20, PROP_SIZE, 2.5f);
        AddEmitter(ground, smoke, "Chimney");
        ground.SetOffsetKey(12, 3.0f, 4.0f);
        ground.SetAngleKey(30, 15.0f);

        auto sky = std::make_unique<CLayer>();
        sky->m_name = "Sky";
        AddEmitter(*sky, stars, "Stars");
        auto deflector = std::make_unique<CDeflector>();
        deflector->m_name = "Wall";
        deflector->SetTrackKey(8, PROP_DEFLECTOR_ANGLE, 30.0f);
        sky->m_deflectors.push_back(std::move(deflector));
        auto blocker = std::make_unique<CBlocker>();
        blocker->m_name = "Rock";
        for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {0.0f, 12.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
        blocker->SetTrackKey(6, PROP_BLOCKER_ACTIVE, 0.0f);
        sky->m_blockers.push_back(std::move(blocker));
        m_stage.m_layers.push_back(std::move(sky));

        // Every value differs from a new project's, so a round trip that dropped one would change
        // the saved bytes.
        m_doc.m_notes = "Two layers";
        m_app.m_bgColor = {1, 2, 3};
        m_app.m_outputStartFrame = 5;
        m_app.m_outputEndFrame = 75;
        m_app.m_frameRate = 24;
        m_app.m_alphaShrink = 0.85f;
        m_app.m_blurAmount = 0.5f;
        m_app.m_blurIntensity = 1.5f;
        m_stage.m_stageWidth = 720;
        m_stage.m_stageHeight = 486;
        // Eight frames with blur and preview on give a motion-blur step of 1/8 after loading.
        m_stage.m_motionBlurFrames = 8;
        m_stage.m_motionBlur = 1;
        m_stage.m_motionBlurPreview = 1;
    }

    // The project as it stands, with pointers that a refused load must keep.
    struct OpenProject
    {
        // Bytes and object addresses together catch a load that replaced the project with an equal
        // copy.
        std::vector<std::uint8_t> bytes;
        const CLayer* firstLayer;
        const CEmitterType* firstType;
    };
    OpenProject Snapshot()
    {
        // The type pointer is null when the project has no emitter types.
        return {m_doc.SaveToBytes(), m_stage.m_layers.front().get(),
                m_app.m_projectEmitterTypes.empty() ? nullptr : m_app.m_projectEmitterTypes.front().get()};
    }
    void ExpectUnchanged(const OpenProject& before, const std::string& what)
    {
        EXPECT_EQ(m_doc.SaveToBytes(), before.bytes) << what;
        EXPECT_EQ(m_stage.m_layers.front().get(), before.firstLayer) << what;
        EXPECT_EQ(m_app.m_projectEmitterTypes.empty() ? nullptr : m_app.m_projectEmitterTypes.front().get(),
                  before.firstType)
            << what;
    }

    // Loads bytes that must be refused; the archive error's kind, or nothing for a refused
    // magic.
    std::optional<CArchiveError::Kind> RefusedLoad(const std::vector<std::uint8_t>& bytes)
    {
        // A load that returns Refused gives nullopt, as does any other result after failing the
        // expectation; a thrown archive error gives its kind.
        try
        {
            EXPECT_EQ(m_doc.LoadFromBytes(bytes), CControlledDocument::LoadResult::Refused);
            return std::nullopt;
        }
        catch (const CArchiveError& error)
        {
            return error.kind();
        }
    }

    CScriptedUserInterface m_ui;
    // The scope makes m_ui the current interface; it is declared after m_ui so that m_ui exists
    // first, and every message shown lands in m_ui.Texts().
    CCurrentUiScope m_uiScope{m_ui};
    CStageContent m_stage;
    RecordingViews m_views;
    // The document works on the application state of the base fixture.
    CGlintmoteDoc m_doc{m_app};
};

} // namespace

TEST_F(ProjectFileTest, NewProjectHasOneLayerAndTheDefaultsOfTheSettings)
{
    BuildRichProject();
    // State that clearing must reset: a frame, a selected layer and emitter, graph keys inside a
    // layer and one undo entry.
    m_app.m_currentFrame = 40;
    m_stage.m_currentLayer = 1;
    m_stage.m_selEmitter = 1;
    m_app.m_graphKeys = &m_stage.m_layers[0]->m_angleKeys;
    m_app.m_undoHistory.PushLayer(*m_stage.m_layers[0], UNDO_LAYER_BEFORE, 0, 0);

    // m_keepUndo is 0, so the undo entry must go.
    m_doc.DeleteContents();

    ASSERT_EQ(m_stage.m_layers.size(), 1u);
    EXPECT_EQ(m_stage.m_layers[0]->m_name, "Layer 0");
    EXPECT_TRUE(m_stage.m_layers[0]->m_emitters.empty());
    EXPECT_TRUE(m_app.m_projectShapes.empty());
    EXPECT_TRUE(m_app.m_projectEmitterTypes.empty());
    EXPECT_EQ(m_doc.m_notes, " ");
    EXPECT_EQ(m_app.m_frameRate, 25);
    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{10, 20, 30}));
    // The preview colour follows the default background colour.
    EXPECT_EQ(m_app.m_previewColor, (CRgbColor{10, 20, 30}));
    EXPECT_EQ(m_stage.m_stageWidth, 640);
    EXPECT_EQ(m_stage.m_stageHeight, 480);
    EXPECT_EQ(m_stage.m_motionBlur, 0);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 4);
    EXPECT_EQ(m_app.m_alphaShrink, 1.0f);
    EXPECT_EQ(m_app.m_blurAmount, 1.0f);
    EXPECT_EQ(m_app.m_blurIntensity, 1.0f);
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_EQ(m_stage.m_selEmitter, -1);
    EXPECT_EQ(m_app.m_currentFrame, 0);
    // The graph keys pointed into a layer that clearing removed.
    EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys));
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 0);
    // Clearing keeps the output range and the motion-blur preview flag.
    EXPECT_EQ(m_app.m_outputStartFrame, 5);
    EXPECT_EQ(m_app.m_outputEndFrame, 75);
    EXPECT_EQ(m_stage.m_motionBlurPreview, 1);
    // The library pane's tree is filled at the first clearing only.
    EXPECT_EQ(m_views.m_libraryTreeFills, 1);
    // One clearing in SetUp, one here.
    EXPECT_EQ(m_views.m_cleared, 2);
}

TEST_F(ProjectFileTest, ClearingWithKeepUndoKeepsTheHistory)
{
    m_app.m_undoHistory.PushLayer(*m_stage.m_layers[0], UNDO_LAYER_BEFORE, 0, 0);
    // With m_keepUndo set, clearing leaves the one entry in place.
    m_doc.m_keepUndo = 1;
    m_doc.DeleteContents();
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 1);
}

TEST_F(ProjectFileTest, NewProjectWithALibraryEmitterSelectedGetsAMouseEmitter)
{
    SelectLibraryEmitter();
    m_doc.DeleteContents();
    const CLayer& layer = *m_stage.m_layers[0];
    ASSERT_EQ(layer.m_emitters.size(), 1u);
    EXPECT_EQ(layer.m_emitters[0]->m_name, "Mouse Emitter");
    EXPECT_EQ(layer.m_emitters[0]->m_birthsOff, 1);
    // The mouse emitter is not stored: the file is that of a project without one.
    EXPECT_EQ(m_doc.SaveToBytes(), ProjectFile());
}

TEST_F(ProjectFileTest, NewProjectFileHasTheFieldsInFileOrder)
{
    EXPECT_EQ(m_doc.SaveToBytes(), ProjectFile());
}

// Saving, clearing, loading and saving again must give the same bytes, so every field written must
// be read back into the same place.
TEST_F(ProjectFileTest, SaveOpenSaveGivesTheSameBytes)
{
    BuildRichProject();
    // Before saving, the emitter stands where it was constructed, not on its key.
    ASSERT_EQ(m_stage.m_layers[0]->m_emitters[0]->m_x, 5.0f);
    const auto saved = m_doc.SaveToBytes();
    // Clearing first makes the load read into an empty project.
    m_doc.DeleteContents();

    EXPECT_EQ(m_doc.LoadFromBytes(saved), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_doc.SaveToBytes(), saved);

    // The loaded objects point at the loaded project and are evaluated at frame 0.
    ASSERT_EQ(m_stage.m_layers.size(), 2u);
    ASSERT_EQ(m_app.m_projectEmitterTypes.size(), 3u);
    const CLayer& ground = *m_stage.m_layers[0];
    ASSERT_EQ(ground.m_emitters.size(), 2u);
    EXPECT_EQ(ground.m_emitters[0]->m_emitterType, m_app.m_projectEmitterTypes[0].get());
    EXPECT_EQ(ground.m_emitters[1]->m_emitterType, m_app.m_projectEmitterTypes[1].get());
    EXPECT_EQ(ground.m_emitters[0]->m_layer, &ground);
    // At frame 0 the emitter stands on its path's only key.
    EXPECT_EQ(ground.m_emitters[0]->m_x, 40.0f);
    EXPECT_EQ(ground.m_emitters[0]->m_y, 50.0f);
    EXPECT_EQ(m_app.m_projectEmitterTypes[0]->m_particleTypes[0]->m_shape, m_app.m_projectShapes[0].get());
    const CLayer& sky = *m_stage.m_layers[1];
    EXPECT_EQ(sky.m_emitters[0]->m_emitterType, m_app.m_projectEmitterTypes[2].get());
    EXPECT_EQ(sky.m_deflectors[0]->m_layer, &sky);
    EXPECT_EQ(sky.m_blockers[0]->m_layer, &sky);
    EXPECT_EQ(sky.m_blockers[0]->m_bgLayer, &sky);
    EXPECT_EQ(sky.m_blockers[0]->m_needsRebuild, 1);
    EXPECT_EQ(sky.m_blockers[0]->m_active, 1.0f);
    // Motion blur and preview are both on in the rich project, so the step is 1/8.
    EXPECT_EQ(m_app.m_motionBlurStep, 1.0f / 8.0f);
    EXPECT_EQ(m_app.m_previewColor, (CRgbColor{1, 2, 3}));
    EXPECT_EQ(m_views.m_loaded, 1);
}

// With motion blur off the step is left as it was, even though preview is on.
TEST_F(ProjectFileTest, LoadingSetsMotionBlurStepOnlyWithPreviewAndBlurOn)
{
    m_app.m_motionBlurStep = 0.5f;
    ProjectFileFields fields;
    fields.motionBlurFrames = 5;
    fields.motionBlurPreview = 1; // motion blur itself stays off
    ASSERT_EQ(m_doc.LoadFromBytes(ProjectFile(fields)), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_stage.m_motionBlurPreview, 1);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 5);
    EXPECT_EQ(m_app.m_motionBlurStep, 0.5f);
}

// A version 9 file has no preview flag, so the value set before the load survives; saving writes
// the version 10 layout with that flag.
TEST_F(ProjectFileTest, Version9KeepsTheMotionBlurPreviewFlagAndIsSavedAsVersion10)
{
    ProjectFileFields version9;
    version9.magic = "Sparvane Project 09";
    m_stage.m_motionBlurPreview = 1;

    ASSERT_EQ(m_doc.LoadFromBytes(ProjectFile(version9)), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_stage.m_motionBlurPreview, 1);

    ProjectFileFields version10;
    version10.motionBlurPreview = 1;
    EXPECT_EQ(m_doc.SaveToBytes(), ProjectFile(version10));
}

// A newer magic and two byte sequences that are no project at all must each be refused.
TEST_F(ProjectFileTest, ForeignFileIsRefusedWithItsMessage)
{
    BuildRichProject();
    const OpenProject before = Snapshot();
    ProjectFileFields otherVersion;
    otherVersion.magic = "Sparvane Project 11";
    const std::vector<std::vector<std::uint8_t>> foreignFiles = {
        ProjectFile(otherVersion),
        {'P', 'K', 3, 4, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // a string length beyond the data
    };
    for (const auto& file : foreignFiles)
    {
        EXPECT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Refused);
        ExpectUnchanged(before, "foreign file");
    }
    // Each refusal shows exactly one message, the same for all three.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>(foreignFiles.size(), "Not a valid Sparvane Project file!"));
}

// Opening a file checks its start before it reads the rest: a file that is no project is
// refused with the same message whatever its size (this one is larger than any project the
// program reads), and a pipe is refused at once instead of holding the window in open().
TEST_F(ProjectFileTest, OpeningRefusesAForeignFileByItsStartAndAPipeAtOnce)
{
    BuildRichProject();
    const OpenProject before = Snapshot();
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge.spf");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF\x10\x00\x00\x00" "AVI ", 12);
        // Five GiB.
        ASSERT_TRUE(file.resize(qint64(5) << 30));  // sparse: takes no space
    }
    CDocumentController controller(m_doc, nullptr, 4);
    EXPECT_FALSE(controller.Open(huge.toStdString()));
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Not a valid Sparvane Project file!"});
    ExpectUnchanged(before, "huge file");

    const std::string pipe = dir.filePath("pipe.spf").toStdString();
    // A named pipe: opening it for reading would wait for a writer.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string expected = "Failed to open document.\ncannot open '" + pipe + "': it is a pipe, not a file";
    // The check runs in a child process limited to five seconds, so an open that blocks on the
    // pipe fails the test instead of hanging it.
    EXPECT_TRUE(RunInChildProcessWithin(std::chrono::seconds(5), [&] {
        // A fresh interface inside the child, so its texts hold only this open's message.
        CScriptedUserInterface ui;
        CCurrentUiScope scope(ui);
        return !controller.Open(pipe) && ui.Texts() == std::vector<std::string>{expected};
    }));
}

// Every prefix of a valid file, down to an empty one, must be refused without a BadValue error and
// leave the open project as it was.
TEST_F(ProjectFileTest, TruncatedFileLeavesTheOpenProjectUntouched)
{
    BuildRichProject();
    const auto file = m_doc.SaveToBytes();
    m_doc.DeleteContents();
    // The notes mark the open project, so a partial load shows in the snapshot comparison.
    m_doc.m_notes = "open";
    const OpenProject before = Snapshot();

    for (std::size_t size = 0; size < file.size(); ++size)
    {
        const std::vector<std::uint8_t> truncated(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(RefusedLoad(truncated), std::optional{CArchiveError::Kind::BadValue}) << size;
        ExpectUnchanged(before, "truncated at " + std::to_string(size));
        // Stops at the first failing size rather than repeating the same failure for every byte of
        // the file.
        if (::testing::Test::HasFailure())
            break;
    }
}

// Zero layers and non-finite floats are bad values: the load throws BadValue and the open project
// stays.
TEST_F(ProjectFileTest, InvalidValuesAreRefusedAndLeaveTheOpenProjectUntouched)
{
    // Builds the fields of a default file with one change applied.
    const auto bad = [](auto change) {
        ProjectFileFields fields;
        change(fields);
        return fields;
    };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, ProjectFileFields>> cases = {
        {"no layer", bad([](auto& f) { f.layerCount = 0; })},
        {"alpha shrink NaN", bad([](auto& f) { f.alphaShrink = std::numeric_limits<float>::quiet_NaN(); })},
        {"blur amount infinite", bad([](auto& f) { f.blurAmount = kInfinity; })},
        {"blur intensity minus infinite", bad([](auto& f) { f.blurIntensity = -kInfinity; })},
    };
    BuildRichProject();
    const OpenProject before = Snapshot();
    for (const auto& [what, fields] : cases)
    {
        EXPECT_EQ(RefusedLoad(ProjectFile(fields)), std::optional{CArchiveError::Kind::BadValue}) << what;
        ExpectUnchanged(before, what);
    }
}

// The settings that drive work are held at the editors' limits: output frames 0..9999 (spins
// 1..10000), frame rate 1..120, stage sides 2..8192 and 1..51 motion-blur frames. The others
// are kept past the editors' ranges: colours 0..255, alpha shrink 0.8..1 (the Shrink slider's
// 0..20 percent), blur amount 0.1..1 and intensity 0.1..2 (sliders 1..10 and 1..20 tenths).
TEST_F(ProjectFileTest, SettingsThatDriveWorkAreHeldAtTheEditorsLimitsAndTheOthersKept)
{
    // Values below every limit; the colour holds the smallest int.
    ProjectFileFields low;
    low.bgColor = {-1, 128, -2147483647 - 1};
    low.outputStart = -1;
    low.outputEnd = -7;
    low.frameRate = 0;
    low.alphaShrink = 0.5f;
    low.stageWidth = 1;
    low.stageHeight = -480;
    low.motionBlurFrames = 0;
    low.blurAmount = -3.0f;
    low.blurIntensity = 0.05f;
    ASSERT_EQ(m_doc.LoadFromBytes(ProjectFile(low)), CControlledDocument::LoadResult::Loaded);
    // Colours are kept as stored, even out of 0..255.
    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{-1, 128, -2147483647 - 1}));
    EXPECT_EQ(m_app.m_outputStartFrame, 0);
    // An end of -7 is raised to 0, the same as the start.
    EXPECT_EQ(m_app.m_outputEndFrame, 0);
    EXPECT_EQ(m_app.m_frameRate, 1);
    EXPECT_EQ(m_app.m_alphaShrink, 0.5f);
    // Width 1 and height -480 are both raised to 2.
    EXPECT_EQ(m_stage.m_stageWidth, 2);
    EXPECT_EQ(m_stage.m_stageHeight, 2);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 1);
    // Blur amount and intensity are kept outside the sliders' ranges.
    EXPECT_EQ(m_app.m_blurAmount, -3.0f);
    EXPECT_EQ(m_app.m_blurIntensity, 0.05f);

    // Values above every limit, up to the largest int.
    ProjectFileFields high;
    high.bgColor = {256, 2147483647, 255};
    high.outputStart = 10000;
    high.outputEnd = 2147483647;
    high.frameRate = 121;
    high.alphaShrink = 3.4e38f;
    high.stageWidth = 8193;
    high.stageHeight = 2147483647;
    high.motionBlurFrames = 2000000000;
    high.blurAmount = 1.5f;
    high.blurIntensity = 2.5f;
    ASSERT_EQ(m_doc.LoadFromBytes(ProjectFile(high)), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{256, 2147483647, 255}));
    // Start 10000 and end 2147483647 are both lowered to 9999.
    EXPECT_EQ(m_app.m_outputStartFrame, 9999);
    EXPECT_EQ(m_app.m_outputEndFrame, 9999);
    EXPECT_EQ(m_app.m_frameRate, 120);
    // The largest alpha shrink is kept as stored.
    EXPECT_EQ(m_app.m_alphaShrink, 3.4e38f);
    EXPECT_EQ(m_stage.m_stageWidth, 8192);
    EXPECT_EQ(m_stage.m_stageHeight, 8192);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 51);
    EXPECT_EQ(m_app.m_blurAmount, 1.5f);
    EXPECT_EQ(m_app.m_blurIntensity, 2.5f);

    // Values inside the limits are read as they are, each into its own field.
    ProjectFileFields inside;
    inside.bgColor = {1, 254, 77};
    inside.outputStart = 12;
    inside.outputEnd = 345;
    inside.frameRate = 60;
    inside.alphaShrink = 0.85f;
    inside.stageWidth = 1000;
    inside.stageHeight = 3;
    inside.motionBlurFrames = 7;
    inside.blurAmount = 0.3f;
    inside.blurIntensity = 1.7f;
    ASSERT_EQ(m_doc.LoadFromBytes(ProjectFile(inside)), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{1, 254, 77}));
    EXPECT_EQ(m_app.m_outputStartFrame, 12);
    EXPECT_EQ(m_app.m_outputEndFrame, 345);
    EXPECT_EQ(m_app.m_frameRate, 60);
    EXPECT_EQ(m_app.m_alphaShrink, 0.85f);
    EXPECT_EQ(m_stage.m_stageWidth, 1000);
    EXPECT_EQ(m_stage.m_stageHeight, 3);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 7);
    EXPECT_EQ(m_app.m_blurAmount, 0.3f);
    EXPECT_EQ(m_app.m_blurIntensity, 1.7f);
}

// A type index naming no project type throws BadValue, and the open project stays.
TEST_F(ProjectFileTest, EmitterTypeIndexOutsideTheProjectTypesIsRefused)
{
    BuildRichProject();
    // In the emitter record the type index follows the emission point count; the sky's
    // emitter has type 2 of three, and its record is changed to name a fourth.
    CEmitter& stray = *m_stage.m_layers[1]->m_emitters[0];
    // The unusual point count makes the emitter's record easy to find in the saved bytes.
    stray.m_emitAtPoints = 777;
    auto file = m_doc.SaveToBytes();
    const std::vector<std::uint8_t> pointsAndType = ArchiveBytes().Int(777).Int(2).Get();
    const auto found = std::search(file.begin(), file.end(), pointsAndType.begin(), pointsAndType.end());
    ASSERT_NE(found, file.end());
    // Offset 4 is the first byte of the type index after the four-byte point count.
    found[4] = 3;

    // The open project is rebuilt so that a refused load can be told from an empty one.
    m_doc.DeleteContents();
    BuildRichProject();
    const OpenProject before = Snapshot();
    EXPECT_EQ(RefusedLoad(file), std::optional{CArchiveError::Kind::BadValue});
    ExpectUnchanged(before, "bad type index");
}

TEST_F(ProjectFileTest, AStageEmitterWithoutAProjectTypeFailsTheSaveAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("two layers.spf").toStdString();
    BuildRichProject();
    const auto saved = m_doc.SaveToBytes();
    WriteArchiveFile(path, saved);
    CDocumentController controller(m_doc, nullptr, 4);
    ASSERT_TRUE(controller.Open(path));

    CEmitter& stars = *m_stage.m_layers[1]->m_emitters[0];
    CEmitterType* ownType = stars.m_emitterType;
    CEmitterType libraryType;
    // A type outside the project list and no type at all must each fail the save.
    for (CEmitterType* type : {&libraryType, static_cast<CEmitterType*>(nullptr)})
    {
        stars.m_emitterType = type;
        // Marks the document modified so that Save tries to write.
        controller.SetModified(true);
        EXPECT_FALSE(controller.Save());
        // A failed save leaves the document modified and the file on disk byte for byte as saved
        // before.
        EXPECT_TRUE(controller.IsModified());
        EXPECT_EQ(ReadBytes(path), saved);
    }
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>(2, "Failed to save document.\nthe emitter \"Stars\" of layer "
                                                        "\"Sky\" has no emitter type of the project"));
    // Puts the emitter's own project type back.
    stars.m_emitterType = ownType;
}

// A file where several stage emitters name one type loads with a copy of that type for every
// emitter after the first, appended to the project types.
TEST_F(ProjectFileTest, StageEmittersNamingOneTypeInTheFileEachGetTheirOwnCopy)
{
    // Fountain, Chimney and Stars are saved naming one type, Sparks.
    BuildRichProject();
    CEmitterType* sparks = m_app.m_projectEmitterTypes[0].get();
    m_stage.m_layers[0]->m_emitters[1]->m_emitterType = sparks;
    m_stage.m_layers[1]->m_emitters[0]->m_emitterType = sparks;
    const auto file = m_doc.SaveToBytes();
    m_doc.DeleteContents();

    ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    const auto& types = m_app.m_projectEmitterTypes;
    CLayer& ground = *m_stage.m_layers[0];
    CLayer& sky = *m_stage.m_layers[1];
    const CEmitter& fountain = *ground.m_emitters[0];
    const CEmitter& chimney = *ground.m_emitters[1];
    const CEmitter& stars = *sky.m_emitters[0];
    // Three types from the file and two copies.
    EXPECT_EQ(types.size(), 5u);
    EXPECT_EQ(fountain.m_emitterType, types[0].get());
    // Serializes one type alone, so copy and original can be compared as records.
    const auto record = [](const CEmitterType& type) {
        CArchive ar = CArchive::ForStoring();
        ar.WriteObject(&type);
        return ar.Bytes();
    };
    for (const CEmitter* copyHolder : {&chimney, &stars})
    {
        const CEmitterType& copy = *copyHolder->m_emitterType;
        EXPECT_NE(&copy, types[0].get()) << copyHolder->m_name;
        EXPECT_TRUE(IsProjectType(&copy)) << copyHolder->m_name;
        // The copy is the original but for its id, which is its index among the project types.
        const auto index = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.get() == &copy; });
        EXPECT_EQ(copy.m_id, static_cast<int>(index - types.begin())) << copyHolder->m_name;
        auto copyRecord = record(copy);
        auto originalRecord = record(*types[0]);
        EXPECT_NE(copyRecord, originalRecord) << copyHolder->m_name;
        // The id follows the new-class tag, the schema, the name's length and "CEmitterType".
        constexpr std::size_t kIdAt = 2 + 2 + 2 + 12;
        // The four id bytes are cut from both records, leaving the parts that must match.
        copyRecord.erase(copyRecord.begin() + kIdAt, copyRecord.begin() + kIdAt + 4);
        originalRecord.erase(originalRecord.begin() + kIdAt, originalRecord.begin() + kIdAt + 4);
        EXPECT_EQ(copyRecord, originalRecord) << copyHolder->m_name;
        // Each copy has its own particle types, but they show the project's shape, not a copy of
        // it.
        EXPECT_NE(copy.m_particleTypes[0].get(), types[0]->m_particleTypes[0].get()) << copyHolder->m_name;
        EXPECT_EQ(copy.m_particleTypes[0]->m_shape, m_app.m_projectShapes[0].get()) << copyHolder->m_name;
    }
    // The two copies are distinct, one per emitter.
    EXPECT_NE(chimney.m_emitterType, stars.m_emitterType);

    // Deleting the first of them leaves the others their types and the shape they show.
    m_stage.m_currentLayer = 0;
    m_stage.m_selEmitter = 0;
    DeleteSelectedEmitter(m_app, m_stage, 1);
    EXPECT_EQ(types.size(), 4u);
    EXPECT_TRUE(IsProjectType(ground.m_emitters[0]->m_emitterType));
    EXPECT_TRUE(IsProjectType(sky.m_emitters[0]->m_emitterType));
    EXPECT_EQ(m_app.m_projectShapes.size(), 1u);

    // They step and draw. Without OpenGL there are no textures to draw with, but the drawing
    // reads the type of every live particle.
    CNoQuadSink noQuads;
    for (CLayer* layer : {&ground, &sky})
    {
        CEmitter& emitter = *layer->m_emitters[0];
        for (int frame = 0; frame < 30; ++frame)
        {
            // Each frame evaluates, steps and draws, so the particles' types are read as they are
            // born and drawn.
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(1);
            DrawEmitterParticles(emitter, {}, noQuads);
        }
        // A live particle shows that the emitter gave births using its copied type.
        EXPECT_TRUE(std::any_of(emitter.m_particles.begin(), emitter.m_particles.end(),
                                [](const CParticle& p) { return p.m_life > 0.0f; }))
            << emitter.m_name;
    }
}

// Undo entries name emitters by their place in the layer. The Properties command's Cancel
// reloads its snapshot and keeps the history; a library emitter selected or deselected in
// between must not add or drop a mouse emitter in front of the stage emitters.
TEST_F(ProjectFileTest, AReloadThatKeepsTheUndoHistoryKeepsEachLayersEmitterSlots)
{
    // A library folder whose first emitter can be selected, so a reload can add mouse emitters.
    AddFolder(1);
    m_app.m_selectedLibraryFolder = 0;
    CModelUndoViews undoViews(m_app, m_stage);
    CUndoController undo(m_app, m_stage, undoViews);
    // First loop: no mouse emitter at first, one selected before the reload; second loop the other
    // way round.
    for (const int selectedAtFirst : {0, 1})
    {
        SCOPED_TRACE(selectedAtFirst ? "mouse emitters dropped" : "mouse emitters added");
        m_app.m_selectedLibraryEmitter = selectedAtFirst ? 0 : -1;
        m_doc.DeleteContents();
        BuildRichProject();
        CLayer& ground = *m_stage.m_layers[0];
        // Chimney's slot is 1 among the stage emitters, one further when a mouse emitter stands
        // first.
        const int chimney = selectedAtFirst + 1;
        ground.m_selectedEmitter = chimney;
        CEmitter& moved = *ground.m_emitters[static_cast<std::size_t>(chimney)];
        // The undo entries record Chimney by its slot, before and after it moves to x 99.
        undo.PushEmitterUndo(moved, UNDO_EMITTER_BEFORE, chimney, 1);
        moved.m_x = 99.0f;
        undo.PushEmitterUndo(moved, UNDO_EMITTER_AFTER, chimney, 1);
        const auto snapshot = m_doc.SaveProjectSnapshot();

        // The library selection flips between saving the snapshot and restoring it.
        m_app.m_selectedLibraryEmitter = selectedAtFirst ? -1 : 0;
        m_doc.m_keepUndo = 1;
        // With m_keepUndo set, the reload keeps the history whose entries name slots.
        m_doc.RestoreProjectSnapshot(snapshot);
        m_doc.m_keepUndo = 0;

        for (const auto& layer : m_stage.m_layers)
            EXPECT_EQ(layer->m_hasMouseEmitter, selectedAtFirst);
        const CLayer& reloaded = *m_stage.m_layers[0];
        EXPECT_EQ(reloaded.m_emitters.size(), static_cast<std::size_t>(selectedAtFirst + 2));
        EXPECT_EQ(reloaded.m_selectedEmitter, chimney);
        if (reloaded.m_hasMouseEmitter)
        {
            EXPECT_EQ(reloaded.m_emitters[0]->m_name, "Mouse Emitter");
            EXPECT_EQ(reloaded.m_emitters[0]->m_layer, &reloaded);
            EXPECT_EQ(reloaded.m_emitters[0]->m_birthsOff, 1);
        }
        EXPECT_EQ(m_doc.SaveToBytes(), snapshot);

        // Undo sets Chimney back to x 5 through its slot; Fountain stays on its key at 40.
        undo.Undo();
        std::vector<std::string> stageEmitters;
        for (std::size_t i = reloaded.FirstStageEmitter(); i < reloaded.m_emitters.size(); ++i)
        {
            const CEmitter& emitter = *reloaded.m_emitters[i];
            stageEmitters.push_back(emitter.m_name + "@" + std::to_string(static_cast<int>(emitter.m_x)));
        }
        EXPECT_EQ(stageEmitters, (std::vector<std::string>{"Fountain@40", "Chimney@5"}));
        // Clears the history so the second loop starts without the first loop's entries.
        m_app.ClearUndoHistory();
    }
}

// A mouse emitter keeps the library type with births off, while the stage emitters behind it are
// linked to project types by their saved indices.
TEST_F(ProjectFileTest, MouseEmittersAreLeftOutOfTheTypeRelinkingWithBirthsOff)
{
    BuildRichProject();
    const auto file = m_doc.SaveToBytes();
    SelectLibraryEmitter();
    CEmitterType* libraryType = m_app.m_emitterFolders[0]->m_emitterTypes[0].get();

    ASSERT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    // The first stage emitter of each layer: ground's has type 0, sky's type 2.
    const std::size_t firstTypes[] = {0, 2};
    for (std::size_t i = 0; i < m_stage.m_layers.size(); ++i)
    {
        const auto& layer = m_stage.m_layers[i];
        // With a library emitter selected, each layer's first slot holds the mouse emitter.
        ASSERT_EQ(layer->FirstStageEmitter(), 1u);
        const CEmitter& mouse = *layer->m_emitters[0];
        EXPECT_EQ(mouse.m_name, "Mouse Emitter");
        EXPECT_EQ(mouse.m_birthsOff, 1);
        EXPECT_EQ(mouse.m_emitterType, libraryType);
        EXPECT_EQ(mouse.m_layer, layer.get());
        EXPECT_EQ(layer->m_emitters[1]->m_emitterType, m_app.m_projectEmitterTypes[firstTypes[i]].get());
        EXPECT_EQ(layer->m_emitters[1]->m_birthsOff, 0);
    }
    // Mouse emitters are not saved, so the file comes out as it was read.
    EXPECT_EQ(m_doc.SaveToBytes(), file);
}

TEST_F(ProjectFileTest, RemovedBackgroundFilesMakeTheLoadedProjectModified)
{
    // Finds no replacement for any missing background file, so the load drops the layer's image
    // list.
    class DecliningResolver : public CBackgroundFileResolver
    {
    public:
        std::optional<std::string> FindMissingFile(const std::string&, const std::string&) override
        {
            return std::nullopt;
        }
    } resolver;
    CBackgroundFileResolverScope scope(resolver);
    // A folder that does not exist, so back.png is missing at load time.
    m_stage.m_layers[0]->m_imageFolder = "/nonexistent-sparvane-folder";
    m_stage.m_layers[0]->m_imageFiles = {"back.png"};
    const auto file = m_doc.SaveToBytes();

    // Removing files makes the load report changes without marking m_modifiedWhileLoading, and it
    // tells the user once per layer.
    EXPECT_EQ(m_doc.LoadFromBytes(file), CControlledDocument::LoadResult::LoadedWithChanges);
    EXPECT_EQ(m_app.m_modifiedWhileLoading, 0);
    EXPECT_TRUE(m_stage.m_layers[0]->m_imageFiles.empty());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"The images for layer: Layer 0 have been removed."});
}

TEST_F(ProjectFileTest, ProjectSnapshotPutsTheProjectBackAndKeepsUndoWhenAsked)
{
    BuildRichProject();
    const auto snapshot = m_doc.SaveProjectSnapshot();
    // Changes after the snapshot: a layer removed, the frame rate changed and one undo entry
    // added.
    m_stage.m_layers.pop_back();
    m_app.m_frameRate = 60;
    m_app.m_undoHistory.PushLayer(*m_stage.m_layers[0], UNDO_LAYER_BEFORE, 0, 0);

    m_doc.m_keepUndo = 1;
    m_doc.RestoreProjectSnapshot(snapshot);
    m_doc.m_keepUndo = 0;

    // The restored project saves to the snapshot's bytes, and the undo entry is kept.
    EXPECT_EQ(m_doc.SaveToBytes(), snapshot);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), 1);
}

TEST_F(ProjectFileTest, LibrarySnapshotPutsTheLibraryBack)
{
    // One folder of two types, with two emitters added to it.
    CEmitterGroup& folder = AddFolder(2);
    for (int i = 0; i < 2; ++i)
        folder.m_emitters.push_back(std::make_unique<CEmitter>());
    const auto snapshot = SaveLibrarySnapshot(m_app);
    // Changes after the snapshot: a type renamed and a folder added.
    m_app.m_emitterFolders[0]->m_emitterTypes[1]->m_name = "renamed";
    m_app.m_emitterFolders.push_back(std::make_unique<CEmitterGroup>());

    RestoreLibrarySnapshot(m_app, snapshot);

    ASSERT_EQ(m_app.m_emitterFolders.size(), 1u);
    // The name given by AddFolder comes back.
    EXPECT_EQ(m_app.m_emitterFolders[0]->m_emitterTypes[1]->m_name, "0:1");
    EXPECT_EQ(SaveLibrarySnapshot(m_app), snapshot);
}

// A file that cannot be read says first, in plain words, what is wrong with it, then the
// detail: a file cut short ends early, a record of another kind is damage at its place, and a
// length no file of the format has is a record too long, refused whatever follows it.
TEST_F(ProjectFileTest, AFileThatCannotBeReadSaysWhatIsWrongWithItOnItsFirstLine)
{
    BuildRichProject();
    const OpenProject before = Snapshot();
    // The magic alone is 20 bytes, so the notes start at byte 20.
    const std::vector<std::uint8_t> magic = ArchiveBytes().String("Sparvane Project 10").Get();
    ASSERT_EQ(magic.size(), 20u);
    // Notes " " and a shape array of one element, whose class no program has: its tag at byte 24.
    const std::vector<std::uint8_t> unknownClass =
        ArchiveBytes().Bytes(magic).String(" ").Word(1).NewClass("CNothing", 1).Get();
    // Notes of 0xB0000000 bytes: 0xFF, 0xFFFF, then the DWORD length.
    const std::vector<std::uint8_t> longNotes =
        ArchiveBytes().Bytes(magic).Byte(0xFF).Word(0xFFFF).Int(std::int32_t(0xB0000000u)).Get();
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"cut after the magic", magic,
         "The file ends early and may be incomplete.\nunexpected end of data: 1 bytes needed, 0 left at offset 20"},
        {"an unknown class", unknownClass,
         "The file is damaged at byte 24.\nunknown class 'CNothing' at offset 24"},
        {"notes longer than a file holds", longNotes,
         "A record at byte 20 is longer than the file format allows.\n"
         "a string of 2952790016 bytes is longer than the 16 MiB that a file may hold at offset 20"},
    };
    QTemporaryDir dir;
    CDocumentController controller(m_doc, nullptr, 4);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath("refused.spf").toStdString();
        PutBytes(path, c.bytes);
        // Counts the messages already shown, so each case must add exactly one.
        const std::size_t shown = m_ui.Texts().size();
        EXPECT_FALSE(controller.Open(path));
        ASSERT_EQ(m_ui.Texts().size(), shown + 1);
        // The user sees the plain sentence first and the archive's detail after it.
        EXPECT_EQ(m_ui.Texts().back(), "Failed to open document. " + c.expected);
        // Each refused open leaves the open project as it was.
        ExpectUnchanged(before, c.name);
    }
}
