/*
 * Tests of the numeric edit and the frame/value dialog built on it: which typed and pasted
 * characters the edit keeps, how its text becomes a number, when the dialog's OK is enabled, and
 * what the prompt returns. Key presses are sent with key code 0 and the character only as text, so
 * the edit's filter acts on the character itself. The prompt test answers the modal dialog from a
 * zero-delay timer, which fires once AskNumber's modal loop is running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <climits>
#include <string>

#include "mainwnd/dialogs/FrameValueDlg.h"
#include "mainwnd/dialogs/NumericEdit.h"

namespace
{

// Sends one key press per character with key code 0 and the character as its text; no release is
// sent.
void Type(QWidget& widget, const QString& text)
{
    for (QChar ch : text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&widget, &press);
    }
}

TEST(NumericEdit, TypingPassesDigitsSpaceMinusAndPointOnly)
{
    CNumericEdit edit;
    const std::string passed = "0123456789 -.";
    int ignored = 0;
    // Tries every printable ASCII code, 0x20..0x7E, which is 95 codes. The edit keeps 13 of them
    // (ten digits, space, minus and point), so 82 are dropped.
    for (int code = 0x20; code <= 0x7E; ++code)
    {
        SCOPED_TRACE(code);
        edit.clear();
        Type(edit, QString(QChar(code)));
        const bool expected = passed.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(edit.text(), expected ? QString(QChar(code)) : QString());
        EXPECT_EQ(IsNumericEditCharacter(QChar(code)), expected);
        ignored += expected ? 0 : 1;
    }
    EXPECT_EQ(ignored, 82);
    // Control characters such as backspace go through.
    EXPECT_TRUE(IsNumericEditCharacter(QChar(8)));

    // Letters are dropped from the middle of the typing. Number then reads "-12.5" as -12,
    // dropping the fraction.
    edit.clear();
    Type(edit, "-1a2.5");
    EXPECT_EQ(edit.text(), "-12.5");
    EXPECT_EQ(edit.Number(), -12);
}

TEST(NumericEdit, PastedTextMustBeMadeOfNumberCharacters)
{
    struct PasteCase
    {
        const char* pasted;
        const char* text;
        std::optional<int> number;
    };
    // A paste with any character outside the set is refused whole. Accepted text still gives no
    // number when it is not a single integer, such as an inner space or a double minus. A number
    // past int's range is held at INT_MAX or INT_MIN.
    const PasteCase cases[] = {
        {"abc", "", std::nullopt},
        {"12a", "", std::nullopt},
        {"1.5", "1.5", 1},
        {"1.5a", "", std::nullopt},
        {" -42 ", " -42 ", -42},
        {"4 2", "4 2", std::nullopt},
        {"--5", "--5", std::nullopt},
        {"99999999999", "99999999999", INT_MAX},
        {"-99999999999", "-99999999999", INT_MIN},
    };
    for (const PasteCase& c : cases)
    {
        SCOPED_TRACE(c.pasted);
        // A fresh edit for each case, so no text from an earlier case remains.
        CNumericEdit edit;
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        edit.paste();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(edit.Number(), c.number);
    }
}

TEST(FrameValueDlg, OkIsEnabledOnlyWhileTheBoxHoldsANumber)
{
    // false opens the value mode, labelled "Value:"; true opens the frame mode, labelled "Frame:".
    CFrameValueDlg dialog(false);
    QPushButton* ok = dialog.Buttons()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Value:");
    EXPECT_TRUE(dialog.Edit()->text().isEmpty());
    EXPECT_FALSE(ok->isEnabled());
    // A lone minus is not a number, so OK stays disabled and accept() has no effect: the result
    // stays Rejected.
    Type(*dialog.Edit(), "-");
    EXPECT_FALSE(ok->isEnabled());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The typing appends to the minus already there, giving -12.
    Type(*dialog.Edit(), "12");
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_value, -12);

    CFrameValueDlg frameDialog(true);
    EXPECT_EQ(frameDialog.findChild<QLabel*>()->text(), "Frame:");
}

TEST(FrameValueDlg, PromptAnswersTheTypedNumberOrNothing)
{
    QWidget parent;
    CFrameValuePrompt prompt(&parent);
    // Each answer is queued before AskNumber blocks. It finds the active modal dialog, checks that
    // it is in frame mode, and then either rejects it or types the number and presses OK.
    auto answer = [](const QString& typed) {
        QTimer::singleShot(0, [typed] {
            auto* dialog = qobject_cast<CFrameValueDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->m_frameMode, 1);
            if (typed.isEmpty())
            {
                dialog->reject();
                return;
            }
            Type(*dialog->Edit(), typed);
            dialog->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
    };
    answer("250");
    EXPECT_EQ(prompt.AskNumber(GraphNumberKind::Frame), 250);
    // A rejected dialog makes AskNumber return no value.
    answer("");
    EXPECT_EQ(prompt.AskNumber(GraphNumberKind::Frame), std::nullopt);
}

} // namespace
