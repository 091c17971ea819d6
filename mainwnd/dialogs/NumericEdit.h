#pragma once

// An edit box for a whole number. Typed letters and punctuation other than the point are ignored;
// digits, spaces, the minus sign, the point and control keys go through. A decimal is read without
// its fraction: a point ignored would let the digits after it join the number. The whole text is
// checked as well, so that pasted or dropped text cannot bring in anything else, and the box
// reports whether it holds a number.

#include <QLineEdit>
#include <QValidator>
#include <optional>

#include "platform/ui/WholeNumberText.h"

// Whether typing `ch` reaches the box: every character but the printable ASCII ones other than
// the digits, the space, the minus sign and the point.
bool IsNumericEditCharacter(QChar ch);

// Refuses text with any character other than digits, spaces, minus signs and points; text of
// those that is no number yet (empty, "-") may still be edited.
class CNumericValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

class CNumericEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    // The whole number the text holds, without its fraction.
    std::optional<int> Number() const { return ReadWholeNumber(text()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
