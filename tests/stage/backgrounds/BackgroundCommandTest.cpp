// The layer-background command: the Background Image dialog's choices, the Open dialog until a
// usable file is chosen, sequences, movies and the stage size question.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "BackgroundFiles.h"
#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "stage/backgrounds/BackgroundCommand.h"
#include "stage/view/StageFileFilters.h"
#include "support/FileBytes.h"

namespace
{

using EAction = CBackgroundImageChoice::EAction;

// Answers the command's dialogs from queues; a dialog without an answer throws.
class CScriptedBackgroundDialogs : public CBackgroundDialogs
{
public:
    // Each call records the settings it was shown before looking for an answer, so m_edits still
    // holds the call when it throws. It then hands out the front of m_choices; a queued
    // std::nullopt plays the user's Cancel.
    std::optional<CBackgroundImageChoice> EditBackground(const CBackgroundImageSettings& current) override
    {
        m_edits.push_back(current);
        if (m_choices.empty())
            throw std::logic_error("unexpected Background Image dialog");
        const auto choice = m_choices.front();
        m_choices.pop_front();
        return choice;
    }

    // Same pattern as EditBackground: the options are logged first, then the front of m_files is
    // returned. A queued std::nullopt is Cancel in the Open dialog. Tests count m_openOptions to
    // learn how often the Open dialog came up.
    std::optional<std::string> ChooseBackgroundFile(const CFileDialogOptions& options) override
    {
        m_openOptions.push_back(options);
        if (m_files.empty())
            throw std::logic_error("unexpected Open dialog");
        const auto file = m_files.front();
        m_files.pop_front();
        return file;
    }

    // Answers are used front to back, in the order the command asks. A test queues one for each
    // dialog it expects, and any dialog beyond them throws.
    std::deque<std::optional<CBackgroundImageChoice>> m_choices;
    std::deque<std::optional<std::string>> m_files;
    // Every argument the command passed, kept so that tests can check what each dialog was shown.
    std::vector<CBackgroundImageSettings> m_edits;
    std::vector<CFileDialogOptions> m_openOptions;
};

// Records the command's effects on the stage as strings in call order, so a test can compare the
// whole sequence at once. SetModified is only counted, which keeps it out of m_calls.
class CRecordingHooks : public CBackgroundStageHooks
{
public:
    void SetModified() override { ++m_modified; }
    void FreeBackgroundTextures(CLayer& layer) override
    {
        m_calls.push_back("free textures of " + layer.m_name);
        // Clearing the names stands in for freeing them, so ExpectSkyHasNoBackground can demand an
        // empty m_textureNames after Remove.
        layer.m_textureNames.clear();
    }
    void StageResized() override { m_calls.push_back("stage resized"); }
    void RepaintWithNewBackgrounds() override
    {
        m_calls.push_back("repaint");
        // m_onRepaint lets a test change layers at the moment of the repaint.
        // StageTakesThePicturesSizeOnYes uses it to put Ground's reloaded frames in place before
        // the thumbnails are made.
        if (m_onRepaint)
            m_onRepaint();
    }
    void InvalidateLayersPane() override { m_calls.push_back("layers pane"); }

    int m_modified = 0;
    std::vector<std::string> m_calls;
    std::function<void()> m_onRepaint;
};

class BackgroundCommandTest : public ::testing::Test
{
protected:
    // Ground sits at index 0 and Sky at index 1, and the current layer is 1, so every Run works on
    // Sky. The 4x3 stage matches NumberedPicture(4, 3), so those pictures raise no stage-size
    // question. The rate of 30 is what a movie's rate is checked against, as in the 15 fps
    // message.
    BackgroundCommandTest()
    {
        m_app.m_frameRate = 30;
        for (const char* name : {"Ground", "Sky"})
        {
            m_stage.m_layers.push_back(std::make_unique<CLayer>());
            m_stage.m_layers.back()->m_name = name;
        }
        m_stage.m_currentLayer = 1;
        m_stage.m_stageWidth = 4;
        m_stage.m_stageHeight = 3;
    }

    CLayer& Sky() { return *m_stage.m_layers[1]; }
    CLayer& Ground() { return *m_stage.m_layers[0]; }
    std::string Folder() const { return m_dir.path().toStdString(); }
    // Folder() is the temporary directory, which is also what the command is expected to store in
    // m_imageFolder.
    std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }

