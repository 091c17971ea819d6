/*
 * Forwards each model delete of a selected stage object to the stage deletion functions; only the
 * emitter delete also passes the application.
 */
#include "model/project/UndoViews.h"

#include "model/project/StageDeletion.h"

void CModelUndoViews::DeleteCurrentEmitter(int updateTree)
{
    DeleteSelectedEmitter(m_app, m_stage, updateTree);
}

void CModelUndoViews::DeleteCurrentDeflector(int updateTree)
{
    DeleteSelectedDeflector(m_stage, updateTree);
}

void CModelUndoViews::DeleteCurrentBlocker(int updateTree)
{
    DeleteSelectedBlocker(m_stage, updateTree);
}
