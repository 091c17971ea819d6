#pragma once

// Mouse editing on the stage, without a window: the stage view hands its mouse events here as
// client points with the button and key flags. Clicks place new emitters, deflectors and
// blockers or select objects (one, several with Ctrl, or with a rubber band); drags move the
// selection, the handles of the position key at the current frame, the points of lines and
// polygons and an emitter's radii; the layer offset and angle modes key the current layer; the
// armed zoom and scroll drags change the view; a right click cancels the running edit. Every
// edit records undo entries through the host's undo operations.

#include <string>

#include "stage/editing/StageEditorHost.h"
#include "stage/editing/StageMouseEvent.h"
#include "stage/editing/StageMouseMapping.h"

class CBlocker;
class CDeflector;
class CEmitter;
class CGlintmoteApp;
class CKey;
class CLayer;
class CStageClipboard;
class CStageViewState;
struct CStageContent;
struct CStageMenu;

// The kinds of object the lead selection can be.
enum class StageObjectKind
{
    None,
    Emitter,
    Deflector,
    Blocker,
};

class CStageEditor
{
public:
    CStageEditor(CGlintmoteApp& app, CStageViewState& state);

    void SetWindow(CStageEditorWindow& window) { m_window = &window; }
    void SetHost(CStageEditorHost& host) { m_host = &host; }
    // The stage's clipboard, whose holdings grey the menus' Paste (not owned).
    void SetClipboard(const CStageClipboard& clipboard) { m_clipboard = &clipboard; }

    // `flags` are StageMouseFlag bits; points are client pixels.
    void OnLButtonDown(unsigned flags, CStagePoint point);
    void OnMouseMove(unsigned flags, CStagePoint point);
    void OnLButtonUp(unsigned flags, CStagePoint point);
    void OnLButtonDblClk(unsigned flags, CStagePoint point);
    void OnRButtonDown(unsigned flags, CStagePoint point);
    // The right-click cancels, from the point of the last right press. When none applies and
    // neither the button is down nor the project playing, the host shows the context menu.
    // Returns whether a cancel ran.
    bool OnContextMenu();
    // The right-click cancel of the running mouse edit, without a menu; false when none runs.
    bool CancelMouseEdit();
    // A menu asked for from the keyboard opens at the lead object (at `fallback` without one):
    // that point stands for the right click.
    void PlaceRightClickAtLead(CStagePoint fallback);
    // The menu for the point of the last right click. An object of the current layer under it
    // becomes the only selection first.
    CStageMenu ChooseContextMenu();

    // --- The object commands of the context menus ---
    // Straight and smooth handles of the lead's key at the current frame (in layer offset mode,
    // the layer's offset key); the handles of the lead's key move independently.
    void OnCurved();
    void OnConnected();
    // The selected point follows the mouse from the right click until the next click; Add Point
    // first inserts a copy of it after it (a Point emitter becomes a Line emitter).
    void OnMovePoint();
    void OnAddPoint();
    // Deletes the selected point while enough are left; a Line emitter left with one point
    // becomes a Point emitter where that point is drawn.
    void OnDeletePoint();
    // The lead emitter's shape; Ellipse and Area are then sized with the mouse.
    void OnMakeEllipse();
    void OnMakeArea();
    void OnMakePoint();
    // The Break flag of the current layer's offset key at the current frame.
    void OnBreak();
    // The project's background colour, from the host's colour dialog.
    void OnBackgroundColor();
    // Selects every object of the lead's kind on the current layer (with no lead, the first kind
    // the layer has); the first becomes the lead when there was none.
    void SelectAllOnLayer();

    // The tip for the pointer at `client` where the next click selects: on a handle that does
    // more with Alt held, it names that and Shift, which does the same. Empty elsewhere.
    std::string GestureTipAt(CStagePoint client);

    // The Move command's start of move mode with the mouse at `client`: the selected objects of
    // the lead's kind follow the mouse until the next click. The caller has recorded their
    // "before" entries.
    void BeginMoveMode(CStagePoint client);

    // The Record Position command on the lead emitter: arms mouse recording once the user has
    // read how the clicks record (OK), or disarms it when that emitter's record flag is set. The armed emitter is
    // the only one that takes keys; the first click starts recording and playback, the second
    // stops both and smooths the path.
    void RecordPosition();
    // The playback tick's cursor sample at `client`, mapped to the current layer like a click.
    void SampleRecordedPosition(CStagePoint client);
    bool RecordingStarted() const { return m_recordingStarted; }
    // The current frame at the first click.
    int RecordStartFrame() const { return m_recordStartFrame; }