    // Answers must be queued before Run, because the scripted dialogs throw and the scripted UI
    // has nothing to give once their queues are empty.
    void Run() { LoadLayerBackground(m_stage, m_dialogs, m_hooks); }

    // Sky with a movie of its own sound as its background, as the command leaves it.
    void GiveSkyAMovieWithSound()
    {
        // The movie is written at the project's rate of 30, so loading it shows no rate warning.
        ASSERT_NO_FATAL_FAILURE(WriteMovie(PathOf("clip.avi"), 4, 3, 2, 30, true));
        m_dialogs.m_files.push_back(PathOf("clip.avi"));
        Run();
        ASSERT_NE(Sky().m_aviReader, nullptr);
        ASSERT_TRUE(Sky().m_aviReader->HasAudio());
        // Filler (value 9, texture names 7 and 8) so that later checks can tell whether the
        // command cleared this state or left it alone. 56 by 42 is the thumbnail size that
        // StageTakesThePicturesSizeOnYes expects.
        Sky().m_imagePixels.assign(4 * 3 * 4, 9);
        Sky().m_imageLoaded = 1;
        Sky().m_combinedPixels.assign(56 * 42 * 4, 9);
        Sky().m_scaledPixels.assign(16, 9);
        Sky().m_textureNames = {7, 8};
        Sky().m_colorKeysOn = 1;
        Sky().m_useImageAlpha = 1;
        // A fresh recorder, so the setup's own modified count and calls do not count toward the
        // test that follows.
        m_hooks = CRecordingHooks();
    }

    // The complete empty state after a failed load or Remove: counts are 0, the index is -1, every
    // buffer is empty and every flag is 0.
    void ExpectSkyHasNoBackground()
    {
        EXPECT_EQ(Sky().m_aviReader, nullptr) << "the movie and its sound are released";
        EXPECT_TRUE(Sky().m_imageFiles.empty());
        EXPECT_TRUE(Sky().m_imageFolder.empty());
        EXPECT_EQ(Sky().m_imageCount, 0);
        EXPECT_EQ(Sky().m_imageIndex, -1);
        EXPECT_EQ(Sky().m_imageLoaded, 0);
        EXPECT_TRUE(Sky().m_imagePixels.empty());
        EXPECT_TRUE(Sky().m_combinedPixels.empty());
        EXPECT_TRUE(Sky().m_scaledPixels.empty());
        EXPECT_TRUE(Sky().m_textureNames.empty());
        EXPECT_EQ(Sky().m_showBackground, 0);
        EXPECT_EQ(Sky().m_colorKeysOn, 0);
        EXPECT_EQ(Sky().m_useImageAlpha, 0);
        EXPECT_EQ(Sky().m_imageHasAlpha, 0);
    }

    // Declaration order matters here: m_uiScope is built from m_ui, so m_ui must come first.
    // Members are destroyed in reverse order, so the scope ends before m_ui goes.
    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CStageContent m_stage;
    CScriptedBackgroundDialogs m_dialogs;
    CRecordingHooks m_hooks;
};

