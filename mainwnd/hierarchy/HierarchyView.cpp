/*
 * Shows the project tree in a CEditTreeCtrl that fills the widget, and links it to the stage, the
 * graph and the application's graph target. RebuildTree recreates every item from LayerItems,
 * storing each record's code and image in user roles. When the tree's current item changes,
 * ApplySelection reads the code path back, resolves it with ResolveTreeSelection, and pushes the
 * result into the app, graph, layer and stage. SelectObjectItem goes the other way: it makes the
 * item of the layer's selected object current, which runs ApplySelection again. The context menu
 * is built from HierarchyMenuStateFor and dispatched through RunCommand, and the event filter
 * stops the tree from choosing items while the stage has unfinished work.
 */
#include "mainwnd/hierarchy/HierarchyView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidgetItem>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "mainwnd/hierarchy/HierarchyHost.h"
#include "mainwnd/hierarchy/HierarchyIcons.h"
#include "mainwnd/hierarchy/HierarchyMenu.h"
#include "mainwnd/hierarchy/HierarchySelection.h"
#include "mainwnd/keytext/KeyTextCommands.h"
#include "mainwnd/keytext/KeyTextTargets.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/layers/NameNumbers.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"

namespace
{

// Each tree item keeps its record's data code and image code in these two roles; CodeOf and
// ImageOf read them back.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// Only items with these images get the editable flag and are accepted by RenameItem.
bool IsNameable(int image)
{
    return image == HIER_IMAGE_EMITTER || image == HIER_IMAGE_PARTICLE_TYPE || image == HIER_IMAGE_DEFLECTOR ||
           image == HIER_IMAGE_BLOCKER;
}

// The code of the item of the layer's selected object; -1 when none is selected.
int SelectedObjectCode(const CLayer& layer)
{
    // Emitters below FirstStageEmitter have no tree items, so they never give a code. An emitter
    // wins over a deflector, and a deflector over a blocker.
    if (layer.m_selectedEmitter >= static_cast<int>(layer.FirstStageEmitter()) &&
        ElementAt(layer.m_emitters, layer.m_selectedEmitter))
        return layer.m_selectedEmitter;
    if (ElementAt(layer.m_deflectors, layer.m_selectedDeflector))
        return HIER_DEFLECTOR_BASE + layer.m_selectedDeflector;
    if (ElementAt(layer.m_blockers, layer.m_selectedBlocker))
        return HIER_BLOCKER_BASE + layer.m_selectedBlocker;
    return -1;
}

// The name of the object or particle type that a nameable item shows; null when it names none.
std::string* NameOf(CLayer& layer, const std::vector<int>& codes, int image)
{
    // codes[1] is the object code; a particle type item also needs codes[2], its type code.
    if (codes.size() < 2)
        return nullptr;
    switch (image)
    {
    case HIER_IMAGE_EMITTER:
        if (CEmitter* emitter = ElementAt(layer.m_emitters, codes[1]))
            return &emitter->m_name;
        return nullptr;
    case HIER_IMAGE_DEFLECTOR:
        if (CDeflector* deflector = ElementAt(layer.m_deflectors, codes[1] - HIER_DEFLECTOR_BASE))
            return &deflector->m_name;
        return nullptr;
    case HIER_IMAGE_BLOCKER:
        if (CBlocker* blocker = ElementAt(layer.m_blockers, codes[1] - HIER_BLOCKER_BASE))
            return &blocker->m_name;
        return nullptr;
    case HIER_IMAGE_PARTICLE_TYPE:
    {
        CEmitter* emitter = ElementAt(layer.m_emitters, codes[1]);
        if (codes.size() < 3 || !emitter || !emitter->m_emitterType)
            return nullptr;
        CEmParticleType* type =
            ElementAt(emitter->m_emitterType->m_particleTypes, codes[2] - HIER_PARTICLE_TYPE_BASE);
        return type ? &type->m_name : nullptr;
    }
    default:
        return nullptr;
    }
}

// Whether the tree would take the event as the user choosing an item: a click, a drag with a
// button held, or a key (arrows, paging, type-ahead); Tab only moves the focus on.
bool ChoosesItem(const QEvent& event)
{
    switch (event.type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove:
        // A move with no button held is only hovering and chooses nothing.
        return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    case QEvent::KeyPress:
    {
        const int key = static_cast<const QKeyEvent&>(event).key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default:
        return false;
    }
}

} // namespace

CHierarchyView::CHierarchyView(CGlintmoteApp& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_tree(new CEditTreeCtrl(this)),
      m_icons(HierarchyIcons()),
      m_qtKeyTextServices(std::make_unique<CQtKeyTextServices>(this)),
      m_keyTextServices(m_qtKeyTextServices.get())
{
    m_tree->setIconSize(QSize(kHierarchyIconWidth, kHierarchyIconHeight));
    m_tree->setRootIsDecorated(true);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Both the tree and its viewport are filtered, because the tree receives focus and key events
    // while mouse events arrive at the viewport.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    // Every current-item change, whether from the user or from setCurrentItem in this class, goes
    // through ApplySelection.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { ApplySelection(); });
    connect(m_tree, &CEditTreeCtrl::labelEdited, this,
            [this](QTreeWidgetItem* item, const QString& text) { RenameItem(item, text); });
}

CHierarchyView::~CHierarchyView()
{
    // The tree outlives this object's members; its items going must not reach the stage.
    disconnect(m_tree, nullptr, this, nullptr);
}

int CHierarchyView::CodeOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kCodeRole).toInt() : -1;
}

