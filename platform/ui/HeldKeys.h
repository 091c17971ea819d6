#pragma once

// Keys typed while long work on the GUI thread runs wait for its end. The work lets events
// through now and then so that the windows keep painting and its own dialog answers; a key typed
// into any other window meanwhile is held, and once the work has ended the held keys are handed,
// in the order they were typed, to the windows they were typed into, where they act as if typed
// then: each waits for its window to have the keyboard back from the dialog, so that the
// window's shortcuts take it. A key typed after the work, while held ones still wait, waits
// behind them; the key whose own handling started the work goes on as it would.
//
// The window a key was typed into is the one the X server gave it to. The toolkit may keep typed
// keys queued while it handles other events, and then hands them to the window that has taken
// the keyboard since (the work's dialog, just shown): such a key was not typed into that window.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <deque>

class QKeyEvent;

class CHeldKeys final : public QObject, public QAbstractNativeEventFilter
{
public:
    CHeldKeys();
    ~CHeldKeys() override;
    CHeldKeys(const CHeldKeys&) = delete;
    CHeldKeys& operator=(const CHeldKeys&) = delete;

    // The work begins and ends; work begun inside other work is part of it.
    void BeginWork();
    void EndWork();
    // Keys typed into this window (the work's dialog) while the work runs go to it at once; null:
    // none does.
    void LetKeysTo(QWindow* window) { m_openWindow = window; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct CHeldKey
    {
        QPointer<QWindow> window;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
        int count;
    };
    // A key as the X server delivered it, until the toolkit hands it on.
    struct CTypedKey
    {
        std::uint32_t time;
        std::uint32_t code;
        bool press;
        WId window;
    };

    bool Holding() const { return m_workDepth > 0 || !m_held.empty(); }
    // The window the key was typed into: the X server's, else the one the toolkit gives it to.
    QWindow* TypedInto(QWindow& receiver, const QKeyEvent& key);
    void HandOverLater();
    void HandOver();
    // Whether a key typed into the window may go there now: once it has the keyboard back, or
    // after a while without.
    bool ReadyFor(QWindow& window);

    int m_workDepth = 0;
    QPointer<QWindow> m_openWindow;
    std::deque<CHeldKey> m_held;
    std::deque<CTypedKey> m_typed;
    bool m_handingOver = false;
    bool m_handOverPosted = false;
    // The last key whose override went its way: its press follows, also after work it started.
    std::uint64_t m_passedTime = 0;
    int m_passedKey = 0;
    bool m_keyboardAsked = false;
    QTimer m_keyboardWait;
};
