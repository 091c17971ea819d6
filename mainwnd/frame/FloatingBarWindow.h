#pragma once

// A toolbar floating in a small window of its own, titled with the bar's name and with the
// window manager's close box: its buttons wrap into rows as the window is made narrower, and
// the window belongs to the main window, so it goes and comes back with it. The bar's own
// buttons stay in the bar; the window shows buttons for the same commands, and takes the bar's
// other controls (the frame-number edit) for as long as it holds the bar. In one row the window
// is wide enough for its title; the window manager offers it no minimise (which would take the
// main window with it) and no maximise; a click on one of its buttons leaves the keyboard in the
// window that had it.

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/ui/KeyboardArrival.h"

class QAction;
class QWindow;
class QToolBar;
class QToolButton;
class CWrapLayout;

class CFloatingBarWindow : public QWidget
{
    Q_OBJECT

public:
    CFloatingBarWindow(QToolBar& bar, QWidget* mainWindow);

    // Puts the client area's corner at the rectangle's, with its width as near the rectangle's as
    // the buttons allow.
    void Place(const QRect& clientRect);
    // Gives the bar's controls back to it; the window is empty and hidden after.
    void ReturnControls();

signals:
    // The close box hid the window.
    void ClosedByUser();
    // The window manager moved the window (the user dragged it).
    void Moved();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TakeControls();
    void ApplyIconSize(const QSize& size);
    // The width of all the controls in one row, or of the title with the window manager's
    // buttons beside it when that is wider.
    int OneRowWidth() const;
    // After a click on a button: the keyboard goes back to the window that had it, unless it is
    // in this window's text box.
    void ReturnKeyboard();
    // When the window is activated, or the keyboard reaches it, while the pointer is on a button.
    void ReturnKeyboardAfterAClick();
    // The width as near `wantedWidth` as lies between the widest control and all in one row;
    // the height what the rows of that width take.
    void FitToRows(int wantedWidth);

    QToolBar& m_bar;
    CWrapLayout* m_layout;
    // The bar's actions as they were when the window took it.
    QList<QAction*> m_barActions;
    // The actions whose controls the window took out of the bar.
    QList<QAction*> m_takenActions;
    QList<QToolButton*> m_buttons;
    // The last window other than this one that had the keyboard.
    QPointer<QWindow> m_keyboardWindow;
    CKeyboardArrivalWatch m_keyboardArrival;
    // Fits the height to the rows again once the window's size has stayed a while.
    QTimer m_refitTimer;
};
