// Every number box of every dialog, typed into through the dialog's window as a user types: a
// number past either end of the box's range is taken as that end, a minus sign is taken ahead of
// any suffix, and a decimal is taken without its fraction, its point never refused so that the
// digits after it join the number. The box shows the number it took once the entry ends.
#include <gtest/gtest.h>

#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "mainwnd/dialogs/NumericEdit.h"
#include "tests/editors/everydialog/EveryDialog.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{

struct CTypedNumber
{
    QString typed;
    int taken;
};

// What is typed into a box from `lowest` to `highest`, and the number the box takes for it.
std::vector<CTypedNumber> TypedNumbers(int lowest, int highest)
{
    const auto held = [&](int number) { return std::clamp(number, lowest, highest); };
    return {
        // Ten times the maximum: the last digit is the one a box that refuses it loses.
        {QString::number(highest) + QLatin1Char('0'), highest},
        {QString::number(lowest - 1), lowest},
        {"-4", held(-4)},
        {"12.5", held(12)},
        {"-2.5", held(-2)},
    };
}

void TypeEachNumber(CDialogInput& input, QSpinBox& box)
{
    const int lowest = box.minimum();
    const int highest = box.maximum();
    SCOPED_TRACE(box.objectName().toStdString() + " from " + std::to_string(lowest) + " to " + std::to_string(highest));
    for (const CTypedNumber& number : TypedNumbers(lowest, highest))
    {
        SCOPED_TRACE("typed " + number.typed.toStdString());
        input.TypeInto(box, number.typed);
        // Nothing typed was refused, whatever the box's suffix.
        ASSERT_EQ(box.text(), box.prefix() + number.typed + box.suffix());
        input.Key(Qt::Key_Tab);
        ASSERT_EQ(box.cleanText(), QString::number(number.taken));
        EXPECT_EQ(box.value(), number.taken);
    }
}

// A whole-number edit has no range: it takes what is typed, without a fraction.
void TypeIntoEdit(CDialogInput& input, CNumericEdit& edit)
{
    const std::pair<QString, std::pair<QString, std::optional<int>>> cases[] = {
        {"12.5", {"12.5", 12}},
        {"-2.5", {"-2.5", -2}},
        {"-4", {"-4", -4}},
        {"1a2", {"12", 12}},
    };
    for (const auto& [typed, expected] : cases)
    {
        SCOPED_TRACE("typed " + typed.toStdString());
        input.TypeInto(edit, typed);
        EXPECT_EQ(edit.text(), expected.first);
        EXPECT_EQ(edit.Number(), expected.second);
    }
}

TEST(EveryDialog, NumberBoxesTakeATypedNumberHeldToTheirRangeWithoutAFraction)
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
                ASSERT_NO_FATAL_FAILURE(TypeEachNumber(input, box));
            }
        }
        for (CNumericEdit* edit : dialog->findChildren<CNumericEdit*>())
        {
            user.ShowPagesOf(*edit);
            ASSERT_NO_FATAL_FAILURE(TypeIntoEdit(input, *edit));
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
