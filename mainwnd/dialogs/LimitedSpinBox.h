#pragma once

// A spin box in which a typed number past the maximum is taken as the maximum at once, instead
// of its last digit being refused; the box shows the maximum when the entry ends.

#include <QSpinBox>

class CLimitedSpinBox : public QSpinBox
{
public:
    CLimitedSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    // Digits only, of a number above the maximum.
    bool PastMaximum(const QString& text) const;
};
