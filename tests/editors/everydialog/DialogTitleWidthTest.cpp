// Every dialog shown under a window manager is wide enough for its whole title in the title bar.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStyle>
#include <QTest>

#include "support/WindowWaits.h"
#include "tests/editors/everydialog/EveryDialog.h"

namespace
{

// A title bar shows the title in bold beside the window's icon and its buttons, each about as
// wide as the bar is high: at least an icon, minimise and close.
TEST(EveryDialog, IsWideEnoughForItsTitle)
{
    for (const CDialogMaker& maker : EveryDialog())
    {
        SCOPED_TRACE(maker.name);
        CDialogWorld world;
        std::unique_ptr<QDialog> dialog = maker.make(world);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), kWindowWaitMs));
        QFont bold = dialog->font();
        bold.setBold(true);
        const int button = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog.get());
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
        EXPECT_GE(dialog->width(), titleWidth + 4 * button) << dialog->windowTitle().toStdString();
        EXPECT_GE(dialog->minimumWidth(), titleWidth + 4 * button) << "the user cannot narrow it past the title";
        dialog->reject();
    }
}

} // namespace
