#pragma once

// The number box of every dialog: a spin box in which a typed number past either end of the range
// is taken as that end, instead of its last digit being refused or the old value coming back.
// The box shows the end once the entry ends.

#include <QSpinBox>

#include <optional>

class CLimitedSpinBox : public QSpinBox
{
public:
    CLimitedSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    // The number `text` holds, held to the range; nothing when it holds no whole number.
    std::optional<int> LimitedNumber(const QString& text) const;
};
