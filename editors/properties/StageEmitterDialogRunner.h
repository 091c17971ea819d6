#pragma once

// The Emitter Properties dialog as the main window's Properties command runs it: in stage mode
// on the selected stage emitter, modal over the main window.

#include "mainwnd/frame/PropertiesCommand.h"

class CGlintmoteApp;
struct CMainWindow;

class CStageEmitterDialogRunner final : public CEmitterDialogRunner
{
public:
    CStageEmitterDialogRunner(CGlintmoteApp& app, CMainWindow& window) : m_app(app), m_window(window) {}

    bool RunEmitterDialog(CEmitter& emitter, bool cancelDisabled) override;

private:
    CGlintmoteApp& m_app;
    CMainWindow& m_window;
};
