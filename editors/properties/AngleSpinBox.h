#pragma once

// A spin box of degrees from 0 to 359 in steps of 15. A typed number past 359 is accepted while
// typing and held to 359 when the entry ends, instead of refusing its last digit.

#include <QSpinBox>

class CAngleSpinBox : public QSpinBox
{
public:
    explicit CAngleSpinBox(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;

private:
    // A plain number past the maximum, short enough to be a typed angle.
    bool TooLarge(const QString& text) const;
};
