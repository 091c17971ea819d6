#pragma once

// The number box of every dialog: a spin box in which a typed number past either end of the range
// is taken as that end, instead of its last digit being refused or the old value coming back, and
// a typed decimal is taken without its fraction, instead of its point being refused and the
// digits after it joining the number. The box shows the number it took once the entry ends.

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
    // `text` without the box's prefix and suffix.
    QStringView NumberPart(const QString& text) const;
    // The number `text` holds, held to the range; nothing when it holds no whole number.
    std::optional<int> LimitedNumber(const QString& text) const;
};
