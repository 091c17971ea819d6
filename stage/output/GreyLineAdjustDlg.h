#pragma once

// The "Adjustment for Grey Lines in Output" dialog: shifts of the block read from the stage
// ("LineAdjH", "LineAdjV", -2 to 2) and one more pixel of stage border ("IncStageWidth",
// "IncStageHeight"), for a grey border line that shows along an edge of the written frames.

#include <QDialog>

class QCheckBox;
class QSpinBox;
struct CAppSettings;

class CGreyLineAdjustDlg : public QDialog
{
    Q_OBJECT

public:
    // OK stores the four values in `settings`.
    explicit CGreyLineAdjustDlg(CAppSettings& settings, QWidget* parent = nullptr);

    void accept() override;

private:
    CAppSettings& m_settings;
    QSpinBox* m_lineAdjH = nullptr;
    QSpinBox* m_lineAdjV = nullptr;
    QCheckBox* m_incStageWidth = nullptr;
    QCheckBox* m_incStageHeight = nullptr;
};
