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
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State CAngleSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    bool isNumber = false;
    const int typed = text.toInt(&isNumber);
    if (isNumber && typed > maximum() && text.size() <= kMaxTypedDigits)
        return QValidator::Intermediate;
    return state;
}
