#include "mainwnd/dialogs/PointSmoothingDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "model/emitters/Emitter.h"
#include "model/keys/PathSmoothing.h"

CPointSmoothingDlg::CPointSmoothingDlg(CEmitter& emitter, int startFrame, std::function<void()> repaintStage,
                                       QWidget* parent)
    : QDialog(parent), m_emitter(emitter), m_startFrame(startFrame), m_repaintStage(std::move(repaintStage))
{
    setWindowTitle(QStringLiteral("Point Smoothing"));
    for (const auto& key : m_emitter.m_positionKeys)
        m_keyCopies.push_back(*key);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(1, 10);
    m_slider->setValue(1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("none"), this));
    row->addWidget(m_slider, 1);
    row->addWidget(new QLabel(QStringLiteral("max"), this));
    auto* amount = new QGroupBox(QStringLiteral("Amount"), this);
    amount->setLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    m_done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(amount);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPointSmoothingDlg::reject);
    connect(m_slider, &QSlider::valueChanged, this, &CPointSmoothingDlg::Smooth);
}

void CPointSmoothingDlg::Smooth(int window)
{
    SmoothPositionKeys(m_emitter.m_positionKeys, m_keyCopies, window, m_startFrame);
    if (m_repaintStage)
        m_repaintStage();
}
