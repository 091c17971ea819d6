#pragma once

// The "Properties" page of the Emitter Properties dialog: the emitter's graph with its value
// and frame scroll bars, the help text and the Frames to Preload spin.

#include "editors/properties/EmbeddedGraphPage.h"

class QSpinBox;

class CEPPage1 : public CEmbeddedGraphPage
{
    Q_OBJECT

public:
    explicit CEPPage1(CGlintmoteApp& app, QWidget* parent = nullptr);

    QSpinBox* PreloadSpin() const { return m_preloadSpin; }
    // The spin's reading as frames to preload: a reading above 65000 is the spin's error
    // report and counts as 0.
    int PreloadFrames() const;

    int m_selParticleType = -1;

private:
    QSpinBox* m_preloadSpin = nullptr;
};

// A Frames to Preload reading: above 65000 (a read error) gives 0.
int PreloadFramesFromReading(int reading);
