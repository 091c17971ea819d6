#pragma once

// The keyframe graph without its window: the view settings (origins, steps, scales), the layout
// of grid and labels for a size, where keys are drawn, and every edit the mouse, the keys N and
// F and the context menu make to the application's graph target, with the undo pairs, the
// stage re-evaluation and the modified mark of the graph pane. CGraphCtrl maps events to it
// and draws what it lays out.

#include <array>
#include <string>
#include <vector>

#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphHost.h"
#include "mainwnd/graph/GraphUnits.h"
#include "model/keys/GraphTarget.h"

// The percentages the Scale command accepts.
inline constexpr int kLowestScalePercent = 1;
inline constexpr int kHighestScalePercent = 1000;

class CGlintmoteApp;
class CUndoOperations;
struct CStageContent;

struct CGraphPoint
{
    int x = 0;
    int y = 0;
};

struct CGraphGridLine
{
    int pixel = 0;
    // Empty for an unlabelled line.
    std::string label;
};

enum class GraphZoom
{
    ValueIn,
    ValueOut,
    FrameIn,
    FrameOut,
};

// The scrolling the pointer asks for while it is outside the plot during a drag.
enum class GraphAutoScroll
{
    None,
    FramesLeft,
    FramesRight,
    ValuesDown,
    ValuesUp,
};

// A reference curve as drawn: its keys, id and mode.
struct CGraphCurve
{
    CGraphKeys keys;
    int id = -1;
    int mode = GRAPH_NO_KEYS;
    // The sign correction of a reference on the step grid (0 for the edited curve).
    int signCorrection = 0;
};

// The playback marker's move: the columns to redraw, or a page turn that needs a full repaint.
struct CGraphMarkerMove
{
    bool moved = false;
    bool paged = false;
    int oldX = 0;
    int newX = 0;
};

class CGraphModel
{
public:
    CGraphModel(CGlintmoteApp& app, CGraphHost& host);

    // The graph pane records undo pairs and re-evaluates the stage through these; an embedded
    // graph has neither.
    void AttachStage(CStageContent* stage, CUndoOperations* undo);

    // --- Layout (called at each paint with the client size and the font's text height) ---
    void UpdateLayout(int width, int height, int textHeight);
    const std::vector<CGraphGridLine>& FrameGrid() const { return m_frameGrid; }
    const std::vector<CGraphGridLine>& ValueGrid() const { return m_valueGrid; }
    bool HasTarget() const;
    // Where each key of a curve is drawn.
    std::vector<CGraphPoint> CurvePoints(const CGraphCurve& curve) const;
    CGraphCurve TargetCurve() const;
    // The reference curves to draw, A then B, of the target's family.
    std::vector<CGraphCurve> ShownReferences() const;
    // The x of the current-frame line, or -1 when it is left of the plot or not drawn.
    int CurrentFrameX() const;
    std::string PropertyName(int id) const;
    std::string ReferenceName(int which) const;
    const CGraphAxes& Axes() const { return m_axes; }

    void BeginOverLifeView();
    void EndOverLifeView();

    // --- Mouse ---
    void ButtonDown(int x, int y, bool ctrlHeld);
    void MouseMove(int x, int y);
    void ButtonUp();
    void DoubleClick(int x, int y);
    void Wheel(int delta, bool middleButtonHeld);
    // A drag of a key is running (the move or group cursor shows).
    bool DraggingKey() const { return m_buttonDown && !m_scrubbing && !m_axisDrag; }
    GraphAutoScroll AutoScrollDirection() const { return m_autoScroll; }
    // The pause between two auto-scroll steps in milliseconds.
    int AutoScrollInterval() const;
    // One auto-scroll step with the pointer held at the edge it left by.
    void AutoScrollTick();

    // --- Context menu ---
    // Selects the key under the right-button press; false when no menu may open.
    bool PrepareContextMenu();
    bool CanDelete() const;
    bool CanZoom(GraphZoom zoom) const;
    bool IsOverLifeMode() const { return m_mode == GRAPH_OVER_LIFE; }
    // Clears the shown flag of an empty reference; whether it has keys.
    bool CanShowReference(int which);
    bool IsReferenceShown(int which) const { return which == 0 ? m_showRefA : m_showRefB; }

