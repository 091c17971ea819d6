#pragma once

// The Deflector and Blocker Properties dialogs as the Properties command runs them: modal over
// the main window, the stage redrawn as the deflector's settings change.

#include <functional>

#include "mainwnd/frame/PropertiesCommand.h"

class QWidget;

class CQtStageObjectDialogs final : public CStageObjectDialogRunner
{
public:
    CQtStageObjectDialogs(QWidget* parent, std::function<void()> redrawStage)
        : m_parent(parent), m_redrawStage(std::move(redrawStage))
    {
    }

    bool RunDeflectorDialog(CDeflector& deflector) override;
    bool RunBlockerDialog(CBlocker& blocker) override;

private:
    QWidget* m_parent;
    std::function<void()> m_redrawStage;
};
