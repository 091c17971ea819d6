/*
 * Tests how the emitter library is stored and read back, how library files are found, refused and
 * saved, and how library shapes are matched and copied into a project. The helpers write the app's
 * library into an in-memory archive and read it back through the same SerializeLibrary call. Other
 * helpers build small alpha shapes and emitter types that point at them. The file tests keep the
 * default library's bytes as a reference, write a good, damaged or foreign file into a temporary
 * folder, and check that a failed load shows one message and leaves the loaded library storing to
 * those same bytes. The shape-sharing tests follow project copies of library shapes from creation
 * through sharing to release.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "ArchiveBytes.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/TextureGroup.h"
#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

#include <sys/stat.h>

namespace {

// The storing archive collects the whole library; tests compare these bytes to prove that a load
// kept, or restored, every part of it.
std::vector<std::uint8_t> StoreLibrary(CGlintmoteApp& app)
{
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

// The same SerializeLibrary call with a loading archive replaces the app's library from the bytes;
// they are taken by value so they can be moved into the archive.
void LoadLibrary(CGlintmoteApp& app, std::vector<std::uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(std::move(bytes));
    app.SerializeLibrary(ar);
}

// A one-row alpha frame holding the given pixels.
std::unique_ptr<CTexture> Frame(std::vector<std::uint8_t> pixels)
{
    auto frame = std::make_unique<CTexture>();
    // One row whose width is the pixel count and one byte per pixel, so bytes per line equal the
    // width: {1, 2} gives a 2x1 frame of 2 bytes per line. A pixel block that disagrees with these
    // sizes cannot be stored, as the save-failure test relies on.
    frame->m_width = static_cast<int>(pixels.size());
    frame->m_height = 1;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = frame->m_width;
    frame->m_pixels = std::move(pixels);
    return frame;
}

// Frames are added in list order; an empty list gives a shape with no frames, which
// FindLibraryShape never matches.
std::unique_ptr<CMultiTexture> Shape(const std::string& name, std::initializer_list<std::vector<std::uint8_t>> frames)
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    for (const auto& pixels : frames)
        shape->m_frames.push_back(Frame(pixels));
    return shape;
}

// Each entry becomes one particle type that points at the shape without owning it; nullptr gives a
// particle type with no shape.
std::unique_ptr<CEmitterType> TypeShowing(std::initializer_list<CMultiTexture*> shapes)
{
    auto type = std::make_unique<CEmitterType>();
    for (CMultiTexture* shape : shapes)
    {
        type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        type->m_particleTypes.back()->m_shape = shape;
    }
    return type;
}

// Members are built in declaration order, so the scripted interface exists before the scope makes
// it current, and both exist before the app; every message the app shows during a test is then
// gathered in m_ui.Texts().
class EmitterLibraryTest : public ::testing::Test
{
protected:
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
};

TEST_F(EmitterLibraryTest, TheDefaultLibraryLoadsBackAndWritesTheSameBytes)
{
    BuildDefaultLibrary(m_app);
    const std::vector<std::uint8_t> written = StoreLibrary(m_app);
    m_app.ClearEmitterLibrary();

    LoadLibrary(m_app, written);

    // Writing the loaded library again must give the very bytes that were read, so loading dropped
    // or changed nothing.
    EXPECT_EQ(StoreLibrary(m_app), written);
    // After a load the busy flag is back to 0, the library counts as loaded, and the counter holds
    // the value BuildDefaultLibrary left, read from the file.
    EXPECT_EQ(m_app.m_libraryBusy, 0);
    EXPECT_EQ(m_app.m_libraryLoaded, 1);
    EXPECT_EQ(m_app.m_libraryCounter, 5u);

    // Every emitter shape, a shape of several frames, alpha and colour frames, and every
    // particle type on a shape of the library.
    std::set<int> emitterShapes;
    // Holds each frame's m_hasColor; finding both 0 and 1 shows alpha and colour frames both
    // survive the round trip.
    std::set<int> frameKinds;
    std::size_t mostFrames = 0;
    for (const auto& folder : m_app.m_shapeFolders)
    {
        for (const auto& shape : folder->m_shapes)
        {
            mostFrames = std::max(mostFrames, shape->m_frames.size());
            for (const auto& frame : shape->m_frames)
                frameKinds.insert(frame->m_hasColor);
        }
    }
    for (const auto& folder : m_app.m_emitterFolders)
    {
        // Each emitter folder holds one emitter per emitter type.
        ASSERT_EQ(folder->m_emitters.size(), folder->m_emitterTypes.size());
        for (const auto& emitter : folder->m_emitters)
            emitterShapes.insert(emitter->m_shape);
        for (const auto& type : folder->m_emitterTypes)
        {
            for (const auto& particleType : type->m_particleTypes)
            {
                int f = -1;
                int s = -1;
                // FindLibraryShape returns the folder and index through its last two arguments;
                // the pointer check below shows the loaded particle type points at the loaded
                // library shape object itself, not at a copy of it.
                ASSERT_TRUE(m_app.FindLibraryShape(particleType->m_shape, f, s)) << particleType->m_name;
                EXPECT_EQ(m_app.m_shapeFolders[f]->m_shapes[s].get(), particleType->m_shape);
            }
        }
    }
    EXPECT_EQ(emitterShapes, (std::set<int>{EMITTER_SHAPE_POINT, EMITTER_SHAPE_LINE, EMITTER_SHAPE_ELLIPSE,
                                            EMITTER_SHAPE_AREA}));
    EXPECT_EQ(frameKinds, (std::set<int>{0, 1}));
    EXPECT_GT(mostFrames, 1u);
}

TEST_F(EmitterLibraryTest, ParticleTypesWithoutAShapeRoundTrip)
{
    // One shape folder holding "dot", a single two-pixel frame.
    auto folder = std::make_unique<CTextureGroup>();
    folder->m_shapes.push_back(Shape("dot", {{1, 2}}));
    CMultiTexture* dot = folder->m_shapes.back().get();
    m_app.m_shapeFolders.push_back(std::move(folder));
    auto emitters = std::make_unique<CEmitterGroup>();
    // The first particle type shows nothing and the second shows "dot", so both kinds of shape
    // reference are written.
    emitters->m_emitterTypes.push_back(TypeShowing({nullptr, dot}));
    for (auto& particleType : emitters->m_emitterTypes.back()->m_particleTypes)
    {
        particleType->m_colorPoints.push_back(std::make_unique<CColorPoint>());
        particleType->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
    }
    // One emitter for the one type, matching the equal counts the default library keeps.
    emitters->m_emitters.push_back(std::make_unique<CEmitter>());
    m_app.m_emitterFolders.push_back(std::move(emitters));
    // A counter value no default has, so reading it back after the load proves it came from the
    // file.
    m_app.m_libraryCounter = 77;
    const std::vector<std::uint8_t> written = StoreLibrary(m_app);
    m_app.ClearEmitterLibrary();

    LoadLibrary(m_app, written);

    const auto& particleTypes = m_app.m_emitterFolders.at(0)->m_emitterTypes.at(0)->m_particleTypes;
    // A particle type without a shape comes back without one, rather than being linked to some
    // library shape.
    EXPECT_EQ(particleTypes.at(0)->m_shape, nullptr);
    EXPECT_EQ(particleTypes.at(1)->m_shape, m_app.m_shapeFolders.at(0)->m_shapes.at(0).get());
    EXPECT_EQ(m_app.m_libraryCounter, 77u);
    EXPECT_EQ(StoreLibrary(m_app), written);
}

class EmitterLibraryFileTest : public EmitterLibraryTest
{
protected:
    // Builds the default library, keeps its bytes as the reference every file test compares
    // against, and points both the library path and the program folder at the temporary folder;
    // the path ends in "/" so file names can be appended to it directly.
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_library = StoreLibrary(m_app);
        m_app.m_libraryPath = m_dir.path().toStdString() + "/";
        m_app.m_programFolder = m_app.m_libraryPath;
    }

    void WriteFile(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        WriteArchiveFile(m_dir.filePath(name).toStdString(), bytes);
    }

    // QTemporaryDir removes the folder and everything written into it when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
    std::vector<std::uint8_t> m_library;
};

TEST_F(EmitterLibraryFileTest, TheLibraryFileIsFoundWhateverTheCaseOfItsName)
{
    // The name differs from "Default.sel" only in letter case, yet LoadEmitterLibrary finds the
    // file.
    WriteFile("default.SEL", m_library);
    m_app.ClearEmitterLibrary();

    ASSERT_TRUE(m_app.LoadEmitterLibrary());
    // The default library has two emitter folders, so this count shows the file replaced the
    // cleared library.
    EXPECT_EQ(m_app.m_emitterFolders.size(), 2u);
    EXPECT_EQ(m_app.m_libraryLoaded, 1);
    EXPECT_TRUE(m_ui.Texts().empty());

    // Saving goes back to the file that was read.
    ASSERT_TRUE(m_app.SaveEmitterLibrary());
    // The save wrote back into "default.SEL": no file with the other spelling was created beside
    // it.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("Default.sel")));
}

TEST_F(EmitterLibraryFileTest, ALibraryWithAnotherMagicStringLoads)
{
    // The magic "CRVlib1" becomes "CRVlib0" and "Older library": its length differs too.
    std::vector<std::uint8_t> otherVersion = m_library;
    // The stored magic is one length byte, 7, then its seven characters, so index 7 is its last
    // character.
    otherVersion[7] = '0';
    const std::string olderMagic = "Older library";
    // A one-byte length of 13 and the longer text, followed by everything after the original
    // 8-byte magic; the loader must read the magic by its stored length, not by a fixed size.
    std::vector<std::uint8_t> older = {static_cast<std::uint8_t>(olderMagic.size())};
    older.insert(older.end(), olderMagic.begin(), olderMagic.end());
    older.insert(older.end(), m_library.begin() + 8, m_library.end());

    for (const auto& bytes : {otherVersion, older})
    {
        WriteFile("Default.sel", bytes);
        m_app.ClearEmitterLibrary();
        ASSERT_TRUE(m_app.LoadEmitterLibrary());
        EXPECT_TRUE(m_ui.Texts().empty());
        // It is saved with this program's magic.
        EXPECT_EQ(StoreLibrary(m_app), m_library);
    }
}

// Each case ends the file somewhere in the middle, or holds other bytes entirely: 40 bytes stop
// inside the shape folders, dropping 300 bytes stops inside the emitter folders, and dropping one
// byte cuts only the end.
TEST_F(EmitterLibraryFileTest, AFileThatDoesNotReadWholeChangesNothingThatWasLoaded)
{
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"in the shape folders", {m_library.begin(), m_library.begin() + 40}},
        {"in the emitter folders", {m_library.begin(), m_library.end() - 300}},
        {"without the counter", {m_library.begin(), m_library.end() - 1}},
        {"another kind of file", {'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0}},
    };
    // The first folders' addresses are kept so each case can check that the loaded objects
    // themselves stay, not equal replacements.
    const CTextureGroup* shapeFolder = m_app.m_shapeFolders.front().get();
    const CEmitterGroup* emitterFolder = m_app.m_emitterFolders.front().get();
    for (const auto& c : cases)
    {
        WriteFile("Default.sel", c.bytes);
        // A fresh interface per case, made current for this iteration only, so each case's
        // messages are counted alone.
        CScriptedUserInterface ui;
        CCurrentUiScope scope(ui);

        EXPECT_FALSE(m_app.LoadEmitterLibrary()) << c.name;

        ASSERT_EQ(ui.Texts().size(), 1u) << c.name;
        // rfind with position 0 returns 0 only when the message starts with the prefix.
        EXPECT_EQ(ui.Texts()[0].rfind("Error reading library: Default", 0), 0u) << ui.Texts()[0];
        EXPECT_EQ(m_app.m_libraryBusy, 0) << c.name;
        // The failed load leaves the earlier library counted as loaded.
        EXPECT_EQ(m_app.m_libraryLoaded, 1) << c.name;
        ASSERT_EQ(m_app.m_shapeFolders.size(), 2u) << c.name;
        EXPECT_EQ(m_app.m_shapeFolders.front().get(), shapeFolder) << c.name;
        EXPECT_EQ(m_app.m_emitterFolders.front().get(), emitterFolder) << c.name;
        EXPECT_EQ(StoreLibrary(m_app), m_library) << c.name;
    }
}

TEST_F(EmitterLibraryFileTest, ALibraryThatCannotBeStoredIsReportedAndWritesNothing)
{
    WriteFile("Default.sel", m_library);
    // A frame whose pixel block does not match its size cannot be written.
    m_app.m_shapeFolders.front()->m_shapes.front()->m_frames.front()->m_pixels.pop_back();

    bool saved = true;
    // The failure must come back as false, not as an exception thrown out of SaveEmitterLibrary.
    EXPECT_NO_THROW(saved = m_app.SaveEmitterLibrary());

    EXPECT_FALSE(saved);
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error saving library: Default"});
    EXPECT_EQ(m_app.m_libraryBusy, 0);
    // The file on disk still holds the earlier library: a failed store neither truncates nor
    // overwrites it.
    EXPECT_EQ(ReadBytes(m_dir.filePath("Default.sel").toStdString()), m_library);
    // Nor does a failed save leave a copy in library_backups.
    EXPECT_TRUE(QDir(m_dir.filePath("library_backups")).entryList(QDir::Files).isEmpty());
}

// A file is taken for a library by its start: a magic string, then the first folder's class
// record (or, in an empty library, the counter). Any other file is refused before the rest is
// read, whatever its size (the first is larger than any library the program reads), and what
// was loaded stays. A pipe is refused without waiting on it.
TEST_F(EmitterLibraryFileTest, AFileIsTakenForALibraryByItsStartAndAPipeIsRefusedAtOnce)
{
    const QString path = m_dir.filePath("Default.sel");
    {
        // Ten bytes that begin another kind of file, then grown to 5 GiB (5 << 30); the load must
        // refuse it from its start, without reading the rest.
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
        ASSERT_TRUE(huge.resize(qint64(5) << 30));  // sparse: takes no space
    }
    // "CRVlib1" and two shape folders whose class record names another class.
    std::vector<std::uint8_t> otherClass = {7, 'C', 'R', 'V', 'l', 'i', 'b', '1', 2, 0, 0xFF, 0xFF, 1, 0, 6, 0};
    for (const char c : std::string("CLayer"))
        otherClass.push_back(static_cast<std::uint8_t>(c));
    // Zero padding to 200 bytes, so the refusal comes from the class name, not from the data
    // running out.
    otherClass.resize(200, 0);

    EXPECT_FALSE(m_app.LoadEmitterLibrary());
    WriteFile("Default.sel", otherClass);
    EXPECT_FALSE(m_app.LoadEmitterLibrary());
    // Both files get the same two-line message: which library, then that it is not a library file.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>(2, "Error reading library: Default\nit is not a library file"));
    EXPECT_EQ(StoreLibrary(m_app), m_library);

    // A library with no folders: after the magic come the counts, then the counter 0x2A stored low
    // byte first, which the check below reads back.
    const std::vector<std::uint8_t> emptyLibrary = {7, 'C', 'R', 'V', 'l', 'i', 'b', '1', 0, 0, 0, 0, 0x2A, 0, 0, 0};
    WriteFile("Default.sel", emptyLibrary);
    EXPECT_TRUE(m_app.LoadEmitterLibrary());
    EXPECT_TRUE(m_app.m_emitterFolders.empty());
    EXPECT_EQ(m_app.m_libraryCounter, 0x2Au);

    ASSERT_TRUE(QFile::remove(path));
    // The library file is replaced by a pipe of the same name, opened for reading and writing by
    // its owner only.
    ASSERT_EQ(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    const std::string expected =
        "Error opening library: Default\ncannot open '" + path.toStdString() + "': it is a pipe, not a file";
    // Runs the load in a child process with a five-second limit, so a load that waited on the pipe
    // would fail the test instead of hanging the run; the child gets its own interface to check
    // the single message.
    EXPECT_TRUE(RunInChildProcessWithin(std::chrono::seconds(5), [&] {
        CScriptedUserInterface ui;
        CCurrentUiScope scope(ui);
        return !m_app.LoadEmitterLibrary() && ui.Texts() == std::vector<std::string>{expected};
    }));
}

// One message says which library failed to open and why.
TEST_F(EmitterLibraryFileTest, AMissingFileIsReportedByNameWithItsReason)
{
    // With this name the load looks for "Nowhere.sel" in the temporary folder, which does not
    // exist.
    m_app.m_libraryName = "Nowhere";
    EXPECT_FALSE(m_app.LoadEmitterLibrary());
    const std::string file = m_dir.filePath("Nowhere.sel").toStdString();
    // The second line gives the path tried and the system's text for a missing file.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error opening library: Nowhere\ncannot open '" + file +
                                                     "': No such file or directory"});
    EXPECT_EQ(m_app.m_libraryBusy, 0);
    // The failed open leaves both emitter folders of the default library in place.
    EXPECT_EQ(m_app.m_emitterFolders.size(), 2u);
}

// Library shapes in two folders and an empty project.
class ShapeSharingTest : public EmitterLibraryTest
{
protected:
    void SetUp() override
    {
        // Three shape folders; folder 1 stays empty, so lookups and counts have to pass over an
        // empty folder.
        m_app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
        m_app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
        m_app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
        // "first" has three frames in folder 0; "second" (two frames) and "third" (one frame)
        // follow in folder 2.
        m_first = AddLibraryShape(0, Shape("first", {{1, 1}, {2, 2}, {3, 3}}));
        m_second = AddLibraryShape(2, Shape("second", {{4}, {5}}));
        m_third = AddLibraryShape(2, Shape("third", {{6, 6}}));
    }

    // Returns a pointer to the shape once the folder owns it.
    CMultiTexture* AddLibraryShape(std::size_t folder, std::unique_ptr<CMultiTexture> shape)
    {
        m_app.m_shapeFolders[folder]->m_shapes.push_back(std::move(shape));
        return m_app.m_shapeFolders[folder]->m_shapes.back().get();
    }

    // The new type joins the project list, then AddEmitterTypeShapesToProject points each of its
    // particle types at a project copy of its shape.
    CEmitterType* AddProjectType(std::initializer_list<CMultiTexture*> shapes)
    {
        m_app.m_projectEmitterTypes.push_back(TypeShowing(shapes));
        CEmitterType* type = m_app.m_projectEmitterTypes.back().get();
        m_app.AddEmitterTypeShapesToProject(*type);
        return type;
    }

    CMultiTexture* m_first = nullptr;
    CMultiTexture* m_second = nullptr;
    CMultiTexture* m_third = nullptr;
};

TEST_F(ShapeSharingTest, LibraryShapesAreFoundByTheirFramesAndCountedFolderByFolder)
{
    // The folder passed in is skipped: with -1 the first shape of folder 0 is returned; skipping 0
    // also passes the empty folder 1 and gives "second"; skipping 2 gives "first" again.
    EXPECT_EQ(m_app.FindFirstShape(-1), m_first);
    EXPECT_EQ(m_app.FindFirstShape(0), m_second);
    EXPECT_EQ(m_app.FindFirstShape(2), m_first);

    auto renamedCopy = Shape("another name", {{6, 6}});
    int folder = -1;
    int index = -1;
    // The match is by frames, not by name or address: a renamed copy of "third" is found at folder
    // 2, index 1.
    ASSERT_TRUE(m_app.FindLibraryShape(renamedCopy.get(), folder, index));
    EXPECT_EQ(folder, 2);
    EXPECT_EQ(index, 1);
    // A shape with no frames matches nothing, and neither does null.
    EXPECT_FALSE(m_app.FindLibraryShape(Shape("empty", {}).get(), folder, index));
    EXPECT_FALSE(m_app.FindLibraryShape(nullptr, folder, index));

    // Texture bases count frames over library shapes in folder order: "first" starts at 0 with
    // three frames, "second" at 3 with two, "third" at 5.
    EXPECT_EQ(m_app.GetShapeTextureBase(m_first, false), 0);
    EXPECT_EQ(m_app.GetShapeTextureBase(m_second, false), 3);
    EXPECT_EQ(m_app.GetShapeTextureBase(m_third, false), 5);
    // The base goes by the object, not its frames: a copy of "third" that the library does not
    // hold gives 0, not 5, and null gives 0 too.
    EXPECT_EQ(m_app.GetShapeTextureBase(renamedCopy.get(), false), 0);
    EXPECT_EQ(m_app.GetShapeTextureBase(nullptr, true), 0);
}

TEST_F(ShapeSharingTest, ParticleTypesShowOneProjectCopyOfEachPicture)
{
    // Two particle types show "second" and one shows nothing; the first two end up on a single
    // project copy.
    CEmitterType* type = AddProjectType({m_second, m_second, nullptr});
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);
    CMultiTexture* copy = m_app.m_projectShapes[0].get();
    // The copy is a new object, so project and library shapes can change apart.
    EXPECT_NE(copy, m_second);
    EXPECT_EQ(type->m_particleTypes[0]->m_shape, copy);
    EXPECT_EQ(type->m_particleTypes[1]->m_shape, copy);
    EXPECT_EQ(type->m_particleTypes[2]->m_shape, nullptr);

    // The same frames under another name share the copy.
    auto renamed = Shape("renamed", {{4}, {5}});
    CEmParticleType particleType;
    particleType.m_shape = renamed.get();
    // A shape with the same frames as an existing copy under another name is pointed at that copy;
    // no new copy is made.
    m_app.AddShapeToProject(particleType);
    EXPECT_EQ(particleType.m_shape, copy);

    // The same first frame but another second frame is another picture.
    auto secondDiffers = Shape("differs", {{4}, {9}});
    // The first frame matches the copy but the second does not, so all frames are compared and a
    // second copy is made.
    particleType.m_shape = secondDiffers.get();
    m_app.AddShapeToProject(particleType);
    ASSERT_EQ(m_app.m_projectShapes.size(), 2u);
    EXPECT_EQ(particleType.m_shape, m_app.m_projectShapes[1].get());
    // In the project the base is 2 because the copy of "second" holds two frames before it.
    EXPECT_EQ(m_app.GetShapeTextureBase(particleType.m_shape, true), 2);
    // FindProjectShape also matches by frames, finding the copy for the shape outside the project.
    EXPECT_EQ(m_app.FindProjectShape(secondDiffers.get()), m_app.m_projectShapes[1].get());
}

TEST_F(ShapeSharingTest, AProjectShapeGoesWithTheLastTypeThatShowsIt)
{
    CEmitterType* firstUser = AddProjectType({m_first, nullptr});
    CEmitterType* secondUser = AddProjectType({m_first});
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);

    // Another type still shows the copy, so releasing this one removes the type but keeps the
    // copy.
    m_app.ReleaseProjectEmitterType(firstUser);
    EXPECT_EQ(m_app.m_projectEmitterTypes.size(), 1u);
    EXPECT_EQ(m_app.m_projectShapes.size(), 1u);

    // The last type showing the copy goes, and the copy goes with it.
    m_app.ReleaseProjectEmitterType(secondUser);
    EXPECT_TRUE(m_app.m_projectEmitterTypes.empty());
    EXPECT_TRUE(m_app.m_projectShapes.empty());
}

TEST_F(ShapeSharingTest, ReleasingATypeRemovesEveryShapeOnlyItShows)
{
    // The outer two types share the copy of "first"; the middle one alone shows "second" and
    // "third".
    AddProjectType({m_first});
    CEmitterType* released = AddProjectType({m_second, m_third});
    AddProjectType({m_first});
    ASSERT_EQ(m_app.m_projectShapes.size(), 3u);
    const CMultiTexture* kept = m_app.m_projectShapes[0].get();

    // Both copies only the middle type shows go; the copy shared by the other two stays as the one
    // left.
    m_app.ReleaseProjectEmitterType(released);

    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);
    EXPECT_EQ(m_app.m_projectShapes[0].get(), kept);
    EXPECT_EQ(m_app.m_projectEmitterTypes.size(), 2u);
}

TEST_F(ShapeSharingTest, ATypeOutsideTheProjectIsLeftWithoutTheShapesThatWent)
{
    auto outside = TypeShowing({m_third});
    // A type outside the project list can still get project copies of its shapes.
    m_app.AddEmitterTypeShapesToProject(*outside);
    ASSERT_EQ(m_app.m_projectShapes.size(), 1u);

    // Releasing it removes the copy and sets its particle type's shape to null, so the type keeps
    // no pointer to the freed copy.
    m_app.ReleaseProjectEmitterType(outside.get());

    EXPECT_TRUE(m_app.m_projectShapes.empty());
    EXPECT_EQ(outside->m_particleTypes[0]->m_shape, nullptr);
}

}  // namespace

// A library that cannot be read says first, in plain words, what is wrong with it, then the
// detail; what was loaded stays.
TEST_F(EmitterLibraryFileTest, ALibraryThatCannotBeReadSaysWhatIsWrongWithItOnItsFirstLine)
{
    // The magic, one shape folder and its class record: the folder's record starts at byte 29.
    const std::vector<std::uint8_t> folderStart =
        ArchiveBytes().String("CRVlib1").Word(1).NewClass("CTextureGroup", 2).Get();
    // Bytes 0 to 28 are the magic, the folder count and the class record, so the folder's own data
    // would start at byte 29.
    ASSERT_EQ(folderStart.size(), 29u);
    // At byte 29 the escape bytes 0xFF and 0xFFFF lead to a 32-bit length of 0xB0000000, which is
    // 2952790016, far above the 16 MiB limit the message names.
    const std::vector<std::uint8_t> longName =
        ArchiveBytes().Bytes(folderStart).Byte(0xFF).Word(0xFFFF).Int(std::int32_t(0xB0000000u)).Get();
    // The class record asks for schema 3 of CTextureGroup, which the folder does not read.
    const std::vector<std::uint8_t> unreadableSchema =
        ArchiveBytes().String("CRVlib1").Word(1).NewClass("CTextureGroup", 3).String("Shapes").Word(0).Get();
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {"cut before the folder's name", folderStart,
         "The file ends early and may be incomplete.\nunexpected end of data: 1 bytes needed, 0 left at offset 29"},
        {"a schema the folder does not read", unreadableSchema,
         "The file is damaged at byte 10.\nschema 3 of class CTextureGroup is not readable at offset 10"},
        {"a folder name longer than a file holds", longName,
         "A record at byte 29 is longer than the file format allows.\n"
         "a string of 2952790016 bytes is longer than the 16 MiB that a file may hold at offset 29"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile("Default.sel", c.bytes);
        // m_ui gathers messages over all the cases, so the count before each load shows that
        // exactly one message was added.
        const std::size_t shown = m_ui.Texts().size();
        EXPECT_FALSE(m_app.LoadEmitterLibrary());
        ASSERT_EQ(m_ui.Texts().size(), shown + 1);
        // The message puts a plain sentence about the damage after the library name, and the
        // reader's detail with its offset on the next line.
        EXPECT_EQ(m_ui.Texts().back(), "Error reading library: Default. " + c.expected);
        // After each refused file the loaded library still stores to the reference bytes.
        EXPECT_EQ(StoreLibrary(m_app), m_library);
    }
}
