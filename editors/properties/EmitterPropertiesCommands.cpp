// The Emitter Properties dialog's structural commands: library folders and emitters, particle
// types and their order, renaming by label edits and Add to Library. Each keeps the tree in step
// with the model; the preview is paused while one runs.

#include "editors/properties/EmitterPropertiesDlg.h"

#include <QPushButton>

#include <algorithm>
#include <new>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/properties/DialogTreeItems.h"
#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/properties/ETPage5.h"
#include "editors/properties/EmitterDialogTree.h"
#include "editors/properties/EmitterNameDlg.h"
#include "editors/properties/EmitterStructureEdits.h"
#include "editors/properties/NoContextReport.h"
#include "editors/properties/PreviewPause.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

void ReportOutOfMemory()
{
    CurrentUi().ShowMessage("Out of Memory", MessageIcon::Stop);
}

// Lowers by one the data of every child of `parent` whose data is above `above`.
void RenumberChildrenAbove(QTreeWidgetItem* parent, int above)
{
    // With a null parent the loop runs zero times.
    for (int c = 0; parent && c < parent->childCount(); ++c)
    {
        QTreeWidgetItem* child = parent->child(c);
        // Item data must keep matching the array index after a removal: with data 0, 1, 2, 3 and
        // index 1 removed, 2 and 3 become 1 and 2, while the removed item's own 1 is untouched.
        if (ItemData(child) > above)
            SetItemData(child, ItemData(child) - 1);
    }
}

} // namespace

void CEmitterPropertiesDlg::RebuildTextures(bool library, bool project)
{
    // Texture building needs the preview's rendering context to be current; with no preview, or no
    // context, the user is told and nothing is built.
    if (!m_preview || !m_preview->MakeCurrent())
    {
        ReportNoTextureContext();
        return;
    }
    CWaitCursor wait;
    if (library)
        m_app.BuildLibraryTextures();
    if (project)
        m_app.BuildProjectTextures();
    // The context is released after the builds, and also when neither flag was set.
    m_preview->DoneCurrent();
}

void CEmitterPropertiesDlg::DetachFrom(const CEmitterType& type, const CEmParticleType* particleType)
{
    // Decides what is going away: with particleType set, only that particle type; otherwise every
    // particle type owned by the emitter type. A null held pointer is never leaving.
    const auto leaving = [&type, particleType](const CEmParticleType* held) {
        if (!held)
            return false;
        if (particleType)
            return held == particleType;
        return std::any_of(type.m_particleTypes.begin(), type.m_particleTypes.end(),
                           [held](const auto& owned) { return owned.get() == held; });
    };
    // The graph's keys and property id are reset in both cases, whatever the pages hold.
    m_app.m_graphKeys = {};
    m_app.m_graphPropertyId = -1;
    if (leaving(m_behaviorPage->m_particleType))
        m_behaviorPage->ShowParticleType(nullptr);
    if (leaving(m_shapePage->m_particleType))
        m_shapePage->ShowParticleType(nullptr);
    if (leaving(m_colorsPage->m_particleType))
        m_colorsPage->SetParticleType(nullptr);
    if (leaving(m_particlesPage->SelectedType()))
    {
        m_selParticleType = -1;
        m_particlesPage->m_selParticleType = -1;
    }
    // Only when the dialog's own emitter uses this type does its state need resetting.
    if (m_emitter->m_emitterType != &type)
        return;
    // The particles and single-particle states name the emitter type's particle types.
    if (!particleType)
    {
        // Deleting the whole type leaves the emitter and the preview with no type; deleting one
        // particle type keeps the type and only restarts the birth state.
        m_emitter->m_emitterType = nullptr;
        if (m_preview)
            m_preview->m_emitter = nullptr;
    }
    RestartBirthState(*m_emitter);
}