int CHierarchyView::ImageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kImageRole).toInt() : -1;
}

// Walks up to the root and prepends each code, so the path reads from the layer down. A point item
// gives {layer, object code, HIER_POINTS_FOLDER, HIER_POINT_BASE + index}, and a null item gives
// an empty path.
std::vector<int> CHierarchyView::CodesOf(const QTreeWidgetItem* item)
{
    std::vector<int> codes;
    for (; item; item = item->parent())
        codes.insert(codes.begin(), CodeOf(item));
    return codes;
}

CStageContent* CHierarchyView::Content() const
{
    return m_stage ? m_stage->Content() : nullptr;
}

QTreeWidgetItem* CHierarchyView::LayerItem(int layer) const
{
    // Layers are searched by code, not by row, because the tree lists them in reverse: with three
    // layers, layer 2 is row 0.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (CodeOf(m_tree->topLevelItem(i)) == layer)
            return m_tree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* CHierarchyView::CurrentLayerItem() const
{
    // CurrentLayer first checks that the content exists and that its current index names a layer.
    return CurrentLayer() ? LayerItem(Content()->m_currentLayer) : nullptr;
}

CLayer* CHierarchyView::CurrentLayer() const
{
    CStageContent* content = Content();
    return content ? ElementAt(content->m_layers, content->m_currentLayer) : nullptr;
}

QTreeWidgetItem* CHierarchyView::ChildWithCode(const QTreeWidgetItem* parent, int code) const
{
    if (!parent)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i)
        if (CodeOf(parent->child(i)) == code)
            return parent->child(i);
    return nullptr;
}

QTreeWidgetItem* CHierarchyView::MakeItem(const CHierarchyItem& item) const
{
    auto* treeItem = new QTreeWidgetItem(QStringList{QString::fromStdString(item.text)});
    treeItem->setData(0, kCodeRole, item.data);
    treeItem->setData(0, kImageRole, item.image);
    // An image code outside the icon list leaves the item without an icon.
    if (item.image >= 0 && item.image < static_cast<int>(m_icons.size()))
        treeItem->setIcon(0, m_icons[item.image]);
    if (IsNameable(item.image))
        treeItem->setFlags(treeItem->flags() | Qt::ItemIsEditable);
    return treeItem;
}

