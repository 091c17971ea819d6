// The Background Image dialog: what it shows and what each way out of it chooses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "stage/backgrounds/BackgroundImageDlg.h"

namespace
{

using EAction = CBackgroundImageChoice::EAction;

// The dialog starts with start frame 4, counted from 0, and hold turned off.
class BackgroundImageDlgTest : public ::testing::Test
{
protected:
    // A missing control throws with its name, so a renamed object name fails the test clearly
    // instead of dereferencing null.
    template <class Widget>
    Widget& Find(const char* name)
    {
        auto* widget = m_dialog.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            throw std::logic_error(std::string("no control ") + name);
        return *widget;
    }

    CBackgroundImageDlg m_dialog{CBackgroundImageSettings{"/pictures/fire0001.png", 4, false}};
};

// The stored start frame 4 appears as 5 because the spin box counts from 1.
TEST_F(BackgroundImageDlgTest, ShowsTheBackgroundWithTheStartFrameCountedFromOne)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Background Image"));
    EXPECT_EQ(Find<QLineEdit>("currentEdit").text(), QStringLiteral("/pictures/fire0001.png"));
    EXPECT_TRUE(Find<QLineEdit>("currentEdit").isReadOnly());
    EXPECT_EQ(Find<QSpinBox>("startFrameSpin").value(), 5);
    EXPECT_EQ(Find<QSpinBox>("startFrameSpin").minimum(), 1);
    EXPECT_EQ(Find<QSpinBox>("startFrameSpin").maximum(), 10000);
    EXPECT_FALSE(Find<QCheckBox>("holdCheck").isChecked());
    EXPECT_EQ(Find<QCheckBox>("holdCheck").text(), QStringLiteral("Hold last frame after sequence is finished"));
    QStringList labels;
    for (const QLabel* label : m_dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Current image, sequence or AVI:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Start at project frame:")));
}

// Spin value 1 comes back as start frame 0. One click turns hold from off to on.
TEST_F(BackgroundImageDlgTest, OkKeepsTheBackgroundWithTheNewSettings)
{
    Find<QSpinBox>("startFrameSpin").setValue(1);
    Find<QCheckBox>("holdCheck").click();
    m_dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    const CBackgroundImageChoice choice = m_dialog.Choice();
    EXPECT_EQ(choice.action, EAction::Keep);
    EXPECT_EQ(choice.startFrame, 0);
    EXPECT_TRUE(choice.holdLastImage);
}

// The result is preset to Rejected, so Accepted can only come from the button itself. Untouched
// settings come back as given: frame 9 and hold on.
TEST_F(BackgroundImageDlgTest, RemoveAndReplaceEndTheDialogAtOnce)
{
    for (const auto& [button, action] : {std::pair{"removeButton", EAction::Remove}, std::pair{"replaceButton", EAction::Replace}})
    {
        CBackgroundImageDlg dialog(CBackgroundImageSettings{"/pictures/clip.avi", 9, true});
        dialog.setResult(QDialog::Rejected);
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << button;
        EXPECT_EQ(dialog.Choice().action, action) << button;
        EXPECT_EQ(dialog.Choice().startFrame, 9);
        EXPECT_TRUE(dialog.Choice().holdLastImage);
    }
}

} // namespace
