/*
 * A QSpinBox whose validation and parsing both take an all-digit number above the maximum as the
 * maximum: validate turns such an Invalid into Acceptable, and valueFromText returns maximum().
 * With a maximum of 255, typing 300 is kept while typing and becomes 255.
 */
#include "mainwnd/dialogs/LimitedSpinBox.h"

#include <algorithm>

CLimitedSpinBox::CLimitedSpinBox(int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
}

QValidator::State CLimitedSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    return state == QValidator::Invalid && PastMaximum(text) ? QValidator::Acceptable : state;
}

int CLimitedSpinBox::valueFromText(const QString& text) const
{
    return PastMaximum(text) ? maximum() : QSpinBox::valueFromText(text);
}

bool CLimitedSpinBox::PastMaximum(const QString& text) const
{
    const QString number = text.trimmed();
    // Empty text, a sign or any other non-digit is left to QSpinBox's own rules.
    if (number.isEmpty() || !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    bool fitsInt = false;
    const int typed = number.toInt(&fitsInt);
    // Too many digits for an int is past any maximum too.
    return !fitsInt || typed > maximum();
}
