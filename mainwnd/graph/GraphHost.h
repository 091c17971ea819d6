#pragma once

// What the graph asks of the window it sits in: the graph pane of the main window or a page
// of the Emitter Properties dialog. Every call has a do-nothing default.

#include <optional>

class CEmitter;

class CGraphHost
{
public:
    virtual ~CGraphHost() = default;

    virtual void RepaintGraph() {}
    // Redraws the stage at once, fully (after the edited object was re-evaluated).
    virtual void RepaintStage() {}
    virtual void MarkProjectModified() {}
    // The playback bar shows the current frame.
    virtual void ShowFrameNumber(int /*frame*/) {}
    // F in the graph pane: the number goes into the playback bar's frame field, which makes
    // frame number - 1 current.
    virtual void EnterFrameNumber(int /*number*/) {}
    // The origins or ranges changed: the host sets its scroll bars.
    virtual void ValueScrollChanged() {}
    virtual void FrameScrollChanged() {}
    // The emitter of the page embedding the graph, when the stage has none selected.
    virtual const CEmitter* PageEmitter() const { return nullptr; }
    // An embedding page may switch the N and F keys off.
    virtual bool KeyEntryEnabled() const { return true; }
    // The drag ended: the application's first stage cursor comes back.
    virtual void RestoreStageCursor() {}
    // The graph took the keyboard focus.
    virtual void GraphFocused() {}
    // False while the stage waits for the click that ends a mouse edit: the edit keys its object
    // at the current frame, so the graph then changes neither the frame nor a key.
    virtual bool EditsAllowed() const { return true; }
};

// The small dialog of the N and F keys: an integer, or nothing when cancelled.
enum class GraphNumberKind
{
    Value,
    Frame,
};

class CGraphNumberPrompt
{
public:
    virtual ~CGraphNumberPrompt() = default;
    virtual std::optional<int> AskNumber(GraphNumberKind kind) = 0;
};
