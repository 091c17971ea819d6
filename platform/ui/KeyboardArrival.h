#pragma once

// Tells when the X server gives a window the keyboard. The toolkit counts a window it asked the
// window manager to activate as active at once, before the window manager has acted; the focus
// change that follows brings no second activation. A window that hands the keyboard on after a
// click must do so again when the keyboard really arrives, or the window manager takes it back.

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

class CKeyboardArrivalWatch : public QAbstractNativeEventFilter
{
public:
    CKeyboardArrivalWatch(QWidget& window, std::function<void()> arrived);
    ~CKeyboardArrivalWatch() override;
    CKeyboardArrivalWatch(const CKeyboardArrivalWatch&) = delete;
    CKeyboardArrivalWatch& operator=(const CKeyboardArrivalWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& m_window;
    std::function<void()> m_arrived;
};
