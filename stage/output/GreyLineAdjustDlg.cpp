/*
 * Builds a dialog with one group box per axis, each holding a -2..2 spin box, a label of advice
 * and a check box. The values go back to the settings object only when OK is pressed; Cancel
 * leaves the settings unchanged.
 */
#include "stage/output/GreyLineAdjustDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "model/project/AppSettings.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

constexpr int kMaxAdjustment = 2;

QGroupBox* NewGroup(QWidget* parent, const char* title, QSpinBox*& spin, const char* spinName, int value,
                    QCheckBox*& check, const char* checkText, const char* checkName, bool checked,
                    const char* advice)
{
    auto* group = new QGroupBox(title, parent);
    // The widgets are parented to the group, and the group to the dialog, so Qt deletes them along
    // with the dialog.
    spin = new CLimitedSpinBox(-kMaxAdjustment, kMaxAdjustment, group);
    spin->setObjectName(spinName);
    // A stored value outside the range shows at the nearest limit: 5 shows as 2, and OK would then
    // store 2.
    spin->setValue(std::clamp(value, -kMaxAdjustment, kMaxAdjustment));
    check = new QCheckBox(checkText, group);
    check->setObjectName(checkName);
    check->setChecked(checked);
    auto* layout = new QGridLayout(group);
    layout->addWidget(spin, 0, 0);
    layout->addWidget(new QLabel(advice, group), 0, 1);
    // The check box sits on row 1 and spans both columns, below the spin box and its advice.
    layout->addWidget(check, 1, 0, 1, 2);
    return group;
}

} // namespace

CGreyLineAdjustDlg::CGreyLineAdjustDlg(CAppSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setWindowTitle("Adjustment for Grey Lines in Output");
    auto* layout = new QVBoxLayout(this);
    // The settings keep the check boxes as ints, and only 1 counts as checked.
    layout->addWidget(NewGroup(this, "Grey line along left or right", m_lineAdjH, "lineAdjH", settings.m_lineAdjH,
                               m_incStageWidth, "Increase stage width", "incStageWidth",
                               settings.m_incStageWidth == 1,
                               "Decrease if line at the right\nLeave alone if no line\nIncrease if line at the left"));
    layout->addWidget(NewGroup(this, "Grey line along top or bottom", m_lineAdjV, "lineAdjV", settings.m_lineAdjV,
                               m_incStageHeight, "Increase stage height", "incStageHeight",
                               settings.m_incStageHeight == 1,
                               "Decrease if line at the top\nLeave alone if no line\nIncrease if line at the bottom"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGreyLineAdjustDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGreyLineAdjustDlg::reject);
}

void CGreyLineAdjustDlg::accept()
{
    m_settings.m_lineAdjH = m_lineAdjH->value();
    m_settings.m_lineAdjV = m_lineAdjV->value();
    // Checked states go back as 1 or 0 to match that reading.
    m_settings.m_incStageWidth = m_incStageWidth->isChecked() ? 1 : 0;
    m_settings.m_incStageHeight = m_incStageHeight->isChecked() ? 1 : 0;
    // The base accept closes the dialog with Accepted only after the settings are written.
    QDialog::accept();
}
