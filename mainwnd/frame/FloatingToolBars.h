#pragma once

// Where the main window's toolbars float: a bar dragged off its dock, or saved floating, goes
// into a titled window of its own (CFloatingBarWindow) while the bar itself waits docked and
// hidden; the window dragged onto an edge of the main window docks the bar there again. The
// View menu's entry of each bar (its toggle view action) shows and hides the bar wherever it
// is. The floating places are kept next to the main window's saved bar state.

#include <QObject>
#include <QRect>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;
class QToolBar;
class CFloatingBarWindow;
class CSettingsStore;

class CFloatingToolBars : public QObject
{
    Q_OBJECT

public:
    CFloatingToolBars(QMainWindow& frame, const std::vector<QToolBar*>& bars);

    bool IsFloating(QToolBar* bar) const;
    // After the main window's bar state is restored: floats the bars saved floating, and the
    // bars that the restored state left floating on their own.
    void Restore(const CSettingsStore& settings, const std::string& section);
    void Save(CSettingsStore& settings, const std::string& section) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CFloating
    {
        CFloatingBarWindow* window = nullptr;
        // The dock area that the window's frame was over at its last move.
        std::optional<Qt::ToolBarArea> lastArea;
        // To be shown once the main window is.
        bool showPending = false;
    };

    // Puts the bar in a window of its own with its client area at `place` (its width kept
    // within what the buttons allow), shown or not.
    void Float(QToolBar* bar, const QRect& place, bool shown);
    void Dock(QToolBar* bar, Qt::ToolBarArea area);
    void SetShown(QToolBar* bar, bool shown);
    void ShowWindow(QToolBar* bar);
    void OnWindowMoved(QToolBar* bar);
    // The dock area whose edge strip of the main window the screen rectangle overlaps most,
    // if any.
    std::optional<Qt::ToolBarArea> DockAreaUnder(const QRect& screenRect) const;

    QMainWindow& m_frame;
    std::vector<QToolBar*> m_bars;
    std::map<QToolBar*, CFloating> m_floating;
};