void CEmitterPropertiesDlg::OnNewFolder()
{
    if (m_stageMode)
        return;
    // The pause holds for the whole scope, including the path that reports an allocation failure.
    CPreviewPause pause(m_preview);
    try
    {
        const int index = AppendLibraryFolder(m_app);
        const auto items =
            InsertDialogItems(*m_tree, nullptr, m_tree->topLevelItemCount(),
                              {{0, m_app.m_emitterFolders[index]->m_name, HIER_IMAGE_FOLDER, m_folderCount}});
        m_app.m_emitterFolders[index]->m_treeItem = items.front();
        ++m_folderCount;
        m_tree->setCurrentItem(items.front());
        // Starts the label editor on the new folder so it can be renamed at once.
        m_tree->editItem(items.front());
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}

void CEmitterPropertiesDlg::OnDeleteFolder()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (m_stageMode || !item || item->parent())
        return;
    CPreviewPause pause(m_preview);
    // There are two confirmations, the second warning that the folder's emitters go too; declining
    // either one leaves everything untouched.
    if (!UserConfirms("Delete this Folder?") || !UserConfirms("Are you sure?\n\n (All Emitters in it will be deleted too)"))
        return;
    const int folder = ItemData(item);
    // Pages holding any particle type of the folder's emitter types let go before the folder is
    // freed.
    if (const CEmitterGroup* group = ElementAt(m_app.m_emitterFolders, folder))
        for (const auto& type : group->m_emitterTypes)
            DetachFrom(*type);
    DeleteLibraryFolder(m_app, folder);
    // Folders after the deleted one move down by one, so their items' data is lowered to match.
    RenumberChildrenAbove(m_tree->invisibleRootItem(), folder);
    --m_folderCount;
    const int row = m_tree->indexOfTopLevelItem(item);
    // The previous folder is preferred, else the next one; the selection moves before the delete
    // so it never rests on the item being removed.
    QTreeWidgetItem* next = row > 0 ? m_tree->topLevelItem(row - 1) : m_tree->topLevelItem(row + 1);
    if (next)
        m_tree->setCurrentItem(next);
    delete item;
    UpdateControlStates();
}

void CEmitterPropertiesDlg::OnNewEmitter()
{
    if (m_stageMode)
        return;
    CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, m_app.m_selectedLibraryFolder);
    QTreeWidgetItem* folderItem = m_tree->topLevelItem(m_app.m_selectedLibraryFolder);
    if (!folder || !folderItem)
        return;
    CPreviewPause pause(m_preview);
    try
    {
        // The name becomes "Copy of" the selected emitter only when no particle type under it is
        // selected. Which emitter is copied depends on emitterSelected alone.
        const bool emitterSelected = LibraryEmitterSelected();
        std::string name = "New Emitter";
        if (emitterSelected && m_app.m_selectedParticleType < 0)
            if (QTreeWidgetItem* emitterItem = SelectedEmitterItem())
                name = "Copy of " + emitterItem->text(0).toStdString();
        // The copy starts from the edits made so far.
        WriteBack();
        const int index =
            AppendLibraryEmitter(m_app, m_app.m_selectedLibraryFolder, emitterSelected ? m_app.m_selectedLibraryEmitter : -1,
                                 name);
        // A negative index means nothing was added, so the tree is left as it was.
        if (index < 0)
            return;
        const auto items = InsertDialogItems(
            *m_tree, folderItem, folderItem->childCount(),
            EmitterTypeDialogItems(*folder->m_emitterTypes[index], *folder->m_emitters[index], index, 1));
        if (items.empty())
            return;
        // The type keeps a pointer to its tree item.
        folder->m_emitterTypes[index]->m_treeItem = items.front();
        folderItem->setExpanded(true);
        m_tree->setCurrentItem(items.front());
        m_tree->editItem(items.front());
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}

void CEmitterPropertiesDlg::OnDeleteEmitter()
{
    QTreeWidgetItem* item = SelectedEmitterItem();
    if (m_stageMode || !item || !LibraryEmitterSelected())
        return;
    CPreviewPause pause(m_preview);
    if (!UserConfirms("Delete this Emitter?"))
        return;
    QTreeWidgetItem* folderItem = item->parent();
    // The emitter item's data is its index in the folder, and the folder item's data is the folder
    // index.
    const int emitter = ItemData(item);
    if (const CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(folderItem)))
        if (const CEmitterType* type = ElementAt(folder->m_emitterTypes, emitter))
            DetachFrom(*type);
    DeleteLibraryEmitter(m_app, ItemData(folderItem), emitter);
    // Emitters after the removed one move down by one index, so the data of their sibling items
    // follows.
    RenumberChildrenAbove(folderItem, emitter);
    const int row = folderItem->indexOfChild(item);
    QTreeWidgetItem* next = row > 0 ? folderItem->child(row - 1) : folderItem->child(row + 1);
    // The working copy belongs to the emitter just removed: it goes nowhere.
    m_deletingEmitter = 1;
    // Falls back to the folder item when the folder has no other emitter left.
    m_tree->setCurrentItem(next ? next : folderItem);
    delete item;
    m_deletingEmitter = 0;
    UpdateControlStates();
}

