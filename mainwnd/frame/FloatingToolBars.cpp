#include "mainwnd/frame/FloatingToolBars.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>

#include "mainwnd/frame/FloatingBarWindow.h"
#include "platform/settings/SettingsStore.h"

namespace
{
// A bar's floating place is saved under its name with this after it: "x,y,width,height,shown"
// of the window's client area, or nothing while the bar is docked.
const char* const kFloatingPlaceSuffix = " floating";
// How far into the main window from each edge a floating bar's window docks, where no docked
// bar makes that edge's strip wider.
constexpr int kFloatingBarDockReach = 24;
// The window manager's title bar is not known before the window is shown; an allowance for it.
constexpr int kFloatingBarTitleAllowance = 40;

std::string FloatingPlaceKey(const QToolBar* bar)
{
    return bar->objectName().toStdString() + kFloatingPlaceSuffix;
}

std::optional<std::pair<QRect, bool>> ParseFloatingPlace(const std::string& text)
{
    const QStringList fields = QString::fromStdString(text).split(',');
    if (fields.size() != 5)
        return std::nullopt;
    int values[5];
    for (int index = 0; index < 5; ++index) {
        bool ok = false;
        values[index] = fields.at(index).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return std::make_pair(QRect(values[0], values[1], values[2], values[3]), values[4] == 1);
}
}

CFloatingToolBars::CFloatingToolBars(QMainWindow& frame, const std::vector<QToolBar*>& bars)
    : QObject(&frame), m_frame(frame), m_bars(bars)
{
    frame.installEventFilter(this);
    for (QToolBar* bar : m_bars) {
        bar->installEventFilter(this);
        // The entry shows and hides the bar where it is, docked or in its window.
        QAction* toggle = bar->toggleViewAction();
        disconnect(toggle, nullptr, bar, nullptr);
        connect(toggle, &QAction::triggered, this, [this, bar](bool shown) { SetShown(bar, shown); });
    }
}

bool CFloatingToolBars::IsFloating(QToolBar* bar) const
{
    return m_floating.count(bar) != 0;
}

void CFloatingToolBars::Restore(const CSettingsStore& settings, const std::string& section)
{
    for (QToolBar* bar : m_bars) {
        if (const auto saved = ParseFloatingPlace(settings.GetString(section, FloatingPlaceKey(bar), "")))
            Float(bar, saved->first, saved->second);
        else if (bar->isFloating())
            Float(bar, bar->geometry(), !bar->isHidden());
    }
}

void CFloatingToolBars::Save(CSettingsStore& settings, const std::string& section) const
{
    for (QToolBar* bar : m_bars) {
        std::string place;
        if (const auto found = m_floating.find(bar); found != m_floating.end()) {
            const CFloating& floating = found->second;
            const QRect client = floating.window->geometry();
            const bool shown = !floating.window->isHidden() || floating.showPending;
            place = QString("%1,%2,%3,%4,%5")
                        .arg(client.x())
                        .arg(client.y())
                        .arg(client.width())
                        .arg(client.height())
                        .arg(shown ? 1 : 0)
                        .toStdString();
        }
        settings.WriteString(section, FloatingPlaceKey(bar), place);
    }
}

bool CFloatingToolBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_frame && event->type() == QEvent::Show) {
        // After the main window's own window is mapped, so that the bars' windows stay above it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (auto& [bar, floating] : m_floating)
                    if (floating.showPending)
                        ShowWindow(bar);
            },
            Qt::QueuedConnection);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A bar dragged off its dock floats once the drag ends.
        auto* bar = qobject_cast<QToolBar*>(watched);
        if (bar && bar->isFloating())
            QMetaObject::invokeMethod(
                this,
                [this, bar] {
                    if (bar->isFloating() && !IsFloating(bar))
                        Float(bar, bar->geometry(), true);
                },
                Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void CFloatingToolBars::Float(QToolBar* bar, const QRect& place, bool shown)
{
    if (IsFloating(bar))
        return;
    // The bar waits hidden in its dock for the window to dock it again.
    const Qt::ToolBarArea area = m_frame.toolBarArea(bar);
    bar->hide();
    if (bar->isFloating())
        m_frame.addToolBar(area, bar);
    auto* window = new CFloatingBarWindow(*bar, &m_frame);
    window->Place(place);
    m_floating[bar].window = window;
    connect(window, &CFloatingBarWindow::ClosedByUser, this, [bar] { bar->toggleViewAction()->setChecked(false); });
    connect(window, &CFloatingBarWindow::Moved, this, [this, bar] { OnWindowMoved(bar); });
    bar->toggleViewAction()->setChecked(shown);
    if (shown)
        ShowWindow(bar);
}

void CFloatingToolBars::Dock(QToolBar* bar, Qt::ToolBarArea area)
{
    const auto found = m_floating.find(bar);
    if (found == m_floating.end())
        return;
    CFloatingBarWindow* window = found->second.window;
    m_floating.erase(found);
    window->ReturnControls();
    window->deleteLater();
    m_frame.addToolBar(area, bar);
    bar->show();
}

void CFloatingToolBars::SetShown(QToolBar* bar, bool shown)
{
    const auto found = m_floating.find(bar);
    if (found == m_floating.end()) {
        bar->setVisible(shown);
        return;
    }
    if (shown) {
        ShowWindow(bar);
    } else {
        found->second.showPending = false;
        found->second.window->hide();
    }
}

void CFloatingToolBars::ShowWindow(QToolBar* bar)
{
    CFloating& floating = m_floating.at(bar);
    // Shown before the main window, the window would belong to no window.
    floating.showPending = !m_frame.isVisible();
    if (floating.showPending)
        return;
    floating.lastArea = DockAreaUnder(floating.window->geometry().adjusted(0, -kFloatingBarTitleAllowance, 0, 0));
    floating.window->show();
}

void CFloatingToolBars::OnWindowMoved(QToolBar* bar)
{
    CFloating& floating = m_floating.at(bar);
    const std::optional<Qt::ToolBarArea> area = DockAreaUnder(floating.window->frameGeometry());
    // Only a move onto an edge docks: a window that was over one already stays where it is.
    const bool arrived = area && !floating.lastArea;
    floating.lastArea = area;
    if (arrived)
        Dock(bar, *area);
}

std::optional<Qt::ToolBarArea> CFloatingToolBars::DockAreaUnder(const QRect& screenRect) const
{
    const QWidget* central = m_frame.centralWidget();
    if (!m_frame.isVisible() || m_frame.isMinimized() || !central)
        return std::nullopt;
    const QRect inner(central->mapToGlobal(QPoint(0, 0)), central->size());
    QRect outer(m_frame.mapToGlobal(QPoint(0, 0)), m_frame.size());
    if (const QWidget* menu = m_frame.menuWidget(); menu && menu->isVisible())
        outer.setTop(menu->mapToGlobal(QPoint(0, menu->height())).y());
    if (const QStatusBar* status = m_frame.statusBar(); status->isVisible())
        outer.setBottom(status->mapToGlobal(QPoint(0, 0)).y() - 1);
    const std::pair<Qt::ToolBarArea, QRect> strips[] = {
        {Qt::TopToolBarArea,
         QRect(outer.topLeft(), QPoint(outer.right(), std::max(inner.top() - 1, outer.top() + kFloatingBarDockReach - 1)))},
        {Qt::BottomToolBarArea,
         QRect(QPoint(outer.left(), std::min(inner.bottom() + 1, outer.bottom() - kFloatingBarDockReach + 1)), outer.bottomRight())},
        {Qt::LeftToolBarArea, QRect(QPoint(outer.left(), inner.top()),
                                    QPoint(std::max(inner.left() - 1, outer.left() + kFloatingBarDockReach - 1), inner.bottom()))},
        {Qt::RightToolBarArea, QRect(QPoint(std::min(inner.right() + 1, outer.right() - kFloatingBarDockReach + 1), inner.top()),
                                     QPoint(outer.right(), inner.bottom()))},
    };
    std::optional<Qt::ToolBarArea> best;
    long long bestOverlap = 0;
    for (const auto& [area, strip] : strips) {
        const QRect overlap = strip.intersected(screenRect);
        const long long size = overlap.isEmpty() ? 0 : static_cast<long long>(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = area;
        }
    }
    return best;
}
