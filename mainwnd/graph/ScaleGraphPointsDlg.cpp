/*
 * Provides the Scale Graph Points dialog and ScaleGraphWithDialog, which runs it for a graph
 * model. The dialog opens with the model's last percentage and choice, and ChooseValues keeps the
 * two boxes opposite. accept reads any pending spin text. After OK the caller copies m_percent and
 * m_scaleValues back into the model and calls ScaleKeys with them.
 */
#include "mainwnd/graph/ScaleGraphPointsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "mainwnd/graph/GraphModel.h"
#include "platform/ui/LimitedSpinBox.h"

// With framesOnly set, m_scaleValues starts at 0 whatever was passed, so frames are chosen.
CScaleGraphPointsDlg::CScaleGraphPointsDlg(int percent, bool scaleValues, bool framesOnly, QWidget* parent)
    : QDialog(parent), m_framesOnly(framesOnly ? 1 : 0), m_scaleValues(scaleValues && !framesOnly ? 1 : 0), m_percent(percent)
{
    setWindowTitle(QStringLiteral("Scale Graph Points"));
    m_valuesBox = new QCheckBox(QStringLiteral("Scale Values (y)"), this);
    m_framesBox = new QCheckBox(QStringLiteral("Scale Frames (x)"), this);
    m_percentSpin = new CLimitedSpinBox(kLowestScalePercent, kHighestScalePercent, this);
    m_percentSpin->setValue(percent);
    auto* percentRow = new QHBoxLayout;
    percentRow->addWidget(new QLabel(QStringLiteral("Scale Factor:"), this));
    percentRow->addWidget(m_percentSpin);
    percentRow->addWidget(new QLabel(QStringLiteral("%"), this));
    percentRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_valuesBox);
    layout->addWidget(m_framesBox);
    layout->addLayout(percentRow);
    layout->addWidget(buttons);

    m_valuesBox->setEnabled(!m_framesOnly);
    m_framesBox->setEnabled(!m_framesOnly);
    ChooseValues(m_scaleValues != 0);
    connect(m_valuesBox, &QCheckBox::clicked, this, [this](bool checked) { ChooseValues(checked); });
    // Each box chooses by its new state: clicking a checked Values box unchecks it and chooses
    // frames. Either way the two boxes stay opposite.
    connect(m_framesBox, &QCheckBox::clicked, this, [this](bool checked) { ChooseValues(!checked); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CScaleGraphPointsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CScaleGraphPointsDlg::reject);
}

void CScaleGraphPointsDlg::ChooseValues(bool values)
{
    m_scaleValues = values ? 1 : 0;
    m_valuesBox->setChecked(values);
    m_framesBox->setChecked(!values);
}

void CScaleGraphPointsDlg::accept()
{
    // Text typed but not yet taken by the spin is read now, within its range.
    m_percentSpin->interpretText();
    m_percent = m_percentSpin->value();
    QDialog::accept();
}

void ScaleGraphWithDialog(CGraphModel& model, QWidget* parent)
{
    // This is the same guard that ScaleKeys applies, checked before the dialog opens so the user
    // is never asked for nothing.
    if (!model.HasTarget() || model.m_mode == GRAPH_NO_KEYS)
        return;
    CScaleGraphPointsDlg dialog(model.m_scalePercent, model.m_scaleValues != 0, model.ScalesFramesOnly(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choice is remembered before scaling, so the next Scale opens with it; ScaleKeys clamps
    // the percentage again itself.
    model.m_scalePercent = dialog.m_percent;
    model.m_scaleValues = dialog.m_scaleValues;
    model.ScaleKeys(dialog.m_percent, dialog.m_scaleValues != 0);
}
