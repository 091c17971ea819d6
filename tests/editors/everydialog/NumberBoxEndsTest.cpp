// Every number box of every dialog, typed into through the dialog's window as a user types: a
// number past either end of the box's range is taken as that end, and the box shows it once the
// entry ends.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>

#include <vector>

#include "tests/editors/everydialog/EveryDialog.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{

// What the box shows after `typed` replaced its text and Tab ended the entry.
QString ShownAfterTyping(CDialogInput& input, QSpinBox& box, const QString& typed)
{
    input.TypeInto(box, typed);
    input.Key(Qt::Key_Tab);
    return box.cleanText();
}

void TypePastBothEnds(CDialogInput& input, QSpinBox& box)
{
    const int lowest = box.minimum();
    const int highest = box.maximum();
    SCOPED_TRACE(box.objectName().toStdString() + " from " + std::to_string(lowest) + " to " + std::to_string(highest));
    // Ten times the maximum: the last digit is the one a box that refuses it loses.
    const QString above = QString::number(highest) + QLatin1Char('0');
    ASSERT_EQ(ShownAfterTyping(input, box, above), QString::number(highest)) << "typed " << above.toStdString();
    EXPECT_EQ(box.value(), highest);
    const QString below = QString::number(lowest - 1);
    ASSERT_EQ(ShownAfterTyping(input, box, below), QString::number(lowest)) << "typed " << below.toStdString();
    EXPECT_EQ(box.value(), lowest);
}

TEST(EveryDialog, NumberBoxesTakeANumberPastAnEndAsThatEnd)
{
    std::vector<std::string> unreachable;
    for (const CDialogMaker& maker : EveryDialog())
    {
        SCOPED_TRACE(maker.name);
        CDialogWorld world;
        std::unique_ptr<QDialog> dialog = maker.make(world);
        CDialogUser user(*dialog);
        CDialogInput& input = user.Input();
        ASSERT_NO_FATAL_FAILURE(input.Show());
        const QList<QSpinBox*> boxes = dialog->findChildren<QSpinBox*>();
        std::vector<bool> typed(boxes.size());
        for (std::size_t mode = 0; mode <= maker.modes.size(); ++mode)
        {
            if (mode > 0)
                maker.modes[mode - 1](*dialog, user);
            for (int b = 0; b < boxes.size(); ++b)
            {
                QSpinBox& box = *boxes[b];
                if (typed[b])
                    continue;
                user.ShowPagesOf(box);
                if (!box.isVisible() || !box.isEnabled())
                    continue;
                typed[b] = true;
                ASSERT_NO_FATAL_FAILURE(TypePastBothEnds(input, box));
            }
        }
        for (int b = 0; b < boxes.size(); ++b)
            if (!typed[b])
                unreachable.push_back(std::string(maker.name) + " box " + std::to_string(b) + " " +
                                      boxes[b]->objectName().toStdString());
        dialog->reject();
    }
    EXPECT_EQ(unreachable, std::vector<std::string>{});
}

} // namespace
