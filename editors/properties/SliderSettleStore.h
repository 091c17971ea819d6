#pragma once

// Stores a page slider's position in the model when the user's move of it settles: the handle
// is let go, or a key, a click on the groove or a wheel notch moved it; not at each step of a
// drag. The page shows the model's value through Show. A position the slider already showed or
// stored is not stored again, so a model value past the slider's range stays as it is until the
// user picks another position.

#include <QObject>

#include <functional>

class QSlider;

class CSliderSettleStore : public QObject
{
public:
    // Lives as long as the slider.
    CSliderSettleStore(QSlider& slider, std::function<void(int)> store);

    // Puts the slider at the position that shows the model's value, storing nothing.
    void Show(int position);
    // Whether the slider has left the position last shown or stored (a drag still running).
    bool Moved() const;

private:
    void Settle();

    QSlider& m_slider;
    std::function<void(int)> m_store;
    int m_shown = 0;
};
