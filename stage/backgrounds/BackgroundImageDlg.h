#pragma once

// The Background Image dialog: the layer's current background file, its start frame and hold
// flag, and the Remove and Replace buttons, each of which ends the dialog as OK does.

#include <QDialog>

#include "stage/backgrounds/BackgroundCommand.h"

class QCheckBox;
class QSpinBox;

class CBackgroundImageDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CBackgroundImageDlg(const CBackgroundImageSettings& current, QWidget* parent = nullptr);

    // What the dialog ended with; meaningful after OK, Remove or Replace.
    CBackgroundImageChoice Choice() const;

private:
    void EndWith(CBackgroundImageChoice::EAction action);

    QSpinBox* m_startFrameSpin = nullptr;
    QCheckBox* m_holdCheck = nullptr;
    CBackgroundImageChoice::EAction m_action = CBackgroundImageChoice::EAction::Keep;
};
