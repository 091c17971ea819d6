// The project tree's item-by-item updates, which keep it in step with the stage's edits.

#include <algorithm>

#include <QTreeWidgetItem>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/KeyedPolyline.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/Ui.h"

namespace
{

// The place of an object item among a layer's children, smaller first.
int OrderKey(int code)
{
    if (code == HIER_LAYER_OFFSET)
        return 0;
    if (code == HIER_LAYER_ANGLE)
        return 1;
    // Emitter keys fall as the index rises, so higher indices come first: emitter 0 gets 2 +
    // HIER_DEFLECTOR_BASE and emitter 1 gets 1 + HIER_DEFLECTOR_BASE, which sorts before it.
    if (IsEmitterCode(code))
        return 2 + (HIER_DEFLECTOR_BASE - code);
    // Deflectors and blockers sort by ascending code within their own group, each group lifted by
    // its own multiple of HIER_DEFLECTOR_BASE.
    if (IsDeflectorCode(code))
        return 2 * HIER_DEFLECTOR_BASE + code;
    return 4 * HIER_DEFLECTOR_BASE + code;
}

// Keeps m_rebuilding set while items are deleted, so that the tree's choice of another item
// does not reach the stage halfway.
class CRebuildingScope
{
public:
    // The old value is kept rather than assuming 0, so a scope nested in another restores what it
    // found and the flag stays set until the outermost scope ends.
    explicit CRebuildingScope(int& flag) : m_flag(flag), m_previous(flag) { m_flag = 1; }
    ~CRebuildingScope() { m_flag = m_previous; }
    CRebuildingScope(const CRebuildingScope&) = delete;
    CRebuildingScope& operator=(const CRebuildingScope&) = delete;

private:
    int& m_flag;
    int m_previous;
};

} // namespace

QTreeWidgetItem* CHierarchyView::InsertObjectItems(QTreeWidgetItem* layerItem, const CHierarchyItems& items)
{
    // The new item goes after the last child whose key is smaller, so it lands before any child
    // with an equal key: with children Offset, Angle, emitter 1, emitter 0, a new emitter 2 gets
    // position 2, right after Angle.
    const int key = OrderKey(items.front().data);
    int position = 0;
    for (int i = 0; i < layerItem->childCount(); ++i)
        if (OrderKey(CodeOf(layerItem->child(i))) < key)
            position = i + 1;
    return AddItems(layerItem, position, items);
}

void CHierarchyView::ShiftCodes(QTreeWidgetItem* layerItem, int from, int to, int delta)
{
    // Only the layer's direct children are looked at; items deeper down keep their codes.
    for (int i = 0; i < layerItem->childCount(); ++i)
    {
        QTreeWidgetItem* child = layerItem->child(i);
        const int code = CodeOf(child);
        if (code >= from && code < to)
            child->setData(0, Qt::UserRole, code + delta);
    }
}

void CHierarchyView::InsertEmitterItem(const CEmitter& emitter, int index)
{
    QTreeWidgetItem* layerItem = CurrentLayerItem();
    if (!layerItem)
        return;
    CRebuildingScope rebuilding(m_rebuilding);
    if (index == -1)
    {
        // The emitter is already in the layer's list here, so its index is the list's last one.
        const int appended = static_cast<int>(CurrentLayer()->m_emitters.size()) - 1;
        // Only an appended emitter's item is opened; one inserted at an index stays closed.
        InsertObjectItems(layerItem, EmitterItems(emitter, appended))->setExpanded(true);
        return;
    }
    // Emitters from `index` up move one index higher first, so the old item at `index` becomes
    // index + 1 and the new item sorts right after it.
    ShiftCodes(layerItem, index, HIER_DEFLECTOR_BASE, 1);
    InsertObjectItems(layerItem, EmitterItems(emitter, index));
}

bool CHierarchyView::HoldsCurrentItem(const QTreeWidgetItem* item) const
{
    // Walks up from the current item through its parents until the top is passed.
    for (const QTreeWidgetItem* current = m_tree->currentItem(); current; current = current->parent())
        if (current == item)
            return true;
    return false;
}

bool CHierarchyView::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    // The tree reports no change when an item above the current one goes.
    const bool heldCurrent = HoldsCurrentItem(item);
    // The graph lets go of the keys before their item is destroyed, so it no longer targets the
    // property whose item is about to go.
    if (heldCurrent)
        ClearGraphTarget();
    // The tree moves its current item elsewhere while deleting; the scope keeps that choice from
    // reaching the stage.
    CRebuildingScope rebuilding(m_rebuilding);
    delete item;
    return heldCurrent;
}

void CHierarchyView::ChooseAfterLoss(int propertyId)
{
    if (const CStageContent* content = Content())
        SelectObjectItem(content->m_currentLayer, propertyId);
}