// Sky has no background yet, so the command goes straight to the Open dialog.
TEST_F(BackgroundCommandTest, PictureOfTheStagesSizeBecomesTheBackground)
{
    WritePicture(PathOf("sky.png"), NumberedPicture(4, 3));
    auto blocker = std::make_unique<CBlocker>();
    blocker->m_useLayersBelow = 1;
    blocker->m_layer = &Sky();
    blocker->m_bgLayer = &Ground();
    Sky().m_blockers.push_back(std::move(blocker));
    m_dialogs.m_files.push_back(PathOf("sky.png"));
    Run();

    ASSERT_EQ(m_dialogs.m_openOptions.size(), 1u);
    EXPECT_EQ(m_dialogs.m_openOptions[0].filter, kBackgroundOpenFilter);
    EXPECT_EQ(m_dialogs.m_openOptions[0].defaultExtension, kBackgroundOpenExtensions);
    EXPECT_TRUE(m_dialogs.m_edits.empty()) << "no background yet: no Background Image dialog";
    EXPECT_EQ(Sky().m_imageFolder, Folder());
    EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"sky.png"});
    EXPECT_EQ(Sky().m_imageCount, 1);
    EXPECT_EQ(Sky().m_showBackground, 1);
    EXPECT_GE(m_hooks.m_modified, 1);
    // There is no "stage resized" because the picture matches the 4x3 stage, and there is no
    // texture freeing because nothing was loaded before.
    EXPECT_EQ(m_hooks.m_calls, (std::vector<std::string>{"repaint", "layers pane"}));
    // The blocker pointed at Ground before the command; afterwards it is expected to point at Sky,
    // the layer that now has a background.
    EXPECT_EQ(Sky().m_blockers[0]->m_bgLayer, &Sky()) << "blockers choose their background again";
    EXPECT_EQ(Sky().m_blockers[0]->m_needsRebuild, 1);
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(BackgroundCommandTest, NumberedPictureOffersItsSequence)
{
    // The files are written from 12 down to 1, so the ascending list checked below cannot simply
    // reflect the order the files were created in. fire12.png does not follow the four-digit
    // pattern and is not counted, which leaves 12.
    for (int number = 12; number >= 1; --number)
        WritePicture(PathOf((number < 10 ? "fire000" : "fire00") + std::to_string(number) + ".png"),
                     NumberedPicture(4, 3));
    WritePicture(PathOf("fire12.png"), NumberedPicture(4, 3));
    std::vector<std::string> sequence;
    for (int number = 1; number <= 12; ++number)
        sequence.push_back((number < 10 ? "fire000" : "fire00") + std::to_string(number) + ".png");

    m_ui.QueueAnswer(Answer::Yes);
    m_dialogs.m_files.push_back(PathOf("fire0007.png"));
    Run();
    // The exact wording of the question, including the double spaces around the file name and the
    // count.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"fire0007.png  appears to be part of\na sequence of  12  "
                                                     "files.\n\nDo you want to use\nthe sequence?"});
    EXPECT_EQ(Sky().m_imageFiles, sequence);
    EXPECT_EQ(Sky().m_imageCount, 12);

    // No keeps only the chosen picture; Replace starts from nothing.
    m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Replace, 0, true});
    // Sky now has a background, so the Background Image dialog comes first (its Replace choice was
    // queued above). It is followed by the Open dialog and then the sequence question, which is
    // answered No.
    m_dialogs.m_files.push_back(PathOf("fire0007.png"));
    m_ui.QueueAnswer(Answer::No);
    Run();
    EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"fire0007.png"});
    EXPECT_EQ(Sky().m_imageCount, 1);
    // Every queued answer was used, so the command asked nothing more than these questions.
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

TEST_F(BackgroundCommandTest, UnreadableFileLeavesNothingBehindSoCancelEndsTheCommand)
{
    // A sequence of two unreadable files, taken; then Cancel.
    WriteBytes(PathOf("bad0001.png"), "not a picture");
    WriteBytes(PathOf("bad0002.png"), "not a picture");
    // Yes accepts the two-file sequence. Reading bad0001.png then fails, the error is shown and
    // the Open dialog comes back, where the queued std::nullopt cancels. That makes two Open
    // dialogs.
    m_ui.QueueAnswer(Answer::Yes);
    m_dialogs.m_files = {PathOf("bad0001.png"), std::nullopt};
    Run();
    EXPECT_THAT(m_ui.Texts().back(),
                ::testing::StartsWith("Error loading: " + PathOf("bad0001.png") + "\n\nNot a readable PNG file: "));
    EXPECT_EQ(m_dialogs.m_openOptions.size(), 2u);
    ExpectSkyHasNoBackground();
    // A load that fails marks nothing modified.
    EXPECT_EQ(m_hooks.m_modified, 0);

    // After the unreadable file a good one is all the layer holds.
    WritePicture(PathOf("good.png"), NumberedPicture(4, 3));
    m_ui.QueueAnswer(Answer::Yes);
    // bad0002.png forms a sequence with bad0001.png, so it gets the queued Yes; its load fails.
    // The second Open dialog gives good.png, and nothing of the failed sequence stays in
    // m_imageFiles.
    m_dialogs.m_files = {PathOf("bad0002.png"), PathOf("good.png")};
    Run();
    EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"good.png"});
    EXPECT_EQ(Sky().m_imageCount, 1);
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

