#include "platform/ui/LimitedSpinBox.h"

#include <algorithm>

CLimitedSpinBox::CLimitedSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
}

QValidator::State CLimitedSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // A minus sign begins a number below a range that starts at 0 or above.
    if (text.trimmed() == QLatin1String("-"))
        return QValidator::Intermediate;
    return LimitedNumber(text) ? QValidator::Acceptable : state;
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

std::optional<int> CLimitedSpinBox::LimitedNumber(const QString& text) const
{
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    const bool negative = number.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(number).mid(negative ? 1 : 0);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool fits = false;
    const qlonglong typed = number.toLongLong(&fits);
    // More digits than a 64-bit number holds are past either end all the same.
    if (!fits)
        return negative ? minimum() : maximum();
    return static_cast<int>(std::clamp<qlonglong>(typed, minimum(), maximum()));
}