QTreeWidgetItem* CHierarchyView::DeepestItemOf(const std::vector<int>& codes) const
{
    // codes[0] names the layer and each further code picks a child one level down; the walk stops
    // at the first code with no child, so for layer, emitter, property with the property item gone
    // the emitter item is returned. Empty codes or a missing layer give null.
    QTreeWidgetItem* item = codes.empty() ? nullptr : LayerItem(codes.front());
    for (std::size_t depth = 1; item && depth < codes.size(); ++depth)
    {
        QTreeWidgetItem* child = ChildWithCode(item, codes[depth]);
        if (!child)
            break;
        item = child;
    }
    return item;
}

void CHierarchyView::DeleteObjectItem(int code, int end)
{
    QTreeWidgetItem* layerItem = CurrentLayerItem();
    QTreeWidgetItem* item = ChildWithCode(layerItem, code);
    if (!item)
        return;
    // When the current item went, the layer item is made current so that the tree holds no other
    // object's item; the scope keeps this from being applied.
    if (DeleteItem(item))
    {
        // The layer's objects change after this; the caller chooses among them afterwards.
        CRebuildingScope rebuilding(m_rebuilding);
        m_tree->setCurrentItem(layerItem);
    }
    // The deleted item's code is free now, so its successors move down: deleting emitter 1 among
    // emitters 0 to 3 turns 2 and 3 into 1 and 2.
    ShiftCodes(layerItem, code, end, -1);
}

void CHierarchyView::DeleteEmitterItem(int index)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    if (index == -1)
        index = layer->m_selectedEmitter;
    // A negative selected index means no selection, and nothing is deleted.
    if (index >= 0)
        DeleteObjectItem(index, HIER_DEFLECTOR_BASE);
}

void CHierarchyView::RebuildEmitterItem(int index, const CEmitter& emitter)
{
    QTreeWidgetItem* layerItem = CurrentLayerItem();
    if (!layerItem)
    {
        CurrentUi().ShowMessage("error");
        return;
    }
    QTreeWidgetItem* item = ChildWithCode(layerItem, index);
    if (!item || !IsEmitterCode(index))
        return;
    const bool expanded = item->isExpanded();
    // The current item's path is taken before the delete, while that item still exists.
    const std::vector<int> currentCodes = CodesOf(m_tree->currentItem());
    bool lostCurrent = false;
    {
        CRebuildingScope rebuilding(m_rebuilding);
        lostCurrent = DeleteItem(item);
        InsertObjectItems(layerItem, EmitterItems(emitter, index))->setExpanded(expanded);
    }
    // Outside the scope, so MakeCurrent applies the item: the same property or point under the
    // rebuilt emitter when it still has one, otherwise its nearest surviving parent.
    if (lostCurrent)
        MakeCurrent(DeepestItemOf(currentCodes));
}

void CHierarchyView::InsertDeflectorItem(const CKeyedPolyline& deflector, int index)
{
    QTreeWidgetItem* layerItem = CurrentLayerItem();
    if (!layerItem)
        return;
    CRebuildingScope rebuilding(m_rebuilding);
    if (index == -1)
    {
        // The deflector is already in the layer's list, so its index is the list's last one.
        const int appended = static_cast<int>(CurrentLayer()->m_deflectors.size()) - 1;
        InsertObjectItems(layerItem, DeflectorItems(deflector, appended))->setExpanded(true);
        return;
    }
    // Deflectors from `index` up move one place higher; the shift ends where the blocker codes
    // begin.
    ShiftCodes(layerItem, HIER_DEFLECTOR_BASE + index, HIER_BLOCKER_BASE, 1);
    InsertObjectItems(layerItem, DeflectorItems(deflector, index));
}

void CHierarchyView::InsertBlockerItem(const CKeyedPolyline& blocker, int index)
{
    QTreeWidgetItem* layerItem = CurrentLayerItem();
    if (!layerItem)
        return;
    CRebuildingScope rebuilding(m_rebuilding);
    if (index == -1)
    {
        const int appended = static_cast<int>(CurrentLayer()->m_blockers.size()) - 1;
        InsertObjectItems(layerItem, BlockerItems(blocker, appended))->setExpanded(true);
        return;
    }
    // The shift stops at the points folder's code, where the blocker range ends.
    ShiftCodes(layerItem, HIER_BLOCKER_BASE + index, HIER_POINTS_FOLDER, 1);
    InsertObjectItems(layerItem, BlockerItems(blocker, index));
}

void CHierarchyView::DeleteDeflectorItem(int index)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    if (index == -1)
        index = layer->m_selectedDeflector;
    if (index >= 0)
        DeleteObjectItem(HIER_DEFLECTOR_BASE + index, HIER_BLOCKER_BASE);
}