// Only a format we do not read is unsupported; a file of a format we read that cannot be read is
// damaged or unreadable, and the message says why. Either way the Open dialog comes back.
TEST_F(BackgroundCommandTest, DamagedPicturesAreToldApartFromUnsupportedFormats)
{
    // Found by fuzzing: a PICT pixmap whose bounds made the reader ask for 2.2 GB at once.
    const std::vector<std::uint8_t> finding = ReadBytes(SPARVANE_FUZZ_REGRESSIONS "/image/pict-pixmap-asks-2.2-gb");
    ASSERT_FALSE(finding.empty());
    WriteBytes(PathOf("damaged.pct"), std::string(finding.begin() + 1, finding.end()));
    WriteBytes(PathOf("empty.png"), "");
    WriteBytes(PathOf("notes.txt"), "not a picture");
    WriteBytes(PathOf("shape.cmp"), "CMP");
    struct CCase
    {
        const char* name;
        std::string message;
        // True when the reader adds its own reason after the fixed text. In that case only the
        // prefix is compared, and the message must be longer than the prefix.
        bool readersReasonFollows;
    };
    const CCase cases[] = {
        {"damaged.pct", "Error loading: " + PathOf("damaged.pct") + "\n\nNot a readable PCT file: ", true},
        {"empty.png", "Error loading: " + PathOf("empty.png") + "\n\nThe image file is empty", false},
        {"notes.txt", "Unsupported file format.", false},
        {"shape.cmp", "Unsupported file format.", false},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case queues its file and then Cancel for the Open dialog that comes back. Clearing
        // m_openOptions below keeps the count of 2 per case.
        m_dialogs.m_files = {PathOf(test.name), std::nullopt};
        Run();
        const std::vector<std::string> texts = m_ui.Texts();
        ASSERT_FALSE(texts.empty());
        const std::string& message = texts.back();
        if (test.readersReasonFollows)
        {
            EXPECT_THAT(message, ::testing::StartsWith(test.message));
            EXPECT_GT(message.size(), test.message.size());
        }
        else
        {
            EXPECT_EQ(message, test.message);
        }
        EXPECT_EQ(m_dialogs.m_openOptions.size(), 2u) << "the Open dialog comes back";
        m_dialogs.m_openOptions.clear();
        ExpectSkyHasNoBackground();
    }
    EXPECT_EQ(m_hooks.m_modified, 0);
}

TEST_F(BackgroundCommandTest, MovieNamedInCapitalsIsAMovieAndItsRateIsChecked)
{
    // The name is in capitals and still gets movie handling. Its rate of 15 differs from the
    // project's 30, which produces a warning but keeps the movie.
    ASSERT_NO_FATAL_FAILURE(WriteMovie(PathOf("CLIP.AVI"), 4, 3, 3, 15));
    m_dialogs.m_files.push_back(PathOf("CLIP.AVI"));
    Run();
    EXPECT_EQ(m_ui.Texts(),
              std::vector<std::string>{"The framerate of this AVI (15 fps) is not\nthe same as the project framerate "
                                       "(30 fps).\n\nThe AVI will still be used, but results may\nnot be what you "
                                       "intended."});
    ASSERT_NE(Sky().m_aviReader, nullptr);
    EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"CLIP.AVI"});
    EXPECT_EQ(Sky().m_imageCount, 1);
    // A movie loads as a single entry, with its index set to 0 at once.
    EXPECT_EQ(Sky().m_imageIndex, 0);
    EXPECT_EQ(Sky().m_showBackground, 1);
}

TEST_F(BackgroundCommandTest, MovieThatDoesNotOpenLeavesNoBackground)
{
    WriteBytes(PathOf("broken.avi"), "RIFF but no movie");
    m_dialogs.m_files.push_back(PathOf("broken.avi"));
    Run();
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error initializing AVI."});
    EXPECT_EQ(Sky().m_aviReader, nullptr);
    EXPECT_EQ(Sky().m_imageCount, 0);
    EXPECT_EQ(Sky().m_showBackground, 0);
    // Unlike a picture that cannot be read, a movie that fails to open does not bring the Open
    // dialog back.
    EXPECT_EQ(m_dialogs.m_openOptions.size(), 1u);
}

