#include "mainwnd/frame/FloatingBarWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLineEdit>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

#include "mainwnd/frame/WrapLayout.h"
#include "platform/ui/KeyboardToWindow.h"
#include "platform/ui/ToolbarWindowType.h"

namespace
{
constexpr int kFloatingSeparatorWidth = 6;
constexpr int kFloatingBarMargin = 2;
// Beside the title the window manager puts the window's icon and close box, with some space.
constexpr int kTitleBarButtonsAllowance = 72;
// A window manager may drop the window's own resize while it resizes the window for the user.
constexpr int kRefitAfterResizeMs = 250;
}

CFloatingBarWindow::CFloatingBarWindow(QToolBar& bar, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_bar(bar), m_layout(new CWrapLayout(this, 0)), m_keyboardArrival(*this, [this] { ReturnKeyboardAfterAClick(); })
{
    setWindowTitle(bar.windowTitle());
    setObjectName(bar.objectName());
    m_keyboardWindow = QGuiApplication::focusWindow();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window && window != windowHandle())
            m_keyboardWindow = window;
    });
    m_layout->setContentsMargins(kFloatingBarMargin, kFloatingBarMargin, kFloatingBarMargin, kFloatingBarMargin);
    m_refitTimer.setSingleShot(true);
    m_refitTimer.setInterval(kRefitAfterResizeMs);
    connect(&m_refitTimer, &QTimer::timeout, this, [this] { FitToRows(width()); });
    TakeControls();
    connect(&bar, &QToolBar::iconSizeChanged, this, &CFloatingBarWindow::ApplyIconSize);
}

void CFloatingBarWindow::TakeControls()
{
    m_barActions = m_bar.actions();
    for (QAction* action : m_barActions) {
        if (action->isSeparator()) {
            auto* gap = new QWidget(this);
            gap->setFixedSize(kFloatingSeparatorWidth, 1);
            m_layout->addWidget(gap);
            continue;
        }
        auto* widgetAction = qobject_cast<QWidgetAction*>(action);
        if (QWidget* control = widgetAction ? widgetAction->defaultWidget() : nullptr) {
            // Out of the bar the control is free to join this window.
            m_bar.removeAction(action);
            m_takenActions.append(action);
            // The window's activation gives the keyboard to no control: only a click does.
            control->clearFocus();
            if (control->focusPolicy() == Qt::StrongFocus)
                control->setFocusPolicy(Qt::ClickFocus);
            m_layout->addWidget(control);
            control->show();
            continue;
        }
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setDefaultAction(action);
        connect(button, &QToolButton::clicked, this, &CFloatingBarWindow::ReturnKeyboard);
        m_layout->addWidget(button);
        m_buttons.append(button);
    }
    ApplyIconSize(m_bar.iconSize());
}

void CFloatingBarWindow::ReturnControls()
{
    hide();
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        QWidget* widget = item->widget();
        delete item;
        const bool taken = std::any_of(m_takenActions.begin(), m_takenActions.end(), [widget](QAction* action) {
            return static_cast<QWidgetAction*>(action)->defaultWidget() == widget;
        });
        if (taken) {
            if (widget->focusPolicy() == Qt::ClickFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            widget->hide();
            widget->setParent(nullptr);
        } else {
            delete widget;
        }
    }
    m_buttons.clear();
    // From the last, so that the action each goes back in front of is in the bar already.
    for (int index = static_cast<int>(m_barActions.size()) - 1; index >= 0; --index) {
        QAction* action = m_barActions.at(index);
        if (!m_takenActions.contains(action))
            continue;
        m_bar.insertAction(m_barActions.value(index + 1), action);
    }
    m_takenActions.clear();
    m_barActions.clear();
}

void CFloatingBarWindow::Place(const QRect& clientRect)
{
    setGeometry(clientRect);
    FitToRows(clientRect.width() >= m_layout->sizeHint().width() ? OneRowWidth() : clientRect.width());
}

int CFloatingBarWindow::OneRowWidth() const
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarButtonsAllowance;
    return std::max(m_layout->sizeHint().width(), titleWidth);
}

void CFloatingBarWindow::ReturnKeyboard()
{
    if (!isActiveWindow())
        return;
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return;
    // A dialog that had it may be gone or hidden since: then the main window takes it.
    QWindow* target = m_keyboardWindow && m_keyboardWindow->isVisible() ? m_keyboardWindow.data()
                                                                         : parentWidget()->window()->windowHandle();
    if (target)
        GiveKeyboardTo(*target);
}

void CFloatingBarWindow::ReturnKeyboardAfterAClick()
{
    // The window manager activates the window on a click, before or after the button has it.
    if (qobject_cast<QToolButton*>(childAt(mapFromGlobal(QCursor::pos()))))
        QMetaObject::invokeMethod(this, &CFloatingBarWindow::ReturnKeyboard, Qt::QueuedConnection);
}

void CFloatingBarWindow::ApplyIconSize(const QSize& size)
{
    // A bar in one row stays in one row.
    const bool oneRow = width() >= m_layout->sizeHint().width();
    for (QToolButton* button : m_buttons)
        button->setIconSize(size);
    m_layout->invalidate();
    FitToRows(oneRow ? OneRowWidth() : width());
}

void CFloatingBarWindow::FitToRows(int wantedWidth)
{
    const QSize oneRow(OneRowWidth(), m_layout->sizeHint().height());
    const QSize narrowest = m_layout->minimumSize();
    setMinimumSize(narrowest.width(), oneRow.height());
    setMaximumSize(oneRow.width(), m_layout->heightForWidth(narrowest.width()));
    const int width = std::clamp(wantedWidth, narrowest.width(), oneRow.width());
    const QSize fitted(width, m_layout->heightForWidth(width));
    if (size() != fitted)
        resize(fitted);
}

void CFloatingBarWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit ClosedByUser();
}

void CFloatingBarWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        emit Moved();
}

bool CFloatingBarWindow::event(QEvent* event)
{
    // Made before it is first shown. Minimising a window that belongs to the main window would
    // take the main window with it.
    if (event->type() == QEvent::WinIdChange && internalWinId())
        MarkAsToolbarWindow(*this);
    // A box left while it had the keyboard does not take it again when the window is next
    // activated: only a click into it does.
    if (event->type() == QEvent::WindowDeactivate && focusWidget())
        focusWidget()->clearFocus();
    if (event->type() == QEvent::WindowActivate)
        ReturnKeyboardAfterAClick();
    const bool handled = QWidget::event(event);
    // A control of the bar changed its size (the button size changed).
    if (event->type() == QEvent::LayoutRequest)
        FitToRows(width());
    return handled;
}

void CFloatingBarWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitToRows(width());
    m_refitTimer.start();
}
