#pragma once

// What the undo walk asks of the windows: the main frame's delete operations, the project tree
// and the redraws. The main frame implements it; CModelUndoViews stands in without windows.

class CGlintmoteApp;
struct CStageContent;

class CUndoViews
{
public:
    virtual ~CUndoViews() = default;

    // The main frame's delete operations on the stage's selected object of the current layer;
    // with `updateTree` the object's tree item goes too.
    virtual void DeleteCurrentEmitter(int updateTree) = 0;
    virtual void DeleteCurrentDeflector(int updateTree) = 0;
    virtual void DeleteCurrentBlocker(int updateTree) = 0;

    // The project tree: an object was put back at `index` of the current layer; an emitter's
    // items must be rebuilt; the tree applies its chosen item again.
    virtual void InsertEmitterItem(int /*index*/) {}
    virtual void InsertDeflectorItem(int /*index*/) {}
    virtual void InsertBlockerItem(int /*index*/) {}
    virtual void RebuildEmitterItem(int /*index*/) {}
    virtual void ApplyTreeSelection() {}
    // A walk over objects is over: the tree chooses the object it left selected, which objects
    // put back in place of others are.
    virtual void ChooseWalkedSelection() {}

    // The stage redraws fully; the layers view too when the current layer changed.
    virtual void RedrawAfterUndo(bool /*layerChanged*/) {}
};

// The model's part of the views: deletions without a tree, no windows to redraw.
class CModelUndoViews : public CUndoViews
{
public:
    CModelUndoViews(CGlintmoteApp& app, CStageContent& stage) : m_app(app), m_stage(stage) {}

    void DeleteCurrentEmitter(int updateTree) override;
    void DeleteCurrentDeflector(int updateTree) override;
    void DeleteCurrentBlocker(int updateTree) override;

private:
    CGlintmoteApp& m_app;
    CStageContent& m_stage;
};
