#include "mainwnd/dialogs/PrefsDefaultPage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "mainwnd/dialogs/ColorSwatch.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

QSpinBox* MakeSpin(QWidget* parent, int lowest, int highest)
{
    return new CLimitedSpinBox(lowest, highest, parent);
}

} // namespace

CPrefsDefaultPage::CPrefsDefaultPage(QWidget* parent)
    : QWidget(parent),
      m_frameRate(MakeSpin(this, kMinFrameRate, kMaxFrameRate)),
      m_swatch(new CColorSwatch(this)),
      m_recentFiles(MakeSpin(this, 0, kMaxRecentFiles)),
      m_accuracy(new QSlider(Qt::Horizontal, this)),
      m_undo(MakeSpin(this, kMinUndoDepth, kMaxUndoDepth)),
      m_keysCurved(new QCheckBox(tr("Position keys created \"curved\""), this)),
      m_shapeAlpha(new QCheckBox(tr("Show Alpha in Shape Previews"), this)),
      m_skipDeleteConfirm(new QCheckBox(tr("Skip \"Delete Points\" confirmation"), this)),
      m_stageWidth(MakeSpin(this, kMinDefaultStageSide, kMaxDefaultStageSide)),
      m_stageHeight(MakeSpin(this, kMinDefaultStageSide, kMaxDefaultStageSide)),
      m_backups(MakeSpin(this, kMinLibraryBackups, kMaxLibraryBackups))
{
    m_swatch->setMinimumSize(40, 20);
    m_swatch->ChooseOnClick();
    connect(m_swatch, &CColorSwatch::ColorChosen, this,
            [this](int red, int green, int blue) { m_color = CRgbColor{red, green, blue}; });
    m_accuracy->setRange(0, kMaxPreviewAccuracy);

    auto* form = new QFormLayout;
    form->addRow(tr("Frame Rate:"), m_frameRate);
    form->addRow(tr("Background Color:"), m_swatch);
    form->addRow(tr("Recently used files:"), m_recentFiles);
    form->addRow(tr("Undo history:"), m_undo);
    form->addRow(tr("Number of backups of each SEL to keep:"), m_backups);

    auto* accuracy = new QGroupBox(tr("\"Show Particles\" Accuracy"), this);
    auto* accuracyLayout = new QGridLayout(accuracy);
    accuracyLayout->addWidget(m_accuracy, 0, 0, 1, 2);
    accuracyLayout->addWidget(new QLabel(tr("Least\n(fastest)"), accuracy), 1, 0, Qt::AlignLeft);
    accuracyLayout->addWidget(new QLabel(tr("Most\n(slowest)"), accuracy), 1, 1, Qt::AlignRight);

    auto* project = new QGroupBox(tr("Project Default"), this);
    auto* projectLayout = new QFormLayout(project);
    projectLayout->addRow(tr("Stage Width:"), m_stageWidth);
    projectLayout->addRow(tr("Stage Height:"), m_stageHeight);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(accuracy);
    column->addWidget(project);
    column->addWidget(m_keysCurved);
    column->addWidget(m_shapeAlpha);
    column->addWidget(m_skipDeleteConfirm);
    column->addStretch();
}

void CPrefsDefaultPage::Load(const CPreferenceValues& values)
{
    m_frameRate->setValue(values.frameRate);
    m_color = values.backgroundColor;
    m_swatch->SetColor(qRgb(m_color.red, m_color.green, m_color.blue));
    m_recentFiles->setValue(values.recentFiles);
    m_accuracy->setValue(values.previewAccuracy);
    m_undo->setValue(values.undoDepth);
    m_keysCurved->setChecked(values.keysCurved != 0);
    m_shapeAlpha->setChecked(values.showShapeAlpha != 0);
    m_skipDeleteConfirm->setChecked(values.skipDeleteConfirm != 0);
    m_stageWidth->setValue(values.stageWidth);
    m_stageHeight->setValue(values.stageHeight);
    m_backups->setValue(values.libraryBackups);
}

void CPrefsDefaultPage::Save(CPreferenceValues& values) const
{
    values.frameRate = m_frameRate->value();
    values.backgroundColor = m_color;
    values.recentFiles = m_recentFiles->value();
    values.previewAccuracy = m_accuracy->value();
    values.undoDepth = m_undo->value();
    values.keysCurved = m_keysCurved->isChecked() ? 1 : 0;
    values.showShapeAlpha = m_shapeAlpha->isChecked() ? 1 : 0;
    values.skipDeleteConfirm = m_skipDeleteConfirm->isChecked() ? 1 : 0;
    values.stageWidth = m_stageWidth->value();
    values.stageHeight = m_stageHeight->value();
    values.libraryBackups = m_backups->value();
}
