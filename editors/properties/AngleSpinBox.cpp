/*
 * Makes a degree spin box that lets a number above 359 stand while it is typed and then clamps it.
 * validate marks such text as Intermediate, and fixup turns it into the maximum when editing ends.
 */
#include "editors/properties/AngleSpinBox.h"

namespace
{

// Enough digits for any angle a user types; longer entries stay refused.
constexpr int kMaxTypedDigits = 4;

} // namespace

CAngleSpinBox::CAngleSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 359);
    setSingleStep(15);
}

QValidator::State CAngleSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // Only text that the base spin box refuses is looked at again. For example, "400" becomes
    // Intermediate and is later fixed to 359, while "12345" stays Invalid.
    return TooLarge(text) ? QValidator::Intermediate : state;
}

void CAngleSpinBox::fixup(QString& input) const
{
    if (TooLarge(input))
        input = textFromValue(maximum());
    else
        QSpinBox::fixup(input);
}

bool CAngleSpinBox::TooLarge(const QString& text) const
{
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    // Negative numbers and text that is not a number never count as too large.
    return isNumber && typed > maximum() && text.size() <= kMaxTypedDigits;
}
