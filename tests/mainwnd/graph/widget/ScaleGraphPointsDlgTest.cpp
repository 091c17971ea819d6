/*
 * Checks the scale dialog built from a percent and two flags. Its two check boxes are expected to
 * stay opposite, and the third flag disables both and forces frames. The percent spin box clamps
 * typed text to 1..1000 on accept. Results are read from the public m_percent and m_scaleValues.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QSpinBox>

#include "mainwnd/graph/ScaleGraphPointsDlg.h"

namespace
{

// Sends one key press per character, with key code 0 and the character as text, so the spin box
// inserts it as typed; no releases are sent.
void Type(QWidget& widget, const QString& text)
{
    for (QChar ch : text)
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&widget, &press);
    }
}

TEST(ScaleGraphPointsDlg, TheCheckBoxesStayOpposite)
{
    CScaleGraphPointsDlg dialog(100, true, false);
    EXPECT_TRUE(dialog.ValuesBox()->isChecked());
    EXPECT_FALSE(dialog.FramesBox()->isChecked());
    dialog.ValuesBox()->click();
    EXPECT_FALSE(dialog.ValuesBox()->isChecked());
    EXPECT_TRUE(dialog.FramesBox()->isChecked());
    // m_scaleValues follows the values box at once, not only on accept.
    EXPECT_EQ(dialog.m_scaleValues, 0);
    dialog.FramesBox()->click();
    EXPECT_TRUE(dialog.ValuesBox()->isChecked());
    EXPECT_EQ(dialog.m_scaleValues, 1);
}

TEST(ScaleGraphPointsDlg, KeysWithoutValuesOfferFramesOnly)
{
    // With the third flag set, neither box can be changed and frames are forced.
    CScaleGraphPointsDlg dialog(100, true, true);
    EXPECT_FALSE(dialog.ValuesBox()->isEnabled());
    EXPECT_FALSE(dialog.FramesBox()->isEnabled());
    EXPECT_TRUE(dialog.FramesBox()->isChecked());
    EXPECT_FALSE(dialog.ValuesBox()->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.m_scaleValues, 0);
}

TEST(ScaleGraphPointsDlg, ThePercentageStaysBetweenOneAndAThousand)
{
    struct TypedCase
    {
        const char* typed;
        int percent;
    };
    // A number past either end is taken as that end.
    const TypedCase cases[] = {{"-50", 1}, {"5000", 1000}, {"0", 1}, {"1000", 1000}, {"1", 1}};
    for (const TypedCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CScaleGraphPointsDlg dialog(100, true, false);
        EXPECT_EQ(dialog.PercentSpin()->minimum(), 1);
        EXPECT_EQ(dialog.PercentSpin()->maximum(), 1000);
        // Selecting all first makes the typed text replace the 100 instead of adding to it.
        dialog.PercentSpin()->selectAll();
        Type(*dialog.PercentSpin(), c.typed);
        // Accepting commits the typed text, so an out-of-range entry such as "0" ends up as 1.
        dialog.accept();
        EXPECT_EQ(dialog.m_percent, c.percent);
    }
}

} // namespace
