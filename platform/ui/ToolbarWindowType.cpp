/*
 * Sets the X11 window-type property on a widget's native window, listing toolbar, then utility,
 * then normal.
 */
#include "platform/ui/ToolbarWindowType.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <iterator>

void MarkAsToolbarWindow(QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    // internalWinId is 0 when no native window exists yet; off X11 the native interface is null.
    const auto native = static_cast<Window>(window.internalWinId());
    if (!display || !native)
        return;
    // The first type the window manager knows counts; the others are for those that know none.
    const Atom types[] = {XInternAtom(display, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
    // Three atoms are written as 32-bit items, replacing any type already set, and the flush sends
    // the request at once.
    XChangeProperty(display, native, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types), static_cast<int>(std::size(types)));
    XFlush(display);
}