QTreeWidgetItem* CHierarchyView::AddItems(QTreeWidgetItem* parent, int position, const CHierarchyItems& items)
{
    if (items.empty())
        return nullptr;
    // Depths are taken relative to the first record. A record more than one level below the
    // previous one has no parent slot and is dropped. A record shallower than the first becomes a
    // huge unsigned level and is dropped too.
    const int baseDepth = items.front().depth;
    // The last item made at each depth below the base, to hang deeper items from.
    std::vector<QTreeWidgetItem*> parents{parent};
    QTreeWidgetItem* first = nullptr;
    for (const CHierarchyItem& item : items)
    {
        const std::size_t level = static_cast<std::size_t>(item.depth - baseDepth);
        if (level >= parents.size())
            continue;
        // Trace for depths 2, 3, 4, 3 with base 2. Parents starts as [parent], and the depth-2
        // record goes in at position, giving [parent, A]. Depth 3 hangs from A, giving [parent, A,
        // B], and depth 4 hangs from B. The second depth 3 first resizes back to [parent, A], so
        // it hangs from A, not B.
        parents.resize(level + 1);
        QTreeWidgetItem* treeItem = MakeItem(item);
        QTreeWidgetItem* owner = parents[level];
        if (level == 0)
        {
            // Only base-depth records are inserted at position, which advances so that several of
            // them keep their list order. Deeper records are appended to their parent.
            if (owner)
                owner->insertChild(position++, treeItem);
            else
                m_tree->insertTopLevelItem(position++, treeItem);
            if (!first)
                first = treeItem;
        }
        else
            owner->addChild(treeItem);
        parents.push_back(treeItem);
    }
    return first;
}

void CHierarchyView::ClearGraphTarget()
{
    // Empties the app's graph target and turns both layer modes off, so nothing keeps pointing at
    // keys behind an item that is about to change.
    m_app.m_graphKeys = {};
    m_app.m_graphPropertyId = -1;
    SetLayerModes(false, false);
}

void CHierarchyView::SetLayerModes(bool offsetMode, bool angleMode)
{
    if (!m_stage)
        return;
    m_layerOffsetMode = offsetMode;
    m_layerAngleMode = angleMode;
    m_stage->SetLayerModes(offsetMode, angleMode);
}

void CHierarchyView::RebuildTree()
{
    CStageContent* content = Content();
    if (!content)
        return;
    // While this is set, ApplySelection returns early as clear() and the inserts move the current
    // item.
    m_rebuilding = 1;
    // The tree's items go without a selection change: nothing may keep pointing into them.
    ClearGraphTarget();
    m_tree->clear();
    const int currentLayer = content->m_currentLayer;
    // Layers are appended from the highest index down, matching ProjectItems' order. The content's
    // current layer is set to each layer while its items are built and restored afterwards.
    // LayerItems always returns at least three records, so AddItems gives a non-null item to
    // expand.
    for (int i = static_cast<int>(content->m_layers.size()) - 1; i >= 0; --i)
    {
        content->m_currentLayer = i;
        const CHierarchyItems items = LayerItems(*content->m_layers[i], i);
        AddItems(nullptr, m_tree->topLevelItemCount(), items)->setExpanded(true);
    }
    content->m_currentLayer = currentLayer;
    m_rebuilding = 0;
    update();
}

void CHierarchyView::ApplySelection()
{
    // Cleared first, so every early return, and any path that names no keys, leaves the graph
    // without a target and both layer modes off.
    ClearGraphTarget();
    CStageContent* content = Content();
    if (!content || m_rebuilding || m_stage->IsPointEditing())
        return;
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    const CTreeSelection selection = ResolveTreeSelection(content->m_layers, CodesOf(item));

    // The over-life view is ended before the new target is stored and begun only after it.
    if (m_graph && selection.overLife == OverLifeViewChange::End)
        m_graph->EndOverLifeView();
    m_app.m_graphPropertyId = selection.graphPropertyId;
    m_app.m_graphKeys = selection.graphKeys;
    if (m_graph && selection.overLife == OverLifeViewChange::Begin)
        m_graph->BeginOverLifeView();
    if (m_graph && selection.resetValueScroll)
        m_graph->ResetValueScroll();
    SetLayerModes(selection.layerOffsetMode, selection.layerAngleMode);

    if (selection.layer != -1)
    {
        content->m_currentLayer = selection.layer;
        CLayer& layer = *content->m_layers[selection.layer];
        if (selection.currentPoint != -1)
        {
            if (selection.emitter != -1)
                layer.m_emitters[selection.emitter]->m_selectedPoint = selection.currentPoint;
            else if (selection.deflector != -1)
                layer.m_deflectors[selection.deflector]->m_selectedPoint = selection.currentPoint;
            else
                layer.m_blockers[selection.blocker]->m_selectedPoint = selection.currentPoint;
        }
        if (selection.HasObject())
        {
            layer.m_selectedEmitter = selection.emitter;
            layer.m_selectedDeflector = selection.deflector;
            layer.m_selectedBlocker = selection.blocker;
        }
        // Compared before the Select calls and before the content's copies are updated, so it
        // tells whether this choice changed the stage selection. Only then, or when the resolver
        // asks for it, is the stage fully redrawn.
        const bool selectionChanged = layer.m_selectedEmitter != content->m_selEmitter ||
                                      layer.m_selectedDeflector != content->m_selDeflector ||
                                      layer.m_selectedBlocker != content->m_selBlocker;
        // All three Select calls run with the layer's current choices, whether or not this item
        // named an object, and pass on the tree's m_mouseSelect.
        layer.SelectEmitter(layer.m_selectedEmitter, m_tree->m_mouseSelect);
        layer.SelectDeflector(layer.m_selectedDeflector, m_tree->m_mouseSelect);
        layer.SelectBlocker(layer.m_selectedBlocker, m_tree->m_mouseSelect);
        content->m_selEmitter = layer.m_selectedEmitter;
        content->m_selDeflector = layer.m_selectedDeflector;
        content->m_selBlocker = layer.m_selectedBlocker;
        m_stage->SelectLayerRow(selection.layer);
        if (selectionChanged || selection.forceRedraw)
            m_stage->RedrawFully();
    }

    // A chosen layer item hands the choice on to its selected object's item, and that change runs
    // ApplySelection again. m_mouseSelect is kept for that following pass and cleared in every
    // other case.
    if (selection.selectLayerObject)
        SelectObjectItem(selection.layer, -1);
    else
        m_tree->m_mouseSelect = 0;
    if (m_graph)
        m_graph->ShowScrollBars(selection.showVerticalBar, selection.showHorizontalBar);
}

