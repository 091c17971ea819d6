// The Blocker Properties dialog: shows the name and the layers-below flag, stores both on OK
// and nothing on Cancel.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QLineEdit>

#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "stage/properties/BlockerPropertiesDialog.h"

namespace
{

// The fixture builds the dialog on a blocker named "Tree" whose m_useLayersBelow is left as
// constructed, which the tests expect to be 0. The controls are found by object name, so renaming
// "nameEdit" or "useLayersBelowCheck" in the dialog leaves these pointers null.
class BlockerPropertiesDialogTest : public ::testing::Test
{
protected:
    BlockerPropertiesDialogTest()
    {
        m_blocker.m_name = "Tree";
        m_dialog = std::make_unique<CBlockerPropertiesDialog>(m_blocker);
        m_nameEdit = m_dialog->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
        m_check = m_dialog->findChild<QCheckBox*>(QStringLiteral("useLayersBelowCheck"));
    }

    // click() toggles the check box, so the flag ends at 1 only because it starts unchecked.
    void ChangeEverything()
    {
        m_nameEdit->setText(QStringLiteral("Rock"));
        m_check->click();
    }

    // Declared first, so the application object is built before the dialog and destroyed after it.
    CGlintmoteApp m_app;
    CBlocker m_blocker;
    std::unique_ptr<CBlockerPropertiesDialog> m_dialog;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_check = nullptr;
};

} // namespace

TEST_F(BlockerPropertiesDialogTest, ShowsTheSettings)
{
    ASSERT_NE(m_nameEdit, nullptr);
    ASSERT_NE(m_check, nullptr);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Blocker Properties"));
    EXPECT_EQ(m_nameEdit->text(), QStringLiteral("Tree"));
    EXPECT_EQ(m_check->text(), QStringLiteral("Use layers below\nfor bg image"));
    EXPECT_FALSE(m_check->isChecked());
}

TEST_F(BlockerPropertiesDialogTest, OkStoresNameAndFlag)
{
    // Stops before ChangeEverything uses a missing check box.
    ASSERT_NE(m_check, nullptr);
    ChangeEverything();
    // Until OK, the blocker itself is still untouched.
    EXPECT_EQ(m_blocker.m_useLayersBelow, 0);
    m_dialog->accept();
    EXPECT_EQ(m_blocker.m_name, "Rock");
    EXPECT_EQ(m_blocker.m_useLayersBelow, 1);
}

TEST_F(BlockerPropertiesDialogTest, CancelChangesNothing)
{
    ASSERT_NE(m_check, nullptr);
    ChangeEverything();
    // Cancel discards both edited controls, and the blocker keeps "Tree" and 0.
    m_dialog->reject();
    EXPECT_EQ(m_blocker.m_name, "Tree");
    EXPECT_EQ(m_blocker.m_useLayersBelow, 0);
}
