#pragma once

// "Scale Graph Points": values or frames, and the percentage (1 to 1000). The two check boxes
// are kept opposite; for keys that have no value both are disabled and frames are chosen.

#include <QDialog>

class CGraphModel;
class QCheckBox;
class QSpinBox;

class CScaleGraphPointsDlg : public QDialog
{
    Q_OBJECT

public:
    CScaleGraphPointsDlg(int percent, bool scaleValues, bool framesOnly, QWidget* parent = nullptr);

    QCheckBox* ValuesBox() const { return m_valuesBox; }
    QCheckBox* FramesBox() const { return m_framesBox; }
    QSpinBox* PercentSpin() const { return m_percentSpin; }

    void accept() override;

    int m_framesOnly = 0;
    int m_scaleValues = 1;
    int m_percent = 100;

private:
    void ChooseValues(bool values);

    QCheckBox* m_valuesBox = nullptr;
    QCheckBox* m_framesBox = nullptr;
    QSpinBox* m_percentSpin = nullptr;
};

// The Scale command of a graph: asks with the last percentage and choice, remembers the new
// ones and scales the keys. Nothing happens without a target or on Cancel.
void ScaleGraphWithDialog(CGraphModel& model, QWidget* parent);
