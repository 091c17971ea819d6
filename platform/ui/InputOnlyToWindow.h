#pragma once

// While it lives, the user's input (mouse, keys, shortcuts, drops) reaches only the one window
// given; every other window of the program still paints and still gets the window manager's
// close request, which a modal window would keep from it. Popup menus open at the start are
// closed, since they would take the mouse from that window.

#include <QObject>
#include <QPointer>

class QWidget;

class CInputOnlyToWindow final : public QObject
{
public:
    explicit CInputOnlyToWindow(QWidget& window);
    ~CInputOnlyToWindow() override;
    CInputOnlyToWindow(const CInputOnlyToWindow&) = delete;
    CInputOnlyToWindow& operator=(const CInputOnlyToWindow&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool IsInWindow(QObject* receiver) const;

    QPointer<QWidget> m_window;
};