void CHierarchyView::SelectObjectItem(int layerIndex, int propertyId)
{
    CStageContent* content = Content();
    QTreeWidgetItem* layerItem = LayerItem(layerIndex);
    if (!content || !layerItem || layerIndex < 0 || layerIndex >= static_cast<int>(content->m_layers.size()))
        return;
    if (layerItem->childCount() == 0)
    {
        m_tree->setCurrentItem(layerItem);
        return;
    }
    const CLayer& layer = *content->m_layers[layerIndex];
    // Falls back to the layer's Offset item when no object is selected. The same happens when the
    // selected object has no item, such as an emitter below FirstStageEmitter.
    int code = HIER_LAYER_OFFSET;
    int currentPoint = -1;
    if (const CEmitter* emitter = ElementAt(layer.m_emitters, layer.m_selectedEmitter))
    {
        code = layer.m_selectedEmitter;
        currentPoint = emitter->m_selectedPoint;
    }
    else if (const CDeflector* deflector = ElementAt(layer.m_deflectors, layer.m_selectedDeflector))
    {
        code = HIER_DEFLECTOR_BASE + layer.m_selectedDeflector;
        currentPoint = deflector->m_selectedPoint;
    }
    else if (const CBlocker* blocker = ElementAt(layer.m_blockers, layer.m_selectedBlocker))
    {
        code = HIER_BLOCKER_BASE + layer.m_selectedBlocker;
        currentPoint = blocker->m_selectedPoint;
    }
    QTreeWidgetItem* objectItem = ChildWithCode(layerItem, code);
    if (!objectItem)
        objectItem = ChildWithCode(layerItem, HIER_LAYER_OFFSET);
    if (!objectItem)
        return;
    QTreeWidgetItem* target = objectItem;
    const bool isEmitter = IsEmitterCode(CodeOf(objectItem));
    // propertyId picks a child: a size property of an emitter, or, with PROP_POINT_POSITION, the
    // point item under the points folder (current point 2 gives HIER_POINT_BASE + 2).
    // ChildWithCode returns null for a null parent, so an object without a points folder also ends
    // with null.
    if (isEmitter && (propertyId == PROP_RADIUS_X || propertyId == PROP_RADIUS_Y))
        target = ChildWithCode(objectItem, propertyId);
    else if (propertyId == PROP_POINT_POSITION)
        target = ChildWithCode(ChildWithCode(objectItem, HIER_POINTS_FOLDER), HIER_POINT_BASE + currentPoint);
    if (!target)
        target = objectItem->childCount() > 0 ? objectItem->child(0) : objectItem;
    MakeCurrent(target);
}

