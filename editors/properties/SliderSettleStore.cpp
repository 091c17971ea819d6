#include "editors/properties/SliderSettleStore.h"

#include <QSlider>

CSliderSettleStore::CSliderSettleStore(QSlider& slider, std::function<void(int)> store)
    : QObject(&slider), m_slider(slider), m_store(std::move(store)), m_shown(slider.value())
{
    connect(&slider, &QSlider::sliderReleased, this, &CSliderSettleStore::Settle);
    // Actions are reported before the value follows, so Settle reads the slider position. A
    // wheel notch is a move too, reported while the handle is not held.
    connect(&slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove || !m_slider.isSliderDown())
            Settle();
    });
}

void CSliderSettleStore::Show(int position)
{
    m_slider.setValue(position);
    m_shown = m_slider.value();
}

bool CSliderSettleStore::Moved() const
{
    return m_slider.sliderPosition() != m_shown;
}

void CSliderSettleStore::Settle()
{
    const int position = m_slider.sliderPosition();
    if (position == m_shown)
        return;
    m_shown = position;
    m_store(position);
}
