/*
 * Checks the replace options dialog, which has one check box per kept property. Before
 * OnInitDialog the caller sets the shape fields, and these decide the text and enabled state of
 * the two radius boxes. The boxes start ticked from the app's m_replaceKeepMask, and accept()
 * collects the bits of the ticked boxes into m_keepMask. Check All ticks or clears every box and
 * flips its own label.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "editors/exchange/ReplaceEmitterOptionsDlg.h"
#include "model/project/GlintmoteApp.h"

namespace
{

class ReplaceEmitterOptionsDlgTest : public ::testing::Test
{
protected:
    // The dialog reads the last keep mask from this app.
    CGlintmoteApp m_app;
};

// The boxes in the dialog's order and the bits they stand for.
const int kBits[CReplaceEmitterOptionsDlg::kBoxCount] = {0x1,   0x2,   0x4,    0x8,    0x10,    0x20,
                                                         0x40,  0x80,  0x100,  0x200,  0x400,   0x800,
                                                         0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000};

TEST_F(ReplaceEmitterOptionsDlgTest, TheRadiusBoxesFollowTheShape)
{
    struct Case
    {
        const char* name;
        int xRadiusOn, yRadiusOn, isArea;
        const char* xText;
        bool xEnabled;
        const char* yText;
        bool yEnabled;
    };
    // The x box reads "Radius" for a circle and a point but "X Radius" for an ellipse. An area
    // turns the boxes into "Width" and "Height", and a point leaves both disabled.
    for (const Case& c : {Case{"circle", 1, 0, 0, "Radius", true, "Y Radius", false},
                          Case{"ellipse", 1, 1, 0, "X Radius", true, "Y Radius", true},
                          Case{"area", 0, 0, 1, "Width", true, "Height", true},
                          Case{"point", 0, 0, 0, "Radius", false, "Y Radius", false}})
    {
        SCOPED_TRACE(c.name);
        CReplaceEmitterOptionsDlg dialog(m_app);
        dialog.m_xRadiusOn = c.xRadiusOn;
        dialog.m_yRadiusOn = c.yRadiusOn;
        dialog.m_isArea = c.isArea;
        // The shape fields must be set before OnInitDialog, which is where the boxes take their
        // text and enabled state.
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Box(16)->text().toStdString(), c.xText);
        EXPECT_EQ(dialog.Box(16)->isEnabled(), c.xEnabled);
        EXPECT_EQ(dialog.Box(17)->text().toStdString(), c.yText);
        EXPECT_EQ(dialog.Box(17)->isEnabled(), c.yEnabled);
        EXPECT_EQ(dialog.Box(15)->text().toStdString(), "Tint Color");
    }
}

TEST_F(ReplaceEmitterOptionsDlgTest, ItOpensWithTheLastMaskAndOkGivesTheTickedBoxesBits)
{
    // Four bits are set, so boxes 2, 12, 15 and 17 open ticked.
    m_app.m_replaceKeepMask = 0x8000 | 0x20000 | 0x4 | 0x1000;
    CReplaceEmitterOptionsDlg dialog(m_app);
    dialog.m_xRadiusOn = 1;
    dialog.m_yRadiusOn = 1;
    dialog.OnInitDialog();
    for (int i = 0; i < CReplaceEmitterOptionsDlg::kBoxCount; ++i)
        EXPECT_EQ(dialog.Box(i)->isChecked(), (m_app.m_replaceKeepMask & kBits[i]) != 0) << i;

    dialog.Box(2)->setChecked(false);
    dialog.Box(0)->setChecked(true);
    dialog.Box(16)->setChecked(true);
    dialog.accept();
    // Starting from 0x8000 | 0x20000 | 0x4 | 0x1000, unticking box 2 removes 0x4, ticking box 0
    // adds 0x1 and ticking box 16 adds 0x10000.
    EXPECT_EQ(dialog.m_keepMask, 0x8000 | 0x20000 | 0x1000 | 0x1 | 0x10000);
}

TEST_F(ReplaceEmitterOptionsDlgTest, CheckAllTicksEveryBoxDisabledOnesTooAndTwiceClearsThem)
{
    m_app.m_replaceKeepMask = 0x2;
    CReplaceEmitterOptionsDlg dialog(m_app);
    dialog.OnInitDialog();
    // Without the y radius field set, box 17 is disabled; the check below shows that Check All
    // ticks it regardless.
    ASSERT_FALSE(dialog.Box(17)->isEnabled());

    dialog.CheckAllButton()->click();
    EXPECT_EQ(dialog.CheckAllButton()->text().toStdString(), "Uncheck All");
    EXPECT_EQ(dialog.m_allChecked, 1);
    dialog.accept();
    // 0x3FFFF is all 18 box bits, the disabled box's 0x20000 included.
    EXPECT_EQ(dialog.m_keepMask, 0x3FFFF);

    dialog.CheckAllButton()->click();
    EXPECT_EQ(dialog.CheckAllButton()->text().toStdString(), "Check All");
    EXPECT_EQ(dialog.m_allChecked, 0);
    for (int i = 0; i < CReplaceEmitterOptionsDlg::kBoxCount; ++i)
        EXPECT_FALSE(dialog.Box(i)->isChecked()) << i;
    dialog.accept();
    EXPECT_EQ(dialog.m_keepMask, 0);
}

} // namespace
