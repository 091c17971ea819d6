/*
 * While the object lives, an application-wide event filter swallows pointer, wheel, touch, tablet,
 * context-menu, shortcut and drag events whose receiver lies outside the given window. Drag events
 * aimed at the drop window still pass, and keys and all other events pass untouched.
 */
#include "platform/ui/InputOnlyToWindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace
{

bool IsUserInput(QEvent::Type type)
{
    switch (type)
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool IsDrop(QEvent::Type type)
{
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave || type == QEvent::Drop;
}

} // namespace

CInputOnlyToWindow::CInputOnlyToWindow(QWidget& window, QWidget* dropWindow)
    : m_window(&window), m_dropWindow(dropWindow)
{
    // Closing a popup makes the one it opened from the active one.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;)
    {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        // The loop stops once no popup is active, or when the same popup is still active after its
        // close, so it cannot spin on one popup.
        popup = next != popup ? next : nullptr;
    }
    QCoreApplication::instance()->installEventFilter(this);
}

CInputOnlyToWindow::~CInputOnlyToWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CInputOnlyToWindow::eventFilter(QObject* receiver, QEvent* event)
{
    // This check comes first so that drops onto the drop window pass, although that window lies
    // outside the one input is kept to.
    if (IsDrop(event->type()) && IsDropWindow(receiver))
        return false;
    return IsUserInput(event->type()) && !IsInWindow(receiver);
}

bool CInputOnlyToWindow::IsDropWindow(QObject* receiver) const
{
    // Drag events may be addressed to the widget or to its native window, so both count.
    return m_dropWindow && (receiver == m_dropWindow || receiver == m_dropWindow->windowHandle());
}

bool CInputOnlyToWindow::IsInWindow(QObject* receiver) const
{
    // Once the window has been destroyed, every user input counts as outside it and is swallowed.
    if (!m_window)
        return false;
    // A shortcut belongs to the widget it was made for (the dialog's Escape is one).
    for (QObject* object = receiver; object != nullptr; object = object->parent())
    {
        if (auto* window = qobject_cast<QWindow*>(object))
            return window == m_window->windowHandle();
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget->window() == m_window;
    }
    return false;
}
