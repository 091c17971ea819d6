/*
 * Maps each stage context-menu command to the one-line prompt shown for it. The switch has one
 * case per command, so each command gets its own fixed text.
 */
#include "stage/editing/StageCommandPrompts.h"

const char* StageCommandPrompt(StageCommand command)
{
    // Every case returns, so only a value that matches no case reaches the fallback below and gets
    // an empty prompt.
    switch (command)
    {
    case StageCommand::Properties:
        return "Opens the properties of this object";
    case StageCommand::AddPoint:
        return "Adds a point to the object's outline where you clicked";
    case StageCommand::MovePoint:
        return "Moves this point with the mouse until the next click";
    case StageCommand::DeletePoint:
        return "Deletes this point from the outline";
    case StageCommand::MakeEllipse:
        return "Makes the emitter an ellipse that emits from its edge";
    case StageCommand::MakePoint:
        return "Makes the emitter a single point";
    case StageCommand::MakeArea:
        return "Makes the emitter an area that emits from all of its inside";
    case StageCommand::Curved:
        return "Makes the path curved at this frame's key, or straight again";
    case StageCommand::Connected:
        return "Joins the handles of this frame's key again, so that the path runs smoothly through it";
    case StageCommand::AddToLibrary:
        return "Copies this emitter into the emitter library";
    case StageCommand::RecordPosition:
        return "Records the emitter's path as the mouse moves: a click on the stage starts, another stops";
    case StageCommand::Replace:
        return "Replaces this emitter by the emitter chosen in the library";
    case StageCommand::Cut:
        return "Moves the selected objects to the stage clipboard";
    case StageCommand::Copy:
        return "Copies the selected objects to the stage clipboard";
    case StageCommand::PasteAtClick:
        return "Puts the objects of the stage clipboard where you clicked";
    case StageCommand::BackgroundColor:
        return "Chooses the color behind the layers";
    case StageCommand::Zoom:
        return "Zooms the stage: drag on it up to zoom in, down to zoom out";
    case StageCommand::ZoomToFit:
        return "Zooms the stage so that it fits the pane";
    case StageCommand::Zoom100:
        return "Shows the stage at its real size";
    case StageCommand::Scroll:
        return "Scrolls the stage: drag on it to move the view";
    case StageCommand::ScrollRecenter:
        return "Puts the stage back in the middle of the pane";
    case StageCommand::Break:
        return "Breaks the layer's path at this frame's key, or joins it again";
    }
    // A command added to the enum but not to the switch falls through to here and gets an empty
    // prompt.
    return "";
}