void CHierarchyView::ChooseSelectedObject()
{
    const CStageContent* content = Content();
    const CLayer* layer = content ? ElementAt(content->m_layers, content->m_currentLayer) : nullptr;
    if (!layer)
        return;
    const int code = SelectedObjectCode(*layer);
    const std::vector<int> chosen = CodesOf(m_tree->currentItem());
    // The selection is applied again in place when nothing is selected, or when the current path
    // already runs through the selected object's item in the current layer. Otherwise the tree
    // moves to that object's item.
    if (code == -1 || (chosen.size() >= 2 && chosen[0] == content->m_currentLayer && chosen[1] == code))
        ApplySelection();
    else
        SelectObjectItem(content->m_currentLayer, -1);
}

void CHierarchyView::MakeCurrent(QTreeWidgetItem* item)
{
    // The tree reports no change for the item already current, while the object under it may
    // have been replaced since (undo, redo): the selection is applied again all the same.
    if (item == m_tree->currentItem())
        ApplySelection();
    else
        m_tree->setCurrentItem(item);
}

bool CHierarchyView::RenameItem(QTreeWidgetItem* item, const QString& text)
{
    CStageContent* content = Content();
    const int image = ImageOf(item);
    // Returns false and leaves both model and item text unchanged in four cases: no content, an
    // unacceptable name, an item that is not nameable, or an item that names no object.
    if (!content || !item || !IsAcceptableName(text.toStdString()) || !IsNameable(image))
        return false;
    const std::vector<int> codes = CodesOf(item);
    CLayer* layer = ElementAt(content->m_layers, codes.front());
    std::string* name = layer ? NameOf(*layer, codes, image) : nullptr;
    if (!name)
        return false;
    *name = text.toStdString();
    item->setText(0, text);
    m_stage->MarkModified();
    return true;
}

void CHierarchyView::OnMoveUp()
{
    // Up means +1 because the tree lists emitters from the highest index down, so a higher index
    // sits higher in the tree.
    MoveSelectedEmitter(1);
}

void CHierarchyView::OnMoveDown()
{
    MoveSelectedEmitter(-1);
}

void CHierarchyView::MoveSelectedEmitter(int step)
{
    CStageContent* content = Content();
    if (!content)
        return;
    CLayer* layer = ElementAt(content->m_layers, content->m_currentLayer);
    const int selected = content->m_selEmitter;
    const int other = selected + step;
    if (!layer)
        return;
    const int first = static_cast<int>(layer->FirstStageEmitter());
    const int count = static_cast<int>(layer->m_emitters.size());
    // Both indexes must be stage emitters. With first 1 and four emitters, moving emitter 3 up
    // gives 4, and nothing happens.
    if (selected < first || other < first || selected >= count || other >= count)
        return;
    std::swap(layer->m_emitters[selected], layer->m_emitters[other]);
    m_app.m_undoHistory.SwapEmitterIndexes(content->m_currentLayer, selected, other);
    // The project's emitter types keep the stage emitters' order.
    auto& types = m_app.m_projectEmitterTypes;
    // Project emitter types are indexed from the first stage emitter: with first 1, swapping
    // emitters 2 and 3 swaps types 1 and 2. The swap is skipped if either index lies past the type
    // list.
    const int typeA = selected - first;
    const int typeB = other - first;
    if (typeA < static_cast<int>(types.size()) && typeB < static_cast<int>(types.size()))
        std::swap(types[typeA], types[typeB]);
    // The selection moves with the emitter, so a second move takes it further.
    layer->m_selectedEmitter = other;
    content->m_selEmitter = other;
    m_stage->MarkModified();
    // The tree is rebuilt to show the new order, and then the moved emitter's item is made
    // current.
    RebuildTree();
    SelectObjectItem(content->m_currentLayer, -1);
}

