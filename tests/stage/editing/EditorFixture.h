/*
 * Wires a real stage editor to recorders so tests can see what it did. CRecordingUndo wraps the
 * real undo controller and writes each push or drop into m_records before passing it on.
 * CRecordingEditorHost hands that wrapper to the editor as its undo and logs every host callback
 * as text. CMenuRecordingWindow keeps the menus shown and where the cursor was moved.
 * EditorFixture builds the chain app → view state → views → controller → recorder → host in member
 * order, attaches host and window in SetUp, adds the first layer, and offers helpers for placing
 * objects and sending mouse events at stage points.
 */
#pragma once

// A stage of 400 x 300 client pixels at zoom 1 without scroll, so that the client point
// (200 + x, 150 + y) is the stage point (x, y), with one layer that has a mouse emitter; the
// editor records into a real undo history and the host notes what it was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"
#include "model/project/UndoController.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoViews.h"
#include "model/project/AppSettings.h"
#include "stage/editing/StageContextMenu.h"
#include "stage/editing/StageEditor.h"
#include "stage/view/StageViewState.h"
#include "tests/model/EmitterFixture.h"

// Notes every record ("kind index newGroup") and hands it on to the real undo operations.
class CRecordingUndo : public CUndoOperations
{
public:
    // Holds a reference only, so the wrapped operations must outlive the recorder. The fixture
    // declares m_undo before m_records for this reason.
    explicit CRecordingUndo(CUndoOperations& undo) : m_undo(undo) {}

    void PushEmitterUndo(const CEmitter& emitter, int kind, int index, int newGroup) override
    {
        Note(kind, index, newGroup);
        m_undo.PushEmitterUndo(emitter, kind, index, newGroup);
    }
    void PushDeflectorUndo(const CDeflector& deflector, int kind, int index, int newGroup) override
    {
        Note(kind, index, newGroup);
        m_undo.PushDeflectorUndo(deflector, kind, index, newGroup);
    }
    void PushBlockerUndo(const CBlocker& blocker, int kind, int index, int newGroup) override
    {
        Note(kind, index, newGroup);
        m_undo.PushBlockerUndo(blocker, kind, index, newGroup);
    }
    void PushLayerUndo(const CLayer& layer, int kind, int index) override
    {
        // Layer undo takes no group argument, so it is noted with newGroup 1.
        Note(kind, index, 1);
        m_undo.PushLayerUndo(layer, kind, index);
    }
    void Undo() override { m_undo.Undo(); }
    void Redo() override { m_undo.Redo(); }
    bool CanUndo() const override { return m_undo.CanUndo(); }
    bool CanRedo() const override { return m_undo.CanRedo(); }
    void DropLastEmitterUndo() override
    {
        // Drops are noted as words, not as "kind index group" numbers, so they stand out in
        // m_records.
        m_records.push_back("drop emitters");
        m_undo.DropLastEmitterUndo();
    }
    void DropLastDeflectorUndo() override
    {
        m_records.push_back("drop deflectors");
        m_undo.DropLastDeflectorUndo();
    }
    void DropLastBlockerUndo() override
    {
        m_records.push_back("drop blockers");
        m_undo.DropLastBlockerUndo();
    }

    std::vector<std::string> m_records;

private:
    // For example, kind 3, index 0, group 1 is recorded as "3 0 1".
    void Note(int kind, int index, int newGroup)
    {
        m_records.push_back(std::to_string(kind) + " " + std::to_string(index) + " " + std::to_string(newGroup));
    }

    CUndoOperations& m_undo;
};

class CRecordingEditorHost : public CStageEditorHost
{
public:
    explicit CRecordingEditorHost(CUndoOperations& undo) : m_undo(undo) {}

