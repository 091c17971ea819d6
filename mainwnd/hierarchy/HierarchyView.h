#pragma once

// The project tree pane: every layer with its offset and angle, its emitters, deflectors and
// blockers, and under each object its animated properties and points. Choosing an item points
// the graph at that property's keys, makes the item's layer current and its object the stage
// selection. Objects are renamed here, emitters change their drawing order here, and the
// stage keeps the tree in step item by item through the insert, delete and update operations.

#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QWidget>

#include "mainwnd/hierarchy/HierarchyItems.h"

class CEditTreeCtrl;
class CEmitter;
class CGlintmoteApp;
class CHierarchyGraph;
class CHierarchyStage;
class CKeyTextServices;
class CKeyedPolyline;
class CLayer;
class QMenu;
class QTreeWidgetItem;
struct CStageContent;

class CHierarchyView : public QWidget
{
    Q_OBJECT

public:
    // Menu command ids.
    static constexpr int kCommandProperties = 32802;
    static constexpr int kCommandDelete = 32795;
    static constexpr int kCommandMoveUp = 32821;
    static constexpr int kCommandMoveDown = 32822;
    static constexpr int kCommandImportPositionData = 32904;
    static constexpr int kCommandExportPositionData = 32911;

    explicit CHierarchyView(CGlintmoteApp& app, QWidget* parent = nullptr);
    ~CHierarchyView() override;

    // The stage and the graph pane; until the stage is set the tree stays empty.
    void SetStage(CHierarchyStage* stage) { m_stage = stage; }
    void SetGraph(CHierarchyGraph* graph) { m_graph = graph; }
    // The format dialogs and the clipboard of the keyframe text commands (not owned); the Qt ones
    // until others are set.
    void SetKeyTextServices(CKeyTextServices& services) { m_keyTextServices = &services; }
    CEditTreeCtrl& Tree() { return *m_tree; }

    // Fills the tree from the project's layers; the graph loses its target.
    void RebuildTree();
    // Applies the chosen item: graph target, current layer, stage selection, layer modes and
    // the graph's scroll bars. Also called after undo, replace, select-all and library edits.
    void ApplySelection();
    // Chooses the item of the layer's selected object ("Offset" when none): for property 15 or
    // 16 of an emitter that size item, for 55 the object's current point.
    void SelectObjectItem(int layer, int propertyId);
    // After Undo or Redo put objects back or took them away: the item of the current layer's
    // selected object is chosen, unless the chosen item lies on that object already (one of its
    // properties or points stays chosen) or no object is selected; a choice that stays is
    // applied again, to the objects now in place.
    void ChooseSelectedObject();

    // The current layer's items. An index of -1 means: for an insertion the object was
    // appended; for a deletion the layer's selected object.
    void InsertEmitterItem(const CEmitter& emitter, int index);
    void DeleteEmitterItem(int index);
    // Replaces the emitter's item and everything under it.
    void RebuildEmitterItem(int index, const CEmitter& emitter);
    void InsertDeflectorItem(const CKeyedPolyline& deflector, int index);
    void DeleteDeflectorItem(int index);
    void RenameDeflectorItem(const std::string& name);
    void InsertBlockerItem(const CKeyedPolyline& blocker, int index);
    void DeleteBlockerItem(int index);
    void RenameBlockerItem(const std::string& name);
    // The layer's selected object changed shape or points.
    void UpdateEmitterShapeItems(const CEmitter& emitter);
    void UpdateDeflectorShapeItems(const CKeyedPolyline& deflector);
    void UpdateBlockerShapeItems(const CKeyedPolyline& blocker);

    // Stores a label edit on the item's own object; false when refused (not a nameable item,
    // or an empty name).
    bool RenameItem(QTreeWidgetItem* item, const QString& text);
    // The selected emitter exchanges places with the one above (higher index) or below it.
    void OnMoveUp();
    void OnMoveDown();
    // Keyframe text: the chosen target's keys to or from the clipboard or a text file.
    void OnExportPositionData();
    void OnImportPositionData();
    // The context menu for the current state; null while the project plays or a mouse edit of
    // the stage waits for its closing click.
    std::unique_ptr<QMenu> CreateContextMenu();

    // The codes from the item's layer down to the item.
    static std::vector<int> CodesOf(const QTreeWidgetItem* item);
    static int CodeOf(const QTreeWidgetItem* item);
    static int ImageOf(const QTreeWidgetItem* item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CStageContent* Content() const;
    QTreeWidgetItem* LayerItem(int layer) const;
    QTreeWidgetItem* CurrentLayerItem() const;
    // The stage's current layer; null when there is none.
    CLayer* CurrentLayer() const;
    QTreeWidgetItem* ChildWithCode(const QTreeWidgetItem* parent, int code) const;
    // Adds the items of `items` (depths from `items[0].depth`) under `parent` at `position`,
    // returning the first one made.
    QTreeWidgetItem* AddItems(QTreeWidgetItem* parent, int position, const CHierarchyItems& items);
    QTreeWidgetItem* MakeItem(const CHierarchyItem& item) const;
    // Puts an object item among the layer's children at its place: "Offset", "Angle", the
    // emitters from the highest index down, the deflectors, then the blockers.
    QTreeWidgetItem* InsertObjectItems(QTreeWidgetItem* layerItem, const CHierarchyItems& items);
    // Adds `delta` to the codes of the layer's object items in [from, to).
    static void ShiftCodes(QTreeWidgetItem* layerItem, int from, int to, int delta);
    // Deletes the current layer's object item of `code` and lowers the codes in (code, end).
    void DeleteObjectItem(int code, int end);
    void RenameObjectItem(int code, const std::string& name);
    // Makes the item current and applies it, also when it is current already.
    void MakeCurrent(QTreeWidgetItem* item);
    // Whether the current item is `item` or lies below it.
    bool HoldsCurrentItem(const QTreeWidgetItem* item) const;
    // Deletes the item; when it holds the current item the graph first lets go of that item's
    // keys. Returns whether it held the current item.
    bool DeleteItem(QTreeWidgetItem* item);
    // After the current item was deleted: the item of the layer's selected object for the graph
    // property shown before is chosen.
    void ChooseAfterLoss(int propertyId);
    // The item of `codes`, or the deepest of its parents that the tree still has.
    QTreeWidgetItem* DeepestItemOf(const std::vector<int>& codes) const;
    // Replaces the points folder; returns whether the current item went with the old one.
    bool ReplacePointsFolder(QTreeWidgetItem* objectItem, std::size_t pointCount, bool keepFolder);
    void ClearGraphTarget();
    void SetLayerModes(bool offsetMode, bool angleMode);
    void MoveSelectedEmitter(int step);
    void RunCommand(int command);

    CGlintmoteApp& m_app;
    CHierarchyStage* m_stage = nullptr;
    CHierarchyGraph* m_graph = nullptr;
    CEditTreeCtrl* m_tree;
    std::vector<QIcon> m_icons;
    int m_rebuilding = 0;
    // The layer modes this tree last gave the stage.
    bool m_layerOffsetMode = false;
    bool m_layerAngleMode = false;
    // The last keyframe text format chosen for export and for import.
    int m_exportFormat = 0;
    int m_importFormat = 0;
    std::unique_ptr<CKeyTextServices> m_qtKeyTextServices;
    CKeyTextServices* m_keyTextServices;
};