void CHierarchyView::DeleteBlockerItem(int index)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    if (index == -1)
        index = layer->m_selectedBlocker;
    if (index >= 0)
        DeleteObjectItem(HIER_BLOCKER_BASE + index, HIER_POINTS_FOLDER);
}

void CHierarchyView::RenameObjectItem(int code, const std::string& name)
{
    // Nothing happens when no child of the current layer holds the code.
    if (QTreeWidgetItem* item = ChildWithCode(CurrentLayerItem(), code))
        item->setText(0, QString::fromStdString(name));
}

void CHierarchyView::RenameDeflectorItem(const std::string& name)
{
    // The layer's selected deflector is taken as the renamed one.
    if (const CLayer* layer = CurrentLayer())
        RenameObjectItem(HIER_DEFLECTOR_BASE + layer->m_selectedDeflector, name);
}

void CHierarchyView::RenameBlockerItem(const std::string& name)
{
    if (const CLayer* layer = CurrentLayer())
        RenameObjectItem(HIER_BLOCKER_BASE + layer->m_selectedBlocker, name);
}

bool CHierarchyView::ReplacePointsFolder(QTreeWidgetItem* objectItem, std::size_t pointCount, bool keepFolder)
{
    CRebuildingScope rebuilding(m_rebuilding);
    // DeleteItem returns false for a missing folder, so an object without points goes straight to
    // adding one.
    const bool lostCurrent = DeleteItem(ChildWithCode(objectItem, HIER_POINTS_FOLDER));
    if (keepFolder)
        AddItems(objectItem, objectItem->childCount(), PointsFolderItems(pointCount));
    return lostCurrent;
}

void CHierarchyView::UpdateEmitterShapeItems(const CEmitter& emitter)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    QTreeWidgetItem* item = ChildWithCode(CurrentLayerItem(), layer->m_selectedEmitter);
    if (!item)
        return;
    // The graph's property is read before any item goes, so ChooseAfterLoss can look for its
    // counterpart afterwards.
    const int propertyId = m_app.m_graphPropertyId;
    bool lostCurrent = false;
    {
        CRebuildingScope rebuilding(m_rebuilding);
        // The size items follow "angle" (or "active"); items the new shape also has keep their place.
        QTreeWidgetItem* previous = ChildWithCode(item, PROP_ANGLE);
        if (!previous)
            previous = ChildWithCode(item, PROP_ACTIVE);
        const CHierarchyItems shapeItems = EmitterShapeItems(emitter);
        // Radius X is handled first and `previous` advances to it, so that Radius Y lands right
        // after it.
        for (int id : {PROP_RADIUS_X, PROP_RADIUS_Y})
        {
            QTreeWidgetItem* existing = ChildWithCode(item, id);
            auto wanted = std::find_if(shapeItems.begin(), shapeItems.end(),
                                       [id](const CHierarchyItem& shapeItem) { return shapeItem.data == id; });
            if (wanted == shapeItems.end())
            {
                // DeleteItem stands first so it runs even when lostCurrent is already true; a
                // missing item returns false.
                lostCurrent = DeleteItem(existing) || lostCurrent;
                continue;
            }
            if (existing)
                existing->setText(0, QString::fromStdString(wanted->text));
            else
                existing = AddItems(item, previous ? item->indexOfChild(previous) + 1 : item->childCount(), {*wanted});
            previous = existing;
        }
        lostCurrent =
            ReplacePointsFolder(item, emitter.m_linePoints.size(), emitter.m_shape == EMITTER_SHAPE_LINE) || lostCurrent;
    }
    // Chosen after the scope has ended, so the new choice reaches the stage.
    if (lostCurrent)
        ChooseAfterLoss(propertyId);
}

void CHierarchyView::UpdateDeflectorShapeItems(const CKeyedPolyline& deflector)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int code = HIER_DEFLECTOR_BASE + layer->m_selectedDeflector;
    const int propertyId = m_app.m_graphPropertyId;
    if (QTreeWidgetItem* item = ChildWithCode(CurrentLayerItem(), code))
        if (ReplacePointsFolder(item, deflector.m_points.size(), true))
            ChooseAfterLoss(propertyId);
}

void CHierarchyView::UpdateBlockerShapeItems(const CKeyedPolyline& blocker)
{
    const CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int code = HIER_BLOCKER_BASE + layer->m_selectedBlocker;
    const int propertyId = m_app.m_graphPropertyId;
    if (QTreeWidgetItem* item = ChildWithCode(CurrentLayerItem(), code))
        if (ReplacePointsFolder(item, blocker.m_points.size(), true))
            ChooseAfterLoss(propertyId);
}