std::unique_ptr<QMenu> CHierarchyView::CreateContextMenu()
{
    CStageContent* content = Content();
    // No menu opens at all while there is no content, playback runs, or the stage has unfinished
    // work.
    if (!content || m_app.m_playing || m_stage->UnfinishedWorkRuns())
        return nullptr;
    const CHierarchyMenuState state =
        HierarchyMenuStateFor(*content, m_stage->IsLayerEditing(), CodeOf(m_tree->currentItem()));
    auto menu = std::make_unique<QMenu>(this);
    // Each action stores its command in its data and runs it through RunCommand.
    auto addCommand = [this](QMenu& to, const QString& text, int command, bool enabled, const QString& prompt) {
        QAction* action = to.addAction(text, this, [this, command] { RunCommand(command); });
        action->setData(command);
        action->setEnabled(enabled);
        action->setStatusTip(prompt);
    };
    // Import and Export are enabled only when ChooseKeyTextTarget finds a target for the current
    // selection and layer modes.
    const bool keyText = ChooseKeyTextTarget(*content, m_layerOffsetMode, m_layerAngleMode) != KeyTextTarget::None;
    const QString importPrompt = tr("Reads keys of this path from the clipboard or a text file");
    const QString exportPrompt = tr("Writes the keys of this path to the clipboard or a text file");
    // For the layer's Offset and Angle, or while the layer is edited, the menu holds just the two
    // position-data commands.
    if (state.keyTextMenu)
    {
        addCommand(*menu, tr("&Import"), kCommandImportPositionData, keyText, importPrompt);
        addCommand(*menu, tr("&Export"), kCommandExportPositionData, keyText, exportPrompt);
        return menu;
    }
    addCommand(*menu, tr("&Properties"), kCommandProperties, state.propertiesEnabled,
               tr("Opens the properties of this item"));
    menu->addSeparator();
    addCommand(*menu, tr("&Delete"), kCommandDelete, true, tr("Deletes this item"));
    if (state.moveItems)
    {
        addCommand(*menu, tr("Move &Up"), kCommandMoveUp, state.moveUpEnabled,
                   tr("Moves this emitter one place up in the layer's order"));
        addCommand(*menu, tr("&Move Down"), kCommandMoveDown, state.moveDownEnabled,
                   tr("Moves this emitter one place down in the layer's order"));
    }
    addCommand(*menu->addMenu(tr("&Import")), tr("&Position Data"), kCommandImportPositionData, keyText, importPrompt);
    addCommand(*menu->addMenu(tr("&Export")), tr("&Position Data"), kCommandExportPositionData, keyText, exportPrompt);
    return menu;
}

void CHierarchyView::RunCommand(int command)
{
    switch (command)
    {
    case kCommandProperties: m_stage->ShowProperties(); break;
    case kCommandDelete: m_stage->DeleteSelection(); break;
    case kCommandMoveUp: OnMoveUp(); break;
    case kCommandMoveDown: OnMoveDown(); break;
    case kCommandExportPositionData: OnExportPositionData(); break;
    case kCommandImportPositionData: OnImportPositionData(); break;
    default: break;
    }
}

void CHierarchyView::OnExportPositionData()
{
    CStageContent* content = Content();
    if (!content)
        return;
    // Export gets no undo operations and an empty callback. Import below gets the stage's undo
    // operations and a callback that redraws the stage and graph and marks the project modified.
    CKeyTextContext context{m_app,          *content,      m_layerOffsetMode, m_layerAngleMode, nullptr,
                            *m_keyTextServices, m_exportFormat, m_importFormat, {}};
    ExportPositionData(context);
}

void CHierarchyView::OnImportPositionData()
{
    CStageContent* content = Content();
    if (!content)
        return;
    CKeyTextContext context{m_app,
                            *content,
                            m_layerOffsetMode,
                            m_layerAngleMode,
                            m_stage->UndoOperations(),
                            *m_keyTextServices,
                            m_exportFormat,
                            m_importFormat,
                            [this] {
                                m_stage->RedrawFully();
                                m_stage->RepaintGraph();
                                m_stage->MarkModified();
                            }};
    ImportPositionData(context);
}

void CHierarchyView::contextMenuEvent(QContextMenuEvent* event)
{
    // A null menu opens nothing. exec blocks until the menu closes, and the menu is destroyed when
    // the pointer leaves scope.
    if (std::unique_ptr<QMenu> menu = CreateContextMenu())
        menu->exec(event->globalPos());
}

void CHierarchyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tree is a plain child outside any layout, so it is sized by hand to cover the whole
    // widget.
    m_tree->setGeometry(rect());
}

bool CHierarchyView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::FocusIn && m_stage)
        m_stage->TreeFocused();
    // The frame is asked only about input: other events reach the tree while the frame is torn down.
    if ((watched == m_tree || watched == m_tree->viewport()) && m_stage && ChoosesItem(*event) &&
        m_stage->UnfinishedWorkRuns())
        return true;
    return QWidget::eventFilter(watched, event);
}