    // Returns the recorder, not the controller, so every undo the editor pushes is noted.
    CUndoOperations* UndoOperations() override { return &m_undo; }
    // Counted rather than logged; tests compare how often it was called.
    void MarkModified() override { ++m_modified; }
    void RepaintGraph() override { ++m_graphRepaints; }
    void SelectObjectItem(int layer, int item) override
    {
        m_calls.push_back("select " + std::to_string(layer) + " " + std::to_string(item));
    }
    void InsertEmitterItem(int index) override { m_calls.push_back("insert emitter " + std::to_string(index)); }
    void InsertDeflectorItem(int index) override { m_calls.push_back("insert deflector " + std::to_string(index)); }
    void InsertBlockerItem(int index) override { m_calls.push_back("insert blocker " + std::to_string(index)); }
    void DeleteDeflectorItem(int index) override { m_calls.push_back("delete deflector " + std::to_string(index)); }
    void DeleteBlockerItem(int index) override { m_calls.push_back("delete blocker " + std::to_string(index)); }
    void OnAddDeflector() override { m_calls.push_back("add deflector command"); }
    void OnAddBlocker() override { m_calls.push_back("add blocker command"); }
    void OnEmitterProperties() override { m_calls.push_back("properties"); }
    void OnAddToLibrary() override { m_calls.push_back("add to library"); }
    void OnReplaceEmitter() override { m_calls.push_back("replace"); }
    // The call is logged even when cancelled. With no m_chosenColor it returns false and leaves
    // the colour untouched.
    bool ChooseBackgroundColor(CRgbColor& color) override
    {
        m_calls.push_back("choose colour");
        if (!m_chosenColor)
            return false;
        color = *m_chosenColor;
        return true;
    }
    void RepaintLibraryPreview() override { m_calls.push_back("repaint preview"); }
    void UpdateEmitterShapeItems(int index) override { m_calls.push_back("emitter shape items " + std::to_string(index)); }
    void UpdateDeflectorShapeItems(int index) override
    {
        m_calls.push_back("deflector shape items " + std::to_string(index));
    }
    void UpdateBlockerShapeItems(int index) override { m_calls.push_back("blocker shape items " + std::to_string(index)); }

    CUndoOperations& m_undo;
    // The colour the dialog gives; none cancels it.
    std::optional<CRgbColor> m_chosenColor;
    int m_modified = 0;
    int m_graphRepaints = 0;
    std::vector<std::string> m_calls;
};

// Notes the menus shown and where the pointer was put.
class CMenuRecordingWindow : public CStageEditorWindow
{
public:
    // Client coordinates; subtract kCentreX and kCentreY to get stage points.
    void WarpCursor(CStagePoint client) override { m_warps.push_back(client); }
    void ShowContextMenu(const CStageMenu& menu, CStagePoint client) override
    {
        m_menus.push_back(menu);
        m_menuPoints.push_back(client);
    }

    std::vector<CStageMenu> m_menus;
    std::vector<CStagePoint> m_menuPoints;
    std::vector<CStagePoint> m_warps;
};

class EditorFixture : public EmitterFixture
{
protected:
    static constexpr int kCentreX = 200;
    static constexpr int kCentreY = 150;

