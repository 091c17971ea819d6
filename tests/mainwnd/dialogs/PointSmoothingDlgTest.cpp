// The Point Smoothing dialog: its slider smooths the path at once, and every way out keeps it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

#include "mainwnd/dialogs/PointSmoothingDlg.h"
#include "model/emitters/Emitter.h"
#include "tests/model/EmitterFixture.h"

namespace
{

// Keys at frames 0, 10, 11, 12, 13 with x 100, 0, 3, 6, 9 and y 50, 10, 40, 70, 100.
void KeyPath(CEmitter& emitter)
{
    const int frames[] = {0, 10, 11, 12, 13};
    const float xs[] = {100, 0, 3, 6, 9};
    const float ys[] = {50, 10, 40, 70, 100};
    for (int i = 0; i < 5; ++i)
        emitter.SetPositionKey(frames[i], xs[i], ys[i]);
}

// Reads each position key's x in list order, so a whole path can be compared as one vector.
std::vector<float> Xs(const CEmitter& emitter)
{
    std::vector<float> xs;
    for (const auto& key : emitter.m_positionKeys)
        xs.push_back(key->m_x);
    return xs;
}

std::vector<float> Ys(const CEmitter& emitter)
{
    std::vector<float> ys;
    for (const auto& key : emitter.m_positionKeys)
        ys.push_back(key->m_y);
    return ys;
}

} // namespace

using PointSmoothingDlgTest = EmitterFixture;

TEST_F(PointSmoothingDlgTest, TheSliderRunsFromNoneToMaxWithDoneAsItsOnlyButton)
{
    CEmitter emitter(0.0f, 0.0f);
    // The second argument is the frame smoothing starts from, as the path test below shows; an
    // empty callback means nothing is repainted.
    CPointSmoothingDlg dialog(emitter, 10, {});
    EXPECT_EQ(dialog.windowTitle(), "Point Smoothing");
    EXPECT_EQ(dialog.Slider()->minimum(), 1);
    EXPECT_EQ(dialog.Slider()->maximum(), 10);
    EXPECT_EQ(dialog.Slider()->value(), 1);
    auto* group = dialog.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Amount");
    QStringList labels;
    // Only the two end labels exist, so the slider's value itself is never shown as text.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_EQ(labels, (QStringList{"none", "max"}));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // Done is the only button and has the reject role, so leaving through it gives Rejected; the
    // path test expects the smoothing to stay all the same.
    ASSERT_EQ(buttons->buttons().size(), 1);
    EXPECT_EQ(dialog.DoneButton()->text(), "Done");
    EXPECT_EQ(buttons->buttonRole(dialog.DoneButton()), QDialogButtonBox::RejectRole);
}

// A title bar shows the title in bold beside the window's icon and its buttons, each about as
// wide as the bar is high: at least an icon, minimise and close.
TEST_F(PointSmoothingDlgTest, TheDialogIsWideEnoughForItsTitle)
{
    CEmitter emitter(0.0f, 0.0f);
    CPointSmoothingDlg dialog(emitter, 10, {});
    // Shown first, so the measured width is the one the dialog actually takes on screen.
    dialog.show();
    QFont bold = dialog.font();
    bold.setBold(true);
    const int button = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance("Point Smoothing") + 4 * button);
}

TEST_F(PointSmoothingDlgTest, EachSliderMoveSmoothsFromTheStartFrameAndRepaintsAndEveryWayOutKeepsIt)
{
    enum class Close
    {
        Done,
        Escape,
        CloseBox,
    };
    // Each way of closing gets a fresh emitter and dialog, so no result carries over from one
    // close to the next.
    for (Close close : {Close::Done, Close::Escape, Close::CloseBox})
    {
        SCOPED_TRACE(static_cast<int>(close));
        CEmitter emitter(0.0f, 0.0f);
        KeyPath(emitter);
        int repaints = 0;
        CPointSmoothingDlg dialog(emitter, 10, [&repaints] { ++repaints; });
        dialog.show();

        // One slider move must change the emitter at once, before any close, and call the repaint
        // callback exactly once.
        dialog.Slider()->setValue(3);
        EXPECT_EQ(repaints, 1);
        // From frame 10 on: (0+3+6)/3 and (3+6+9)/3; the key at frame 0 and the last two stay.
        EXPECT_EQ(Xs(emitter), (std::vector<float>{100, 3, 6, 6, 9}));
        EXPECT_EQ(Ys(emitter), (std::vector<float>{50, 40, 70, 70, 100}));

        if (close == Close::Done)
            dialog.DoneButton()->click();
        else if (close == Close::Escape)
        {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        }
        else
            dialog.close();
        // All three exits leave the dialog hidden and Rejected, yet the smoothed x values stay;
        // closing undoes nothing.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(Xs(emitter), (std::vector<float>{100, 3, 6, 6, 9}));
    }
}

TEST_F(PointSmoothingDlgTest, BackToNoneRestoresTheRecordedPath)
{
    CEmitter emitter(0.0f, 0.0f);
    KeyPath(emitter);
    // Start frame 0 takes in every key. After moves to 10 and 2, returning to 1 (none) must give
    // back both x and y exactly as recorded.
    CPointSmoothingDlg dialog(emitter, 0, {});
    dialog.Slider()->setValue(10);
    dialog.Slider()->setValue(2);
    dialog.Slider()->setValue(1);
    EXPECT_EQ(Xs(emitter), (std::vector<float>{100, 0, 3, 6, 9}));
    EXPECT_EQ(Ys(emitter), (std::vector<float>{50, 10, 40, 70, 100}));
}
