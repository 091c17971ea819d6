#include "mainwnd/frame/CreateMainFrame.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

std::unique_ptr<CMainFrame> CreateMainFrame(CGlintmoteApp& app, CSettingsStore& settings)
{
    auto frame = std::make_unique<CMainFrame>(app, settings);
    if (!frame->Create(false))
        return nullptr;
    CScreenLimits screen;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screen.screens.push_back(primary->availableGeometry());
    for (const QScreen* other : QGuiApplication::screens())
        if (other != primary)
            screen.screens.push_back(other->availableGeometry());
    // The window manager's title bar is not known before the window is shown; an icon's height
    // stands in for it.
    screen.titleBarHeight = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    frame->RestorePaneLayout(screen);
    return frame;
}

void ShowMainFrame(CMainFrame& frame, bool showSplash)
{
    frame.RestoreToolbars();
    // The splash comes once the window is placed: it makes the window's native window, which
    // then puts the client area, not the frame, at the saved corner.
    if (showSplash)
        frame.ShowSplash();
    frame.ShowRestored();
}
