#pragma once

// An edit box for a whole number. Typed letters, periods and other punctuation are ignored;
// digits, spaces, the minus sign and control keys go through. The whole text is checked as
// well, so that pasted or dropped text cannot bring in anything else, and the box reports
// whether it holds a number.

#include <QLineEdit>
#include <QValidator>
#include <optional>

// Whether typing `ch` reaches the box: every character but the printable ASCII ones other than
// the digits, the space and the minus sign.
bool IsNumericEditCharacter(QChar ch);
// The number the text holds: spaces around an optional minus sign and digits. Numbers past
// the int range are taken at its nearest end.
std::optional<int> ReadEditNumber(const QString& text);

// Refuses text with any character other than digits, spaces and minus signs; text of those that
// is no number yet (empty, "-") may still be edited.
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

    std::optional<int> Number() const { return ReadEditNumber(text()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