    // --- Commands ---
    void DeletePoint();
    void Reset();
    void Zoom(GraphZoom zoom);
    void CreateReference(int which);
    void ToggleReference(int which);
    void Mirror();
    void Flip();
    void EnterValue(CGraphNumberPrompt& prompt);
    void EnterFrame(CGraphNumberPrompt& prompt);
    // The Scale command: keys of modes 1, 3 and 5 have only frames to scale.
    bool ScalesFramesOnly() const;
    // Scales the frames (over the life: the positions) or the values of every key by
    // `percent`, keeping the keys in order and within the bounds of the mode.
    void ScaleKeys(int percent, bool values);

    // The playback marker's step after a played frame.
    CGraphMarkerMove AdvanceFrameMarker();
    // Play remembers the first frame shown; Rewind goes back to it, or to frame 0 when the
    // project is already at its play start frame.
    void RememberPlayStartOrigin() { m_playStartOrigin = m_axes.m_frameOrigin; }
    void RewindFrameOrigin(bool toPlayStart) { m_axes.m_frameOrigin = toPlayStart ? m_playStartOrigin : 0; }

    CGlintmoteApp& m_app;
    CGraphHost& m_host;
    CGraphAxes m_axes;
    int m_selectedKey = 0;
    int m_frameStep = 10;
    int m_valueStep = 10;
    int m_height = 0;
    int m_textHeight = 0;
    int m_mode = GRAPH_NO_KEYS;
    int m_valueRange = 2000;
    int m_savedValueStep = 10;
    int m_wheelDelta = 0;
    int m_topValue = 0;
    int m_labelRowY = 0;
    // The last choice of the Scale command: its percentage, and values (1) or frames (0).
    int m_scalePercent = 100;
    int m_scaleValues = 1;
    std::array<int, 4> m_refModes{GRAPH_NO_KEYS, GRAPH_NO_KEYS, GRAPH_NO_KEYS, GRAPH_NO_KEYS};
    int m_frameBoxLeft = kGraphPlotLeft;
    int m_framePage = 0;
    int m_frameRange = 1000;
    float m_savedValueScale = 1.3f;
    int m_buttonDown = 0;
    int m_scrubbing = 0;
    int m_axisDrag = 0;
    int m_overLifeView = 0;
    int m_embedded = 0;
    int m_groupMove = 0;
    int m_showRefA = 0;
    int m_showRefB = 0;
    int m_undoPushed = 0;
    int m_playStartOrigin = 0;
    CGraphPoint m_rightClick;

private:
    enum class Refresh
    {
        Drag,
        Insertion,
        AnyOwner,
    };

    bool InGraphPane() const { return !m_embedded && m_stage && m_undo; }
    int MinimumValue() const;
    void LayOutFrameGrid();
    void LayOutValueGrid();
    // The first key drawn within 4 pixels of the pointer, or -1. `onRow` lets a pointer above
    // the baseline stand on the row of modes 1, 3 and 5.
    int HitTest(int x, int y, bool onRow) const;
    void AddPointByClick(int x, int y);
    // The "before" record of a key inserted by a click.
    void PushInsertionUndo();
    // Inserts or changes the key; the new or changed key becomes the selected one.
    void InsertValueKey(int frame, float value);
    void DragKey(int x, int y);
    void DragGroup(int frame, float value, float position);
    // Keeps key i between its neighbours and within the value bounds.
    void LimitKey(int i, int frame, float value, float position);
    void Scrub(int x);
    void ScrollFrames(int steps);
    void ScrollValues(int steps);
    void UpdateAutoScroll(int x, int y);
    void SetCurrentFrame(int frame);

    // The target is the current layer's offset path or its angle keys: the layer owns them
    // whether or not the stage's layer modes are on.
    bool EditsLayerOffset() const;
    bool EditsLayerAngle() const;
    void PushOwnerUndo(bool after);
    void PushSelectedEmitterUndo(bool after);
    void RefreshStage(Refresh scope, bool rebuildBlockerImage);
    void UpdatePositionHandles(int keyIndex);
    void MarkModified() { m_host.MarkProjectModified(); }

    CStageContent* m_stage = nullptr;
    CUndoOperations* m_undo = nullptr;
    std::vector<CGraphGridLine> m_frameGrid;
    std::vector<CGraphGridLine> m_valueGrid;
    GraphAutoScroll m_autoScroll = GraphAutoScroll::None;
    int m_pointerX = 0;
    int m_pointerY = 0;
    // The frame positions under the press and of the key it grabbed.
    int m_grabPointerPosition = 0;
    int m_grabKeyPosition = 0;
};
