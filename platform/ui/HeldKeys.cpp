#include "platform/ui/HeldKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <xcb/xcb.h>

#include "platform/ui/KeyboardToWindow.h"

// The toolkit's way in for a key typed into a window, as its test library takes it: the key goes
// through the window's shortcuts and to its focus widget as a key from the keyboard does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autoRepeat, ushort count);

namespace
{

// The keys the X server delivered that the toolkit has yet to hand on: a few at most.
constexpr std::size_t kMostTypedKeys = 256;
// How long held keys wait for their window to have the keyboard back before they go there all
// the same (the user may have gone to another program meanwhile).
constexpr int kKeyboardWaitMs = 1000;

} // namespace

CHeldKeys::CHeldKeys()
{
    m_keyboardWait.setSingleShot(true);
    m_keyboardWait.setInterval(kKeyboardWaitMs);
    connect(&m_keyboardWait, &QTimer::timeout, this, &CHeldKeys::HandOverLater);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (m_keyboardAsked)
            HandOverLater();
    });
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CHeldKeys::~CHeldKeys()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    QCoreApplication::instance()->removeEventFilter(this);
}

void CHeldKeys::BeginWork()
{
    ++m_workDepth;
}

void CHeldKeys::EndWork()
{
    if (--m_workDepth == 0 && !m_held.empty())
        HandOverLater();
}

bool CHeldKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !Holding())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    m_typed.push_back({key->time, key->detail, type == XCB_KEY_PRESS, static_cast<WId>(key->event)});
    if (m_typed.size() > kMostTypedKeys)
        m_typed.pop_front();
    return false;
}

bool CHeldKeys::eventFilter(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // A held key handed over goes its way; so does a key typed into the dialog of a nested loop
    // that a handed-over key opened.
    if (!event->spontaneous() || qobject_cast<QWindow*>(receiver) == nullptr)
        return false;
    auto* window = static_cast<QWindow*>(receiver);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!Holding() || (m_handingOver && m_workDepth == 0))
    {
        if (type == QEvent::ShortcutOverride)
        {
            m_passedTime = key->timestamp();
            m_passedKey = key->key();
        }
        return false;
    }
    if (type == QEvent::KeyPress && key->timestamp() == m_passedTime && key->key() == m_passedKey)
    {
        m_passedKey = 0;
        return false;
    }
    QWindow* typedInto = TypedInto(*window, *key);
    if (m_workDepth > 0 && typedInto == m_openWindow)
        return false;
    // Accepted, the override keeps the key from the shortcuts: it comes back as a key press.
    if (type == QEvent::ShortcutOverride)
    {
        key->accept();
        return true;
    }
    m_held.push_back({typedInto, type, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count()});
    if (m_workDepth == 0)
        HandOverLater();
    return true;
}

QWindow* CHeldKeys::TypedInto(QWindow& receiver, const QKeyEvent& key)
{
    const bool press = key.type() != QEvent::KeyRelease;
    for (auto typed = m_typed.begin(); typed != m_typed.end(); ++typed)
    {
        if (typed->time != key.timestamp() || typed->code != key.nativeScanCode() || typed->press != press)
            continue;
        const WId id = typed->window;
        // The override and the press of one key are one typed key.
        if (key.type() != QEvent::ShortcutOverride)
            m_typed.erase(typed);
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() != nullptr && window->winId() == id)
                return window;
        break;
    }
    return &receiver;
}

void CHeldKeys::HandOverLater()
{
    if (m_handOverPosted)
        return;
    m_handOverPosted = true;
    QMetaObject::invokeMethod(this, &CHeldKeys::HandOver, Qt::QueuedConnection);
}

void CHeldKeys::HandOver()
{
    m_handOverPosted = false;
    // Called again among the events of work that a handed-over key started: the keys wait for
    // its end, and the hand-over under way goes on after it.
    if (m_handingOver || m_workDepth > 0)
        return;
    m_handingOver = true;
    while (m_workDepth == 0 && !m_held.empty())
    {
        const CHeldKey key = m_held.front();
        if (key.window && !ReadyFor(*key.window))
            break;
        m_held.pop_front();
        // A window gone since has nowhere to take its keys.
        if (key.window)
            qt_handleKeyEvent(key.window, key.type, key.key, key.modifiers, key.text, key.autoRepeat,
                              static_cast<ushort>(key.count));
    }
    m_handingOver = false;
    if (m_held.empty())
    {
        m_typed.clear();
        m_keyboardAsked = false;
        m_keyboardWait.stop();
    }
}

bool CHeldKeys::ReadyFor(QWindow& window)
{
    if (QGuiApplication::focusWindow() == &window || !window.isVisible())
        return true;
    if (!m_keyboardAsked)
    {
        m_keyboardAsked = true;
        m_keyboardWait.start();
        // The keyboard comes back from the dialog gone; it is not taken from another window of
        // the program that has it now (a question asked meanwhile).
        if (QGuiApplication::focusWindow() == nullptr)
            GiveKeyboardTo(window);
        return false;
    }
    return !m_keyboardWait.isActive();
}
