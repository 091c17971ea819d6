// Reports raised while painting wait until the paint is over.
#include "stage/painting/PaintMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/model/EmitterFixture.h"

namespace
{

// Each test gets a scripted interface made current through m_uiScope, and a deferred queue that a
// CPaintMessageScope inside the test fills.
class PaintMessagesTest : public EmitterFixture
{
protected:
    CScriptedUserInterface m_ui;
    // Declared after m_ui, so m_ui exists when this scope takes it and is destroyed only after the
    // scope has put the previous interface back.
    CCurrentUiScope m_uiScope{m_ui};
    CDeferredMessages m_deferred;
};

} // namespace

TEST_F(PaintMessagesTest, MessagesRaisedInsideThePaintAreShownAfterItInOrderOnceEach)
{
    {
        // While this scope lives, reports through CurrentUi() go into m_deferred and not to m_ui.
        CPaintMessageScope scope(m_deferred);
        CurrentUi().ShowMessage("Error adding particle -- out of memory");
        CurrentUi().ShowMessage("error creating blocker DIB", MessageIcon::Stop);
        // A repeat of the first text: the expected list holds it once, in its first position.
        CurrentUi().ShowMessage("Error adding particle -- out of memory");
        EXPECT_TRUE(m_ui.Shown().empty());
    }
    EXPECT_TRUE(m_ui.Shown().empty()) << "ending the paint shows nothing by itself";
    ASSERT_TRUE(m_deferred.HasPending());

    // Showing the queue also empties it, as the HasPending check below confirms.
    m_deferred.ShowPending(CurrentUi());
    const std::vector<std::string> expected{"Error adding particle -- out of memory", "error creating blocker DIB"};
    EXPECT_EQ(m_ui.Texts(), expected);
    ASSERT_EQ(m_ui.Shown().size(), 2u);
    EXPECT_EQ(m_ui.Shown()[1].icon, MessageIcon::Stop);
    EXPECT_FALSE(m_deferred.HasPending());

    CurrentUi().ShowMessage("after the paint");
    EXPECT_EQ(m_ui.Texts().back(), "after the paint") << "the scope put the user interface back";
}

TEST_F(PaintMessagesTest, AModelReportDuringThePaintIsHeld)
{
    CLayer layer;
    layer.m_imageWidth = 4;
    layer.m_imageHeight = 4;
    // A 4 by 4 image of 64 bytes, that is 4 bytes per pixel, all set to 255.
    layer.m_imagePixels.assign(64, 255);
    CBlocker blocker(0.0f, 0.0f);
    blocker.m_layer = &layer;
    blocker.m_bgLayer = &layer;
    // Wider than any blocker image may be.
    for (const auto& [x, y] : {std::pair{-9000.0f, -5.0f}, {9000.0f, -5.0f}, {9000.0f, 5.0f}})
        blocker.m_points.push_back(std::make_unique<CEPoint>(x, y));
    {
        CPaintMessageScope scope(m_deferred);
        // RebuildImage reports through CurrentUi(), which the scope is holding.
        blocker.RebuildImage();
    }
    EXPECT_TRUE(m_ui.Shown().empty());
    m_deferred.ShowPending(CurrentUi());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"error creating blocker DIB"});
}

TEST_F(PaintMessagesTest, QuestionsAndDialogsInsideThePaintGetTheCautiousAnswerWithoutWaiting)
{
    // The scripted interface throws on any question or dialog it was not given an answer for.
    CPaintMessageScope scope(m_deferred);
    // Each call gets the negative choice (No, Cancel, no file, not opened) without reaching m_ui,
    // which would throw.
    EXPECT_EQ(CurrentUi().AskYesNo("Continue?"), Answer::No);
    EXPECT_EQ(CurrentUi().AskYesNoCancel("Save?"), Answer::Cancel);
    EXPECT_EQ(CurrentUi().AskOkCancel("Go on?", MessageIcon::Warning), Answer::Cancel);
    EXPECT_EQ(CurrentUi().ChooseFileToOpen({}), std::nullopt);
    EXPECT_EQ(CurrentUi().ChooseFileToSave({}), std::nullopt);
    EXPECT_FALSE(CurrentUi().OpenWithShell("file.txt"));
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_TRUE(m_ui.FileDialogs().empty());
    EXPECT_TRUE(m_ui.OpenedWithShell().empty());
    // These answers are returned at once and never queued.
    EXPECT_FALSE(m_deferred.HasPending());
}

TEST_F(PaintMessagesTest, AFatalErrorStillEndsTheProgramAtOnce)
{
    CPaintMessageScope scope(m_deferred);
    // A fatal error bypasses the queue: it is recorded on m_ui at once and throws CFatalErrorExit.
    EXPECT_THROW(CurrentUi().FatalError("Unable to create Windowed DC!"), CFatalErrorExit);
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].kind, CScriptedUserInterface::Kind::FatalError);
}
