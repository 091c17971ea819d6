/*
 * Runs the Deflector and Blocker Properties dialogs modally under m_parent and reports OK. Only
 * the deflector dialog's settingsChanged signal calls the redraw callback, and only when one was
 * given.
 */
#include "mainwnd/frame/StageObjectDialogs.h"

#include "stage/properties/BlockerPropertiesDialog.h"
#include "stage/properties/DeflectorPropertiesDialog.h"

bool CQtStageObjectDialogs::RunDeflectorDialog(CDeflector& deflector)
{
    CDeflectorPropertiesDialog dialog(deflector, m_parent);
    QObject::connect(&dialog, &CDeflectorPropertiesDialog::settingsChanged, &dialog, [this] {
        if (m_redrawStage)
            m_redrawStage();
    });
    return dialog.exec() == QDialog::Accepted;
}

bool CQtStageObjectDialogs::RunBlockerDialog(CBlocker& blocker)
{
    CBlockerPropertiesDialog dialog(blocker, m_parent);
    return dialog.exec() == QDialog::Accepted;
}