TEST_F(BackgroundCommandTest, StageTakesThePicturesSizeOnYes)
{
    WritePicture(PathOf("wide.png"), NumberedPicture(8, 6));
    // Ground already holds a loaded 4x3 image, so it is the layer whose thumbnail is rebuilt after
    // the stage grows.
    Ground().m_imageLoaded = 1;
    Ground().m_imageWidth = 4;
    Ground().m_imageHeight = 3;
    Ground().m_imagePixels.assign(4 * 3 * 4, 0);
    // The repaint loads the frames again at the new size; the thumbnails are made after it.
    m_hooks.m_onRepaint = [this]() {
        Ground().m_imageWidth = 8;
        Ground().m_imageHeight = 6;
        // These pixels differ from the old zeroes, so m_combinedPixels[0] being 255 proves the
        // thumbnail was built after the repaint.
        Ground().m_imagePixels = BottomUpRows(CImage(8, 6, CRgba{255, 0, 0, 255}));
    };
    m_ui.QueueAnswer(Answer::Yes);
    m_dialogs.m_files.push_back(PathOf("wide.png"));
    Run();
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Image is not the same size as the stage.\nMake stage same "
                                                     "size as image?"});
    EXPECT_EQ(m_stage.m_stageWidth, 8);
    EXPECT_EQ(m_stage.m_stageHeight, 6);
    // The stage is resized before the repaint, so the repaint works at the new 8x6 size.
    EXPECT_EQ(m_hooks.m_calls, (std::vector<std::string>{"stage resized", "repaint", "layers pane"}));
    EXPECT_EQ(Ground().m_alphaModeChanged, 1);
    EXPECT_EQ(Sky().m_alphaModeChanged, 0) << "nothing loaded yet";
    ASSERT_EQ(Ground().m_combinedWidth, 56);
    ASSERT_EQ(Ground().m_combinedHeight, 42);
    EXPECT_EQ(Ground().m_combinedPixels[0], 255) << "made from the pixels the repaint loaded";
    EXPECT_TRUE(Sky().m_combinedPixels.empty()) << "the new background's thumbnail comes with its first frame";

    // No leaves the stage as it is.
    WritePicture(PathOf("other.png"), NumberedPicture(5, 5));
    // other.png is 5x5 against the 8x6 stage, so the question comes again. The queued answers
    // follow the order the command asks: Background Image dialog, Open dialog, then the size
    // question.
    m_ui.QueueAnswer(Answer::No);
    m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Replace, 0, true});
    m_dialogs.m_files.push_back(PathOf("other.png"));
    Run();
    EXPECT_EQ(m_stage.m_stageWidth, 8);
    EXPECT_EQ(m_stage.m_stageHeight, 6);
}

TEST_F(BackgroundCommandTest, BackgroundImageDialogShowsTheBackgroundAndKeepsItsSettings)
{
    ASSERT_NO_FATAL_FAILURE(GiveSkyAMovieWithSound());
    Sky().m_imageStartFrame = 4;
    Sky().m_holdLastImage = 0;

    // std::nullopt is Cancel in the Background Image dialog: the dialog is shown the current
    // settings, and nothing changes.
    m_dialogs.m_choices.push_back(std::nullopt);
    Run();
    ASSERT_EQ(m_dialogs.m_edits.size(), 1u);
    // The dialog is shown the full path of the current background, not just the stored file name.
    EXPECT_EQ(m_dialogs.m_edits[0].currentPath, PathOf("clip.avi"));
    EXPECT_EQ(m_dialogs.m_edits[0].startFrame, 4);
    EXPECT_FALSE(m_dialogs.m_edits[0].holdLastImage);
    EXPECT_EQ(m_hooks.m_modified, 0) << "Cancel";
    EXPECT_TRUE(m_hooks.m_calls.empty());

    // Keep changes only the start frame and the hold flag. It marks the project modified but
    // triggers no repaint or texture work, and the movie stays.
    m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Keep, 9, true});
    Run();
    EXPECT_EQ(Sky().m_imageStartFrame, 9);
    EXPECT_EQ(Sky().m_holdLastImage, 1);
    EXPECT_EQ(m_hooks.m_modified, 1);
    EXPECT_TRUE(m_hooks.m_calls.empty());
    EXPECT_NE(Sky().m_aviReader, nullptr);
    EXPECT_EQ(m_dialogs.m_openOptions.size(), 1u) << "only the first command's";
}

TEST_F(BackgroundCommandTest, RemoveTakesTheMovieAndItsSoundAway)
{
    ASSERT_NO_FATAL_FAILURE(GiveSkyAMovieWithSound());
    // Remove applies the dialog's start frame and hold flag even while it clears the background
    // itself.
    m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Remove, 2, false});
    Run();
    ExpectSkyHasNoBackground();
    EXPECT_EQ(Sky().m_imageStartFrame, 2);
    EXPECT_EQ(Sky().m_holdLastImage, 0);
    EXPECT_EQ(m_hooks.m_modified, 1);
    // The textures are freed before the repaint, so the repaint cannot show the old background.
    EXPECT_EQ(m_hooks.m_calls, (std::vector<std::string>{"free textures of Sky", "repaint", "layers pane"}));
    EXPECT_EQ(m_dialogs.m_openOptions.size(), 1u) << "no Open dialog after Remove";
}