    // EmitterFixture sets up m_app first. The undo limit, view size and both flags are set before
    // any mouse event reaches the editor.
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_maxUndo = 50;
        m_state.Resize(400, 300);
        m_state.m_contextCreated = true;
        m_state.m_selectMode = true;
        m_editor.SetHost(m_host);
        m_editor.SetWindow(m_menuWindow);
        // Layer 0, which Layer() returns by default.
        AddLayer();
    }

    CLayer& AddLayer()
    {
        auto layer = std::make_unique<CLayer>();
        layer->m_app = &m_app;
        // Each layer's first emitter is the mouse emitter at (0, 0), so emitters added later start
        // at index 1. It has no emitter type, unlike those from AddEmitter.
        auto mouse = std::make_unique<CEmitter>(0.0f, 0.0f);
        mouse->m_layer = layer.get();
        layer->m_emitters.push_back(std::move(mouse));
        layer->m_hasMouseEmitter = 1;
        m_state.m_content.m_layers.push_back(std::move(layer));
        return *m_state.m_content.m_layers.back();
    }

    CLayer& Layer(int index = 0) { return *m_state.m_content.m_layers[static_cast<std::size_t>(index)]; }
    CStageContent& Content() { return m_state.m_content; }
    CUndoHistory& History() { return m_app.m_undoHistory; }

    // A Point emitter keyed at frame 0 where it stands.
    CEmitter& AddEmitter(CLayer& layer, float x, float y)
    {
        auto emitter = std::make_unique<CEmitter>(x, y);
        // Points at the fixture's m_type, so the layer's emitters must not outlive the fixture.
        emitter->m_emitterType = &m_type;
        emitter->m_layer = &layer;
        emitter->m_shape = EMITTER_SHAPE_POINT;
        emitter->SetPositionKey(0, x, y);
        layer.m_emitters.push_back(std::move(emitter));
        return *layer.m_emitters.back();
    }

    // A deflector from (-20, 0) to (20, 0) about its position, keyed at frame 0.
    CDeflector& AddDeflector(CLayer& layer, float x, float y)
    {
        auto deflector = std::make_unique<CDeflector>(x, y);
        deflector->m_layer = &layer;
        // Points are relative to the position: at (x, y) the line runs from x − 20 to x + 20.
        deflector->m_points.push_back(std::make_unique<CEPoint>(-20.0f, 0.0f));
        deflector->m_points.push_back(std::make_unique<CEPoint>(20.0f, 0.0f));
        deflector->SetPositionKey(0, x, y);
        layer.m_deflectors.push_back(std::move(deflector));
        return *layer.m_deflectors.back();
    }

    CBlocker& AddBlocker(CLayer& layer, float x, float y)
    {
        auto blocker = std::make_unique<CBlocker>(x, y);
        blocker->m_layer = &layer;
        // A triangle with corners 10 to either side of the position.
        for (const auto& [px, py] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(px, py));
        blocker->SetPositionKey(0, x, y);
        layer.m_blockers.push_back(std::move(blocker));
        return *layer.m_blockers.back();
    }

    // Client point of the stage point (x, y).
    static CStagePoint At(int x, int y) { return {kCentreX + x, kCentreY + y}; }

    // Press and Drag always add MOUSE_LBUTTON. Hover and Release pass only the given flags, so the
    // button reads as up.
    void Press(int x, int y, unsigned flags = 0) { m_editor.OnLButtonDown(flags | MOUSE_LBUTTON, At(x, y)); }
    void Drag(int x, int y, unsigned flags = 0) { m_editor.OnMouseMove(flags | MOUSE_LBUTTON, At(x, y)); }
    void Hover(int x, int y, unsigned flags = 0) { m_editor.OnMouseMove(flags, At(x, y)); }
    void Release(int x, int y, unsigned flags = 0) { m_editor.OnLButtonUp(flags, At(x, y)); }
    void Click(int x, int y, unsigned flags = 0)
    {
        Press(x, y, flags);
        Release(x, y, flags);
    }
    // Sends a right-button press and then a context-menu request, returning what OnContextMenu
    // reports. Any menu shown is kept by m_menuWindow.
    bool RightClick(int x, int y)
    {
        m_editor.OnRButtonDown(MOUSE_RBUTTON, At(x, y));
        return m_editor.OnContextMenu();
    }

    // Needs an exact match with one logged call string.
    bool Called(const std::string& call) const
    {
        return std::find(m_host.m_calls.begin(), m_host.m_calls.end(), call) != m_host.m_calls.end();
    }

    std::vector<int> Kinds() const { return m_app.m_undoHistory.m_undoKinds; }
    // Copied into a vector so it can be compared with a braced list.
    std::vector<int> GroupStarts() const
    {
        return {m_app.m_undoHistory.m_undoGroupStarts.begin(), m_app.m_undoHistory.m_undoGroupStarts.end()};
    }

    CEmitterType m_type;
    // Members are built top to bottom, and each takes earlier ones by reference: the state needs
    // m_app, the views and controller need the state's content, the recorder needs the controller,
    // and the host needs the recorder.
    CStageViewState m_state{m_app};
    CModelUndoViews m_views{m_app, m_state.m_content};
    CUndoController m_undo{m_app, m_state.m_content, m_views};
    CRecordingUndo m_records{m_undo};
    CRecordingEditorHost m_host{m_records};
    // Built without host or window; SetUp attaches m_host and m_menuWindow.
    CStageEditor m_editor{m_app, m_state};
    CMenuRecordingWindow m_menuWindow;
};
