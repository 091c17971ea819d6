/*
 * Watches the raw X events and calls the callback for each FocusIn on the watched widget's own
 * native window. It never consumes an event, so the toolkit still sees each one.
 */
#include "platform/ui/KeyboardArrival.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

CKeyboardArrivalWatch::CKeyboardArrivalWatch(QWidget& window, std::function<void()> arrived)
    : m_window(window), m_arrived(std::move(arrived))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CKeyboardArrivalWatch::~CKeyboardArrivalWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CKeyboardArrivalWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask clears the bit that marks an event sent by another client, so such events count
    // too.
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
        return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    // As the toolkit reads them: a grab's focus and the pointer's are not the window's own.
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
        return false;
    // The id is zero while the widget has no native window yet, and then nothing is reported.
    const WId window = m_window.internalWinId();
    if (window && focus->event == window)
        m_arrived();
    return false;
}
