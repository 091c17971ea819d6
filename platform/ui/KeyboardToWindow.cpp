/*
 * Sets the X input focus directly on a visible window, and falls back to asking for activation
 * when there is no X display or the window is hidden.
 */
#include "platform/ui/KeyboardToWindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

void GiveKeyboardTo(QWindow& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window.isVisible())
    {
        window.requestActivate();
        return;
    }
    XSetInputFocus(display, static_cast<Window>(window.winId()), RevertToParent, CurrentTime);
    XFlush(display);
}
