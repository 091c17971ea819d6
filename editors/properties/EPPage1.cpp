#include "editors/properties/EPPage1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

int PreloadFramesFromReading(int reading)
{
    return reading > 65000 ? 0 : reading;
}

CEPPage1::CEPPage1(CGlintmoteApp& app, QWidget* parent) : CEmbeddedGraphPage(app, true, parent)
{
    m_preloadSpin = new QSpinBox(this);
    m_preloadSpin->setRange(0, 1000);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Frames to Preload:"), this));
    row->addWidget(m_preloadSpin);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

int CEPPage1::PreloadFrames() const
{
    return PreloadFramesFromReading(m_preloadSpin->value());
}
