/*
 * Exercises the project-notes, name-prompt, contact and about dialogs and the hyperlink label
 * under Google Test and Qt. Each test builds a dialog directly, drives it through accept, reject
 * or mouse clicks, and checks the text and state it leaves behind. The link tests run inside a
 * fixture that installs a scripted user interface as the current one for the fixture's lifetime,
 * so shell opens and messages are recorded rather than performed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "mainwnd/dialogs/AboutDlg.h"
#include "mainwnd/dialogs/ContactDlg.h"
#include "mainwnd/dialogs/EnterNameDlg.h"
#include "mainwnd/dialogs/LinkLabel.h"
#include "mainwnd/dialogs/ProjectNotesDlg.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

// Sends a left-button press and then a release two pixels in from the widget's top-left corner,
// straight to the widget through sendEvent, so no window has to be shown or exposed; the release
// carries no held buttons, as a real release would.
void Click(QWidget& widget)
{
    const QPointF inside(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget.mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget.mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TEST(ProjectNotesDlg, OkStoresTheNotesWithWindowsLineBreaksAndMarksModified)
{
    std::string notes = "first\r\nsecond";
    int marks = 0;
    // The callback counts how often the dialog marks the project modified; the dialog writes its
    // result back into notes.
    CProjectNotesDlg dialog(notes, [&marks] { ++marks; });
    EXPECT_EQ(dialog.windowTitle(), "Project Notes");
    // The stored CRLF breaks show as plain newlines, and the edit opens with no text selected.
    EXPECT_EQ(dialog.Edit()->toPlainText(), "first\nsecond");
    EXPECT_FALSE(dialog.Edit()->textCursor().hasSelection());

    // Unchanged text still marks the project modified.
    dialog.accept();
    EXPECT_EQ(notes, "first\r\nsecond");
    EXPECT_EQ(marks, 1);

    // Every newline in the edit is stored as CRLF, a trailing one included: "one\ntwo\n" becomes
    // "one\r\ntwo\r\n".
    dialog.Edit()->setPlainText("one\ntwo\n");
    dialog.accept();
    EXPECT_EQ(notes, "one\r\ntwo\r\n");
    EXPECT_EQ(marks, 2);
}

TEST(ProjectNotesDlg, CancelChangesNothing)
{
    std::string notes = " ";
    int marks = 0;
    CProjectNotesDlg dialog(notes, [&marks] { ++marks; });
    dialog.Edit()->setPlainText("typed");
    // Reject leaves the caller's string as it was, even after typing, and never calls the modified
    // callback.
    dialog.reject();
    EXPECT_EQ(notes, " ");
    EXPECT_EQ(marks, 0);
}

TEST(EnterNameDlg, ShowsThePromptAndTakesTheNameOnOk)
{
    CEnterNameDlg dialog;
    EXPECT_EQ(dialog.m_prompt, "New Library Emitter Name");
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Name");
    // m_prompt and m_name are read when the dialog is shown, so they are set before show(); the
    // prompt becomes the window title and the name fills the edit.
    dialog.m_prompt = "Layer Name";
    dialog.m_name = "Layer 3";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Layer Name");
    EXPECT_EQ(dialog.Edit()->text(), "Layer 3");
    dialog.Edit()->setText("Sky");
    // Reject keeps m_name; the second show refills the edit from it, so the text is typed again
    // before accept copies it back.
    dialog.reject();
    EXPECT_EQ(dialog.m_name, "Layer 3");
    dialog.show();
    dialog.Edit()->setText("Sky");
    dialog.accept();
    EXPECT_EQ(dialog.m_name, "Sky");
}

class LinkLabelTest : public ::testing::Test
{
protected:
    // m_scope is declared after m_ui, so it is built after the interface and destroyed before it,
    // and it never refers to a dead interface.
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_scope{m_ui};
};

TEST_F(LinkLabelTest, ClickOpensTheTargetAndMarksTheLinkVisited)
{
    CLinkLabel label("https://corvath.example", QString());
    EXPECT_EQ(label.URL(), "https://corvath.example");
    EXPECT_EQ(label.toolTip(), "https://corvath.example");
    EXPECT_TRUE(label.font().underline());
    // The text colour starts as the unvisited one and changes to the visited one after a
    // successful open, and it is also set into the palette's window-text role.
    EXPECT_EQ(label.TextColor(), QColor(0, 0, 238));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    Click(label);
    EXPECT_EQ(m_ui.OpenedWithShell(), std::vector<std::string>{"https://corvath.example"});
    EXPECT_TRUE(label.IsVisited());
    EXPECT_EQ(label.TextColor(), QColor(85, 26, 139));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(85, 26, 139));
    // A successful open shows no message.
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(LinkLabelTest, ALinkThatCannotOpenIsReported)
{
    CLinkLabel label(QString(), "mailto:someone@corvath.example");
    EXPECT_EQ(label.text(), "mailto:someone@corvath.example");
    // A failing shell open is reported through the interface's text output, and the label stays
    // unvisited.
    m_ui.SetShellOpenSucceeds(false);
    Click(label);
    EXPECT_FALSE(label.IsVisited());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Unable to open hyperlink:\n\nThere is no application "
                                                     "associated\nwith the given filename extension."});
}

TEST_F(LinkLabelTest, ContactDialogLinksTheWebSiteAndTheMailAddress)
{
    CContactDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Contact Corvath");
    EXPECT_EQ(dialog.WebLink()->URL(), dialog.WebLink()->text());
    // The mail link's target is its shown text with the mailto: scheme put in front, while the web
    // link's target is its text unchanged.
    EXPECT_EQ(dialog.MailLink()->URL(), "mailto:" + dialog.MailLink()->text());
    Click(*dialog.MailLink());
    EXPECT_EQ(m_ui.OpenedWithShell(), std::vector<std::string>{("mailto:" + dialog.MailLink()->text()).toStdString()});
}

// The version is the one of the project() call in CMake, handed to this test on its own.
TEST(AboutDlg, NamesTheProgramWithTheBuildsVersionAndClosesWithOk)
{
    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "About Sparvane");
    EXPECT_EQ(dialog.NameLabel()->text(), "Sparvane");
    EXPECT_EQ(dialog.VersionLabel()->text(), "Version " SPARVANE_PROJECT_VERSION);
    EXPECT_TRUE(dialog.CreditsLabel()->text().contains("Corvath"));

    dialog.show();
    // The box must hold exactly one button, which reads OK once any accelerator ampersand is
    // removed.
    const QList<QAbstractButton*> buttons = dialog.findChild<QDialogButtonBox*>()->buttons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text().remove('&'), "OK");
    QAbstractButton* ok = buttons.front();
    // A real click through QTest needs the window exposed first; the button's centre is mapped
    // into dialog coordinates because the click goes to the dialog's window handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&dialog, ok->rect().center()));
    // Clicking OK both accepts and hides the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
