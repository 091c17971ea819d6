#pragma once

// The stage's own clipboard: deep copies of emitters, deflectors or blockers of the current
// layer, which Paste appends to the current layer as new objects starting at the current frame.
// Each copied emitter brings a private copy of its emitter type whose particle types own copies
// of their shapes, so that it pastes after its library or project type changed or went. The
// system clipboard is not used.

#include <memory>
#include <vector>

#include "stage/editing/StageEditorHost.h"
#include "stage/editing/StageMouseMapping.h"

class CBlocker;
class CDeflector;
class CEmitter;
class CEmitterType;
class CGlintmoteApp;
class CLayer;
class CStageViewState;

class CStageClipboard
{
public:
    // `rightClickPoint` is the client point of the last right click (the editor's).
    CStageClipboard(CGlintmoteApp& app, CStageViewState& state, const CStagePoint& rightClickPoint);
    ~CStageClipboard();
    CStageClipboard(const CStageClipboard&) = delete;
    CStageClipboard& operator=(const CStageClipboard&) = delete;

    void SetWindow(CStageEditorWindow& window) { m_window = &window; }
    void SetHost(CStageEditorHost& host) { m_host = &host; }

    // Replaces the clipboard with copies of the selected objects of the lead selection's kind;
    // a selection of nothing empties it.
    void Copy();
    // Copy, then the copied objects are deleted as one undo step.
    void Cut();
    // Appends the clipboard's emitters, else its deflectors, else its blockers to the current
    // layer as one undo step; they become the selection and start at the current frame.
    void Paste();
    // Paste with the first object's first position key on the point of the last right click,
    // the others moved alike.
    void PasteAtClick();

    void Clear();
    bool HoldsEmitters() const { return !m_emitters.empty(); }
    bool HoldsDeflectors() const { return !m_deflectors.empty(); }
    bool HoldsBlockers() const { return !m_blockers.empty(); }

private:
    // The displacement of a paste: zero, or from the first object's first key (its position
    // when it has none) to the click.
    struct CPasteOffset
    {
        bool atPoint = false;
        CStagePoint point;
        float dx = 0.0f;
        float dy = 0.0f;
    };

    CLayer* CurrentLayer() const;
    void CutEmitters(CLayer& layer);
    template <class Object>
    void CutObjects(CLayer& layer);
    void PasteEmitter(CLayer& layer, std::size_t index, CPasteOffset& offset, bool first);
    template <class Object>
    void PastePolyline(CLayer& layer, const Object& source, CPasteOffset& offset, bool first, int addedKind);
    void SetSelection(CLayer& layer, int emitter, int deflector, int blocker);

    CGlintmoteApp& m_app;
    CStageViewState& m_state;
    const CStagePoint& m_rightClickPoint;
    CStageEditorWindow m_noWindow;
    CStageEditorHost m_noHost;
    CStageEditorWindow* m_window = &m_noWindow;
    CStageEditorHost* m_host = &m_noHost;

    // Only one kind is held at a time; m_emitterTypes[i] is m_emitters[i]'s type.
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
    std::vector<std::unique_ptr<CEmitterType>> m_emitterTypes;
    std::vector<std::unique_ptr<CDeflector>> m_deflectors;
    std::vector<std::unique_ptr<CBlocker>> m_blockers;
    bool m_pasteAtPoint = false;
};