void CEmitterPropertiesDlg::OnNewParticleType()
{
    QTreeWidgetItem* emitterItem = SelectedEmitterItem();
    if (!m_emitter->m_emitterType || !emitterItem)
        return;
    CPreviewPause pause(m_preview);
    try
    {
        CEmitterType& type = *m_emitter->m_emitterType;
        // With no particle type selected, -1 is passed; otherwise the selected index is passed.
        const bool fresh = m_selParticleType < 0;
        const int index = AppendParticleType(m_app, type, fresh ? -1 : m_selParticleType, m_stageMode != 0);
        RestartBirthState(*m_emitter);
        // Only a fresh particle type in stage mode triggers a rebuild of the project textures and
        // texture figures.
        if (m_stageMode && fresh)
        {
            RebuildTextures(false, true);
            UpdateTextureFigures();
        }
        // Particle-type items follow the emitter's property items, whose data is below
        // HIER_PARTICLE_TYPE_BASE. The new type, last in the array, goes first among the particle
        // types.
        int row = 0;
        while (row < emitterItem->childCount() && ItemData(emitterItem->child(row)) < HIER_PARTICLE_TYPE_BASE)
            ++row;
        const auto items = InsertDialogItems(*m_tree, emitterItem, row,
                                             ParticleTypeDialogItems(*type.m_particleTypes[index], index, 1));
        if (!items.empty())
            m_tree->setCurrentItem(items.front());
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}

void CEmitterPropertiesDlg::OnDeleteParticleType()
{
    QTreeWidgetItem* item = SelectedParticleTypeItem();
    if (!m_emitter->m_emitterType || !item)
        return;
    CPreviewPause pause(m_preview);
    if (!UserConfirms("Remove this Particle Type?"))
        return;
    const int data = ItemData(item);
    CEmitterType& type = *m_emitter->m_emitterType;
    // The array index is the item's data minus HIER_PARTICLE_TYPE_BASE, so data
    // HIER_PARTICLE_TYPE_BASE + 2 is element 2.
    if (const CEmParticleType* particleType = ElementAt(type.m_particleTypes, data - HIER_PARTICLE_TYPE_BASE))
        DetachFrom(type, particleType);
    // Textures are rebuilt only when DeleteParticleType returns true.
    if (DeleteParticleType(m_app, type, data - HIER_PARTICLE_TYPE_BASE, m_stageMode != 0))
        RebuildTextures(false, true);
    if (m_stageMode)
        UpdateTextureFigures();
    RestartBirthState(*m_emitter);

    // The tree lists the types from the last to the first: those above the deleted one in the
    // array are the items above it.
    QTreeWidgetItem* emitterItem = item->parent();
    RenumberChildrenAbove(emitterItem, data);
    // The flag is held around the delete so the selection change the deletion causes is ignored;
    // the selection is then settled below.
    m_suppressSelChange = 1;
    delete item;
    m_suppressSelChange = 0;
    QTreeWidgetItem* first = FirstParticleTypeItem(emitterItem);
    if (!first)
        first = emitterItem;
    // setCurrentItem emits no change when the item is already current, so the handler is called
    // directly to refresh the pages.
    if (m_tree->currentItem() == first)
        OnTreeSelChanged();
    else
        m_tree->setCurrentItem(first);
}

bool CEmitterPropertiesDlg::CanMoveUp() const
{
    // Moving up raises the array index, which is the item above in the reversed tree. With 3
    // types, indexes 0 and 1 can move up and index 2 cannot.
    const int count = m_emitter->m_emitterType ? static_cast<int>(m_emitter->m_emitterType->m_particleTypes.size()) : 0;
    return m_selParticleType >= 0 && m_selParticleType < count - 1;
}

bool CEmitterPropertiesDlg::CanMoveDown() const
{
    // Moving down lowers the index, so index 0 cannot move down.
    return m_selParticleType > 0 && m_emitter->m_emitterType;
}

namespace
{

// Swaps the labels of the two particle-type items and moves the selection from the first to the
// second (or to the same property under it).
void ExchangeParticleTypeItems(QTreeWidget& tree, QTreeWidgetItem* from, QTreeWidgetItem* to)
{
    // Only the labels change places; the items and their data stay put, matching the model, where
    // the two particle types swapped slots.
    const QString label = from->text(0);
    from->setText(0, to->text(0));
    to->setText(0, label);
    QTreeWidgetItem* current = tree.currentItem();
    if (current == from)
        tree.setCurrentItem(to);
    else if (current && current->parent() == from)
        tree.setCurrentItem(to->child(from->indexOfChild(current)));
}

} // namespace

void CEmitterPropertiesDlg::OnMoveUp()
{
    if (CanMoveUp())
        MoveParticleType(1);
}

void CEmitterPropertiesDlg::OnMoveDown()
{
    if (CanMoveDown())
        MoveParticleType(-1);
}

void CEmitterPropertiesDlg::MoveParticleType(int step)
{
    const int index = m_selParticleType;
    QTreeWidgetItem* from = SelectedParticleTypeItem();
    QTreeWidgetItem* emitterItem = from ? from->parent() : nullptr;
    QTreeWidgetItem* to = nullptr;
    // Finds the sibling whose data names the target index; without one, nothing is swapped.
    for (int c = 0; emitterItem && c < emitterItem->childCount(); ++c)
        if (ItemData(emitterItem->child(c)) == HIER_PARTICLE_TYPE_BASE + index + step)
            to = emitterItem->child(c);
    if (!to)
        return;
    CPreviewPause pause(m_preview);
    SwapParticleTypes(*m_emitter->m_emitterType, index, index + step);
    // The selection moves inside the exchange, and the flag keeps that change from reloading the
    // pages mid-move.
    m_suppressSelChange = 1;
    ExchangeParticleTypeItems(*m_tree, from, to);
    m_suppressSelChange = 0;
    // Every index of the selected particle type follows it to its new place.
    m_selParticleType = index + step;
    m_page1->m_selParticleType = m_selParticleType;
    m_particlesPage->m_selParticleType = m_selParticleType;
    // The app's selected particle type follows only in library mode.
    if (!m_stageMode)
        m_app.m_selectedParticleType = m_selParticleType;
    RestartBirthState(*m_emitter);
}

void CEmitterPropertiesDlg::OnLabelEdited(QTreeWidgetItem* item, const QString& text)
{
    // An empty label is dropped, leaving the model's name unchanged.
    if (!item || text.isEmpty())
        return;
    const std::string name = text.toStdString();
    std::string* target = nullptr;
    // The item's image tells which kind of object it names; its data and its parents' data give
    // the indexes.
    const int image = ItemImage(item);
    // In stage mode, only the emitter and its particle types can be renamed.
    if (m_stageMode)
    {
        if (image == HIER_IMAGE_EMITTER)
            target = &m_emitter->m_name;
        else if (image == HIER_IMAGE_PARTICLE_TYPE && m_emitter->m_emitterType)
            if (CEmParticleType* type =
                    ElementAt(m_emitter->m_emitterType->m_particleTypes, ItemData(item) - HIER_PARTICLE_TYPE_BASE))
                target = &type->m_name;
    }
    else if (image == HIER_IMAGE_FOLDER)
    {
        if (CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(item)))
            target = &folder->m_name;
    }
    else if (image == HIER_IMAGE_EMITTER && item->parent())
    {
        if (CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(item->parent())))
            if (CEmitterType* type = ElementAt(folder->m_emitterTypes, ItemData(item)))
                target = &type->m_name;
    }
    else if (image == HIER_IMAGE_PARTICLE_TYPE && item->parent() && item->parent()->parent())
    {
        // A library particle-type item sits two levels down: its grandparent is the folder and its
        // parent is the emitter type.
        CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(item->parent()->parent()));
        CEmitterType* type = folder ? ElementAt(folder->m_emitterTypes, ItemData(item->parent())) : nullptr;
        if (type)
            if (CEmParticleType* particleType = ElementAt(type->m_particleTypes, ItemData(item) - HIER_PARTICLE_TYPE_BASE))
                target = &particleType->m_name;
    }
    // An item matching no object, such as a property item, changes nothing in the model.
    if (!target)
        return;
    *target = name;
    item->setText(0, text);
}

void CEmitterPropertiesDlg::OnAddToLibrary()
{
    if (!m_stageMode || !m_emitter->m_emitterType)
        return;
    CPreviewPause pause(m_preview);
    CEmitterNameDlg nameDlg(this);
    // The dialog suggests the emitter type's current name.
    nameDlg.m_name = m_emitter->m_emitterType->m_name;
    if (nameDlg.exec() != QDialog::Accepted)
        return;
    const CAddToLibraryResult result = AddEmitterToLibrary(m_app, *m_emitter, nameDlg.m_name);
    // Both texture sets are rebuilt only when adding the emitter brought new shapes into the
    // library.
    if (result.shapesAdded)
        RebuildTextures(true, true);
    m_shapePage->RefillAfterLibraryChange();
    // When set, the hook tells the dialog's owner that the library has changed.
    if (m_hooks.libraryChanged)
        m_hooks.libraryChanged();
}
