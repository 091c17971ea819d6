// The stage's context menus as Qt menus, the commands of their items and the pointer warps of
// the point and shape commands.
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>

#include "stage/editing/StageCommandPrompts.h"
#include "stage/editing/StageContextMenu.h"
#include "stage/view/GlintmoteView.h"

// A context menu opened from the keyboard has no pointer position to use, so the right click is
// placed at the centre of the client area instead. For example, an 800 x 600 widget places it at
// (400, 300) before the conversion to a stage point. The cursor is chosen again afterwards,
// because the menu's command can change the modes that decide it.
void CGlintmoteView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepting the event keeps Qt from passing it on to the parent widget.
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard)
    {
        const CStagePoint centre = ClientPoint(QPointF(width() / 2.0, height() / 2.0));
        m_editor.PlaceRightClickAtLead(centre);
    }
    m_editor.OnContextMenu();
    ChooseCursor();
}

QPoint CGlintmoteView::ClientToGlobal(CStagePoint client) const
{
    // Client points are in device pixels, so they are divided by the device pixel ratio before
    // mapping. At a ratio of 2, the point (400, 300) becomes the logical point (200, 150), which
    // is then mapped to screen coordinates.
    return mapToGlobal(QPointF(client.x, client.y) / devicePixelRatio()).toPoint();
}

void CGlintmoteView::WarpCursor(CStagePoint client)
{
    // Moves the system pointer to a stage client point, through the same conversion that places
    // the menu.
    QCursor::setPos(ClientToGlobal(client));
}

void CGlintmoteView::ShowContextMenu(const CStageMenu& menu, CStagePoint client)
{
    // The menu lives on the stack. exec() blocks until an item is chosen or the menu is dismissed,
    // and the menu is destroyed when this method returns.
    QMenu popup(this);
    // The click that closes the menu does not reach the stage.
    popup.setAttribute(Qt::WA_NoMouseReplay);
    for (const CStageMenuItem& item : menu.items)
    {
        if (item.separatorBefore)
            popup.addSeparator();
        QAction* action = popup.addAction(QString::fromUtf8(item.caption));
        action->setEnabled(item.enabled);
        // An item is checkable only while it is checked, so an unchecked item shows no check box
        // at all.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        // The command is stored as an int in the action's data and cast back to StageCommand after
        // exec() returns.
        action->setData(static_cast<int>(item.command));
        action->setStatusTip(QString::fromUtf8(StageCommandPrompt(item.command)));
    }
    // exec() returns null when the menu is dismissed without a choice, and then no command runs.
    // Disabled items cannot be chosen.
    QAction* chosen = popup.exec(ClientToGlobal(client));
    if (chosen)
        RunStageCommand(static_cast<StageCommand>(chosen->data().toInt()));
}

void CGlintmoteView::RunStageCommand(StageCommand command)
{
    // A command that has no case here does nothing, but the cursor is still chosen again below.
    switch (command)
    {
    case StageCommand::Properties:
        m_editorHost->OnEmitterProperties();
        break;
    case StageCommand::AddPoint:
        m_editor.OnAddPoint();
        break;
    case StageCommand::MovePoint:
        m_editor.OnMovePoint();
        break;
    case StageCommand::DeletePoint:
        m_editor.OnDeletePoint();
        break;
    case StageCommand::MakeEllipse:
        m_editor.OnMakeEllipse();
        break;
    case StageCommand::MakePoint:
        m_editor.OnMakePoint();
        break;
    case StageCommand::MakeArea:
        m_editor.OnMakeArea();
        break;
    case StageCommand::Curved:
        m_editor.OnCurved();
        break;
    case StageCommand::Connected:
        m_editor.OnConnected();
        break;
    case StageCommand::AddToLibrary:
        m_editorHost->OnAddToLibrary();
        break;
    case StageCommand::RecordPosition:
        RecordPosition();
        break;
    case StageCommand::Replace:
        m_editorHost->OnReplaceEmitter();
        break;
    case StageCommand::Cut:
        OnEditCut();
        break;
    case StageCommand::Copy:
        OnEditCopy();
        break;
    case StageCommand::PasteAtClick:
        OnContextPaste();
        break;
    case StageCommand::BackgroundColor:
        m_editor.OnBackgroundColor();
        break;
    case StageCommand::Zoom:
        OnZoom();
        break;
    case StageCommand::ZoomToFit:
        OnZoomToFit();
        break;
    case StageCommand::Zoom100:
        OnZoom100();
        break;
    case StageCommand::Scroll:
        OnScroll();
        break;
    case StageCommand::ScrollRecenter:
        OnScrollRecenter();
        break;
    case StageCommand::Break:
        m_editor.OnBreak();
        break;
    }
    // Runs after every command, so the cursor matches whatever mode the command left the stage in.
    ChooseCursor();
}
