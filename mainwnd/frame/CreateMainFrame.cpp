#include "mainwnd/frame/CreateMainFrame.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

std::unique_ptr<CMainFrame> CreateMainFrame(CGlintmoteApp& app, CSettingsStore& settings, bool showSplash)
{
    auto frame = std::make_unique<CMainFrame>(app, settings);
    if (!frame->Create(showSplash))
        return nullptr;
    CScreenLimits screen;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        screen.width = primary->geometry().width();
        screen.height = primary->geometry().height();
    }
    const int icon = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    screen.iconWidth = icon;
    screen.iconHeight = icon;
    const bool firstRun = frame->RestorePaneLayout(screen);
    if (!firstRun && !frame->RestoreToolbarState())
        for (QToolBar* bar : {frame->MainToolBar(), frame->NudgeBar(), frame->PlaybackBar()})
            bar->show();
    frame->show();
    return frame;
}
