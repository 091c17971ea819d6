#include "platform/ui/LimitedSpinBox.h"

#include <algorithm>

#include "platform/ui/WholeNumberText.h"

CLimitedSpinBox::CLimitedSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
}

QValidator::State CLimitedSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // A minus sign begins a number below a range that starts at 0 or above, and a point the
    // fraction of a number that is then dropped.
    switch (ClassifyWholeNumberText(NumberPart(text)))
    {
    case WholeNumberTextKind::Number: return QValidator::Acceptable;
    case WholeNumberTextKind::Unfinished: return QValidator::Intermediate;
    case WholeNumberTextKind::NotANumber: break;
    }
    return state;
}

int CLimitedSpinBox::valueFromText(const QString& text) const
{
    return LimitedNumber(text).value_or(QSpinBox::valueFromText(text));
}

// A number short of the minimum, which the base box holds as not yet finished, ends as the minimum.
void CLimitedSpinBox::fixup(QString& input) const
{
    if (const std::optional<int> number = LimitedNumber(input))
        input = textFromValue(*number);
    else
        QSpinBox::fixup(input);
}

QStringView CLimitedSpinBox::NumberPart(const QString& text) const
{
    QStringView number = text;
    if (number.startsWith(prefix()))
        number = number.mid(prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    return number;
}

std::optional<int> CLimitedSpinBox::LimitedNumber(const QString& text) const
{
    const std::optional<int> number = ReadWholeNumber(NumberPart(text));
    if (!number)
        return std::nullopt;
    return std::clamp(*number, minimum(), maximum());
}
