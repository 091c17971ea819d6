#pragma once

// The "TIF Image options" dialog: RGB or CMYK, with or without PackBits compression, as the TIF
// format code of the output pictures.

#include <QDialog>

class QCheckBox;
class QRadioButton;

class CTifOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CTifOptionsDlg(QWidget* parent = nullptr);

    // The format code of the choice (valid after OK): RGB with PackBits 87, without 3, CMYK with
    // PackBits 88, without 85.
    int FormatCode() const;

private:
    QRadioButton* m_rgb = nullptr;
    QRadioButton* m_cmyk = nullptr;
    QCheckBox* m_packBits = nullptr;
};