TEST_F(BackgroundCommandTest, ReplaceKeepsTheBackgroundUntilANewFileIsChosenAndRead)
{
    ASSERT_NO_FATAL_FAILURE(GiveSkyAMovieWithSound());
    Sky().m_imageStartFrame = 6;
    Sky().m_holdLastImage = 0;
    // The pointer is kept to check below that the very same reader object survives, not just an
    // equal one.
    const CMovieReader* movie = Sky().m_aviReader.get();
    WriteBytes(PathOf("broken.avi"), "RIFF but no movie");
    WriteBytes(PathOf("bad.png"), "not a picture");
    WritePicture(PathOf("good.png"), NumberedPicture(4, 3));

    // Cancel in the Open dialog; a movie that does not open; a picture that cannot be read, then
    // Cancel.
    const std::vector<std::vector<std::optional<std::string>>> keeping = {
        {std::nullopt}, {PathOf("broken.avi")}, {PathOf("bad.png"), std::nullopt}};
    for (const auto& files : keeping)
    {
        m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Replace, 2, true});
        m_dialogs.m_files.assign(files.begin(), files.end());
        Run();
        EXPECT_EQ(Sky().m_aviReader.get(), movie);
        EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"clip.avi"});
        EXPECT_EQ(Sky().m_imageFolder, Folder());
        EXPECT_EQ(Sky().m_imageCount, 1);
        EXPECT_EQ(Sky().m_imageIndex, 0);
        EXPECT_EQ(Sky().m_imageStartFrame, 6);
        EXPECT_EQ(Sky().m_holdLastImage, 0);
        EXPECT_EQ(Sky().m_showBackground, 1);
        EXPECT_EQ(Sky().m_colorKeysOn, 1);
        EXPECT_EQ(Sky().m_useImageAlpha, 1);
        EXPECT_EQ(Sky().m_imagePixels, std::vector<std::uint8_t>(4 * 3 * 4, 9));
        EXPECT_EQ(Sky().m_textureNames, (std::vector<unsigned>{7, 8}));
        EXPECT_EQ(m_hooks.m_modified, 0);
        EXPECT_TRUE(m_hooks.m_calls.empty());
    }

    // A picture that reads replaces the movie, with the start frame and hold flag of the dialog.
    m_dialogs.m_choices.push_back(CBackgroundImageChoice{EAction::Replace, 2, true});
    m_dialogs.m_files.push_back(PathOf("good.png"));
    Run();
    EXPECT_EQ(Sky().m_aviReader, nullptr);
    EXPECT_EQ(Sky().m_imageFiles, std::vector<std::string>{"good.png"});
    EXPECT_EQ(Sky().m_imageCount, 1);
    EXPECT_EQ(Sky().m_imageStartFrame, 2);
    EXPECT_EQ(Sky().m_holdLastImage, 1);
    EXPECT_EQ(Sky().m_colorKeysOn, 0);
    EXPECT_TRUE(Sky().m_imagePixels.empty());
    EXPECT_EQ(m_hooks.m_modified, 1);
    EXPECT_EQ(m_hooks.m_calls, (std::vector<std::string>{"free textures of Sky", "repaint", "layers pane"}));
}

TEST(WholeFramesPerSecondTest, RatesThatAreNoNumberOfFramesGiveZero)
{
    // A rate is cut down to whole frames (29.97 gives 29). Zero, infinity, NaN, negative rates and
    // a rate as large as 1e12 all give 0.
    EXPECT_EQ(WholeFramesPerSecond(29.97), 29);
    EXPECT_EQ(WholeFramesPerSecond(30.0), 30);
    EXPECT_EQ(WholeFramesPerSecond(0.0), 0);
    EXPECT_EQ(WholeFramesPerSecond(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(WholeFramesPerSecond(std::nan("")), 0);
    EXPECT_EQ(WholeFramesPerSecond(-25.0), 0);
    EXPECT_EQ(WholeFramesPerSecond(1e12), 0);
}

} // namespace
