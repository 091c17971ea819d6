#pragma once

// While it lives, the user's pointer input (mouse, wheel, touch, context menus), shortcuts and
// drops reach only the one window given; every other window of the program still paints and
// still gets the window manager's close request, which a modal window would keep from it. Typed
// keys are left to the caller (see HeldKeys.h). Popup menus open at the start are
// closed, since they would take the mouse from that window. Files dragged onto `dropWindow`
// itself (not onto a child of it that takes drops) still reach it, for it to note and open later.

#include <QObject>
#include <QPointer>

class QWidget;

class CInputOnlyToWindow final : public QObject
{
public:
    explicit CInputOnlyToWindow(QWidget& window, QWidget* dropWindow = nullptr);
    ~CInputOnlyToWindow() override;
    CInputOnlyToWindow(const CInputOnlyToWindow&) = delete;
    CInputOnlyToWindow& operator=(const CInputOnlyToWindow&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool IsInWindow(QObject* receiver) const;
    bool IsDropWindow(QObject* receiver) const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_dropWindow;
};