    // --- Editing state ---
    // The button, the edit modes, select mode and the armed zoom and scroll drags live in the
    // view state (m_mouseDown, m_editModes, ...), the rubber band and the layer offset and angle
    // modes in its paint values, where the cursor choice and painting read them.
    int m_prevSelEmitter = -1;
    // Client pixels for zoom and scroll drags, layer coordinates for placing.
    CStagePoint m_downPoint;
    // Click point minus the hit object's position, kept for the drag.
    CStagePoint m_grabOffset;
    bool m_placePending = false;
    bool m_dragInHandle = false;
    bool m_dragOutHandle = false;
    CKey* m_dragKey = nullptr;
    bool m_moveUndoPushed = false;
    // The object being shaped was placed by this click sequence: its edits key frame 0 too.
    bool m_newObject = false;
    // 0 nothing caught yet, 1 emitters, 2 deflectors, 3 blockers.
    int m_rubberBandKind = 0;
    CStagePoint m_rightClickPoint;
    // The gesture under way recorded "before" entries that its "after" entries close.
    bool m_beforePushed = false;

private:
    using Kind = StageObjectKind;

    CStageContent& Content() const;
    CLayer* CurrentLayer() const;
    Kind LeadKind() const;
    // The lead selected emitter, or null when the lead is no emitter of the current layer.
    CEmitter* LeadEmitter() const;
    int LeadIndex() const;
    CStagePoint ClientToStagePoint(CStagePoint client) const;
    // Stage point turned for the current layer (steps 1 and 2), and its layer coordinates.
    CStagePoint ToCurrentLayerUnrotated(CStagePoint client) const;
    CStagePoint ToCurrentLayer(CStagePoint client) const;
    CStagePoint LayerPointToClient(float x, float y) const;
    // The selected object of the current layer under the layer point becomes the only selection.
    void SelectObjectUnder(CStagePoint layerPoint);
    void ShowContextMenu();
    void UpdateShapeItems(Kind kind, int index);
    // The start of Make Ellipse, Area or Point: the lead emitter's "before" entry, recorded to
    // rebuild its tree items, and a Line's points gone (none selected). Null without a lead emitter.
    CEmitter* BeginShapeChange();
    // After Make Ellipse or Make Area: the handle at (handleX, handleY) from the emitter's centre,
    // unturned, follows the mouse from where the pointer is put on it.
    void BeginShapeSizing(CEmitter& emitter, float handleX, float handleY);

    // Recording.
    // The armed emitter's index in the current layer, or -1 when it is no longer there.
    int RecordedEmitterIndex() const;
    void Disarm();
    void StartRecording(CStagePoint layerPoint);
    void StopRecording();

    // Press.
    bool PressZoomOrScroll(CStagePoint point);
    void PressLayerOffset(CStagePoint stage);
    void PressLayerAngle(CStagePoint stage);
    void AppendPoint(CStagePoint layerPoint);
    void EndPointMove();
    void EndInsertingPoint();
    void EndSizing();
    void SelectOrPlace(unsigned flags, CStagePoint client, CStagePoint layerPoint);
    bool SelectInLayer(unsigned flags, int layerIndex, CStagePoint layerPoint);
    void DoHitAction(Kind kind, int index, int hit);
    void ToggleCircle(CEmitter& emitter, int index, int hit);

    // Move.
    void DragZoom(CStagePoint point);
    void DragScroll(CStagePoint point);
    void DragRubberBand(CStagePoint layerPoint);
    void MaybeStartPointMove();
    void MoveSelectedPoint(CStagePoint layerPoint);
    void SizeRadius(CStagePoint layerPoint);
    void DragHandle(CStagePoint layerPoint);
    void MoveSelection(unsigned flags, CStagePoint layerPoint);

    // Release.
    void FinishRubberBand();
    void PlaceObject();
    void PlaceEmitter(CLayer& layer);
    void PlaceDeflector(CLayer& layer);
    void PlaceBlocker(CLayer& layer);

    // Double click and cancels.
    void OpenPropertiesAt(CStagePoint layerPoint);
    void CancelAddingPoints();
    void CancelPointMove();
    void CancelMoveMode();
    void CancelInsertingPoint();
    void CancelSizing();
    // Ends adding points on the lead: the follower goes; a deflector or blocker left with too
    // few points is deleted, else the shape is recorded as added. The selected point stays on
    // the last remaining one, or none.
    void EndAddingPoints(bool keepSelectedPoint);
    // A deflector or blocker left with too few points goes; the selection falls back.
    void DeleteUnfinished(Kind kind, int index);
    // The common end of the cancels: every object the running edit recorded in its "before"
    // entries takes back what they hold, keys and handles exactly as they were, and the entries
    // go, so nothing of the edit is left to undo.
    void RevertToBeforeRecords(Kind kind);

    // Records.
    void PushLead(int offset);
    void PushSelection(int offset);
    void DropLastGroup(Kind kind);
    void PushLayer(int kind);

    // The view's and the current layer's remembered selection.
    void SetSelection(int emitter, int deflector, int blocker);
    void FullRedraw();
    void Modified();
    void ClearGestureFlags();

    bool m_recordingStarted = false;
    int m_recordStartFrame = 0;

    CGlintmoteApp& m_app;
    CStageViewState& m_state;
    CStageEditorWindow m_noWindow;
    CStageEditorHost m_noHost;
    CStageEditorWindow* m_window = &m_noWindow;
    CStageEditorHost* m_host = &m_noHost;
    const CStageClipboard* m_clipboard = nullptr;
};
