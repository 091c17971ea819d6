// A background picture that cannot be read in the heap there is: the picture reader refuses it
// as too large, and the background command asks for another file and leaves the layer as it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "stage/backgrounds/BackgroundCommand.h"
#include "support/HeapCeiling.h"

namespace
{

// Replace in the Background Image dialog, then the queued files in the Open dialog.
class CReplacingDialogs : public CBackgroundDialogs
{
public:
    // Whatever settings it is given, this answers with the Replace action, so the background
    // command goes on to ask for a file through ChooseBackgroundFile.
    std::optional<CBackgroundImageChoice> EditBackground(const CBackgroundImageSettings&) override
    {
        return CBackgroundImageChoice{CBackgroundImageChoice::EAction::Replace, 9, false};
    }
    // Hands out the queued files in order, one per call. With only the large picture queued, the
    // request that follows its refusal finds the queue empty and gets no file.
    std::optional<std::string> ChooseBackgroundFile(const CFileDialogOptions&) override
    {
        if (m_files.empty())
            return std::nullopt;
        // The front is copied before pop_front, since a reference to it would dangle once the
        // element is removed.
        const std::string file = m_files.front();
        m_files.pop_front();
        return file;
    }

    std::deque<std::string> m_files;
};

// Every hook adds to one counter, so the expected count of 0 shows the command reported no change
// of any kind to the stage.
class CCountingHooks : public CBackgroundStageHooks
{
public:
    void SetModified() override { ++m_calls; }
    void FreeBackgroundTextures(CLayer&) override { ++m_calls; }
    void StageResized() override { ++m_calls; }
    void RepaintWithNewBackgrounds() override { ++m_calls; }
    void InvalidateLayersPane() override { ++m_calls; }

    int m_calls = 0;
};

// Far below the 786 432 pixel bytes of the picture.
constexpr std::size_t kHeapCeiling = std::size_t(256) << 10;

class BackgroundLoadMemoryTest : public ::testing::Test
{
protected:
    // The 512 x 512 picture is saved before any heap ceiling exists, so writing it is never
    // limited; only the reads inside the tests are.
    BackgroundLoadMemoryTest()
    {
        CImage picture(512, 512);
        SaveImage(picture, m_largePath, CImageSaveOptions{});
    }
    // Lifts the ceiling after every test, so none is left in place when a test stops early.
    void TearDown() override { LiftHeapCeiling(); }

    QTemporaryDir m_folder;
    // Declared after m_folder, so the temporary folder exists when this path is built from it.
    const std::string m_largePath = m_folder.filePath("large.bmp").toStdString();
    CScriptedUserInterface m_ui;
    // Declared after m_ui, so the scope is given an interface that has already been constructed.
    CCurrentUiScope m_uiScope{m_ui};
};

TEST_F(BackgroundLoadMemoryTest, ThePictureReaderRefusesAPictureBeyondTheHeapAsTooLarge)
{
    // Both the header-only read and the full load must refuse the picture.
    const std::function<void()> reads[] = {
        [&] { ReadImageInfo(m_largePath); },
        [&] { LoadImage(m_largePath); },
    };
    for (const auto& read : reads)
    {
        // A fresh limit for each read; it ends with the loop body, before the next read and before
        // the check after the loop.
        const CHeapGrowthLimit limit(kHeapCeiling);
        try
        {
            read();
            // Reached only when the read returned without throwing.
            ADD_FAILURE() << "the picture was read";
        }
        catch (const CImageError& error)
        {
            EXPECT_EQ(error.kind(), CImageError::Kind::TooLarge);
            EXPECT_STREQ(error.what(), "Not enough memory for the BMP picture");
        }
    }
    // Once the ceiling is gone the same file reads normally, so the refusals came from the limit
    // and not from a bad file.
    EXPECT_EQ(ReadImageInfo(m_largePath).width, 512);
}

TEST_F(BackgroundLoadMemoryTest, ABackgroundBeyondTheHeapBringsTheOpenDialogBackAndTheLayerKeepsItsOwn)
{
    CGlintmoteApp app;
    CStageContent stage;
    stage.m_layers.push_back(std::make_unique<CLayer>());
    CLayer& layer = *stage.m_layers[0];
    layer.m_app = &app;
    layer.m_imageFolder = "/pictures";
    layer.m_imageFiles = {"old.bmp"};
    layer.m_imageCount = 1;
    layer.m_imageIndex = 0;
    // These values differ from any defaults, so the checks below would notice the command
    // overwriting them.
    layer.m_imageStartFrame = 3;
    layer.m_holdLastImage = 1;
    layer.m_showBackground = 1;
    stage.m_currentLayer = 0;
    CReplacingDialogs dialogs;
    dialogs.m_files = {m_largePath};
    CCountingHooks hooks;

    {
        // The ceiling covers only the command, not the checks that follow.
        const CHeapGrowthLimit limit(kHeapCeiling);
        LoadLayerBackground(stage, dialogs, hooks);
    }
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error loading: " + m_largePath + "\n\nNot enough memory for the BMP picture"});
    EXPECT_EQ(layer.m_imageFolder, "/pictures");
    EXPECT_EQ(layer.m_imageFiles, std::vector<std::string>{"old.bmp"});
    EXPECT_EQ(layer.m_imageCount, 1);
    EXPECT_EQ(layer.m_imageStartFrame, 3);
    EXPECT_EQ(layer.m_holdLastImage, 1);
    // With the layer untouched, no modified flag, texture release, resize or repaint may be
    // requested.
    EXPECT_EQ(hooks.m_calls, 0);
}

} // namespace
