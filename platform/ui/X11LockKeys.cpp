// The lock states from the X server's keyboard extension: its named indicators "Caps Lock",
// "Num Lock" and "Scroll Lock", read on a connection of our own that listens for their changes.
#include "platform/ui/LockKeys.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace
{

class CNoLockKeyReader final : public CLockKeyReader
{
public:
    std::optional<CLockKeyStates> Read() override { return std::nullopt; }
};

class CX11LockKeyReader final : public CLockKeyReader
{
public:
    CX11LockKeyReader(Display* display, int xkbEventBase)
        : m_display(display),
          m_xkbEventBase(xkbEventBase),
          m_capsLock(XInternAtom(display, "Caps Lock", False)),
          m_numLock(XInternAtom(display, "Num Lock", False)),
          m_scrollLock(XInternAtom(display, "Scroll Lock", False)),
          m_notifier(ConnectionNumber(display), QSocketNotifier::Read)
    {
        XkbSelectEventDetails(m_display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                              XkbAllIndicatorsMask);
        XFlush(m_display);
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { TakeEvents(); });
    }

    ~CX11LockKeyReader() override
    {
        m_notifier.setEnabled(false);
        XCloseDisplay(m_display);
    }

    std::optional<CLockKeyStates> Read() override
    {
        CLockKeyStates states;
        states.capsLock = IsOn(m_capsLock);
        states.numLock = IsOn(m_numLock);
        states.scrollLock = IsOn(m_scrollLock);
        // The replies may have brought notices along that the socket no longer signals.
        if (XEventsQueued(m_display, QueuedAlready) > 0)
            QTimer::singleShot(0, &m_notifier, [this] { TakeEvents(); });
        return states;
    }

private:
    // An indicator that the keyboard map does not name counts as off.
    bool IsOn(Atom name)
    {
        Bool on = False;
        if (!XkbGetNamedIndicator(m_display, name, nullptr, &on, nullptr, nullptr))
            return false;
        return on == True;
    }

    void TakeEvents()
    {
        bool changed = false;
        while (XPending(m_display) > 0)
        {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_xkbEventBase &&
                reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbIndicatorStateNotify)
                changed = true;
        }
        if (changed)
            NotifyChanged();
    }

    Display* m_display;
    int m_xkbEventBase;
    Atom m_capsLock;
    Atom m_numLock;
    Atom m_scrollLock;
    QSocketNotifier m_notifier;
};

// A connection of our own to the X server that the application shows on, with the keyboard
// extension; null when there is none.
std::unique_ptr<CLockKeyReader> OpenX11Reader()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return nullptr;
    // Without Qt's own display the name comes from the environment, as Qt's did.
    char* name = x11->display() ? DisplayString(x11->display()) : nullptr;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int eventBase = 0;
    int errorBase = 0;
    int reason = 0;
    Display* display =
        XkbOpenDisplay(name, &eventBase, &errorBase, &major, &minor, &reason);
    if (!display)
        return nullptr;
    return std::make_unique<CX11LockKeyReader>(display, eventBase);
}

} // namespace

std::unique_ptr<CLockKeyReader> NewWindowSystemLockKeyReader()
{
    if (std::unique_ptr<CLockKeyReader> reader = OpenX11Reader())
        return reader;
    return std::make_unique<CNoLockKeyReader>();
}
