// The Emitter Properties dialog's tree and what choosing one of its items does.

#include "editors/properties/EmitterPropertiesDlg.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/LibraryEmitterLoading.h"
#include "editors/properties/DialogTreeItems.h"
#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/properties/ETPage5.h"
#include "editors/properties/EmitterDialogControls.h"
#include "editors/properties/EmitterDialogTree.h"
#include "editors/properties/EmitterStructureEdits.h"
#include "editors/properties/PropertyHelpTexts.h"
#include "editors/shapes/ShapeFrames.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// True for ids from PROP_PT_SIZE_OVER_LIFE to PROP_PT_BOUNCE_OVER_LIFE, both included;
// SelectParticleTypeProperty hides the behaviour page's frame bar only for these.
bool IsOverLifeId(int id)
{
    return id >= PROP_PT_SIZE_OVER_LIFE && id <= PROP_PT_BOUNCE_OVER_LIFE;
}

} // namespace

// Rebuilds the tree from scratch and restores its state. In stage mode it holds the stage
// emitter's items, and the first top-level item is expanded and made current. In the library each
// top-level item is a folder and its children are its emitter types. Their m_treeItem fields are
// pointed at the new items, saved expansion is reapplied, and the app's selected folder, emitter
// and particle type choose the current item.
void CEmitterPropertiesDlg::FillTree()
{
    m_tree->clear();
    if (m_stageMode)
    {
        const auto items = InsertDialogItems(*m_tree, nullptr, 0, StageEmitterDialogItems(*m_emitter));
        if (!items.empty())
        {
            items.front()->setExpanded(true);
            m_tree->setCurrentItem(items.front());
        }
        return;
    }

    const auto& folders = m_app.m_emitterFolders;
    InsertDialogItems(*m_tree, nullptr, 0, LibraryDialogItems(folders));
    m_folderCount = static_cast<int>(folders.size());
    QTreeWidgetItem* selected = nullptr;
    for (int f = 0; f < m_folderCount && f < m_tree->topLevelItemCount(); ++f)
    {
        QTreeWidgetItem* folderItem = m_tree->topLevelItem(f);
        CEmitterGroup& folder = *folders[f];
        folder.m_treeItem = folderItem;
        const int types = std::min(static_cast<int>(folder.m_emitterTypes.size()), folderItem->childCount());
        for (int e = 0; e < types; ++e)
        {
            QTreeWidgetItem* emitterItem = folderItem->child(e);
            folder.m_emitterTypes[e]->m_treeItem = emitterItem;
            if (folder.m_emitterTypes[e]->m_expanded)
                emitterItem->setExpanded(true);
            // Only the app's selected folder and emitter pair picks the current item; every other
            // emitter only gets its link and expansion.
            if (f != m_app.m_selectedLibraryFolder || e != m_app.m_selectedLibraryEmitter)
                continue;
            selected = emitterItem;
            // A particle-type child carries HIER_PARTICLE_TYPE_BASE plus its index as data: with
            // m_selectedParticleType 2, the child whose data is HIER_PARTICLE_TYPE_BASE + 2
            // replaces the emitter item as the one to select.
            for (int c = 0; c < emitterItem->childCount(); ++c)
                if (ItemData(emitterItem->child(c)) == HIER_PARTICLE_TYPE_BASE + m_app.m_selectedParticleType)
                    selected = emitterItem->child(c);
        }
        if (folder.m_expanded)
            folderItem->setExpanded(true);
        // A selected folder with no matching emitter selects the folder item itself, unless an
        // item was already chosen in an earlier folder.
        if (!selected && f == m_app.m_selectedLibraryFolder)
            selected = folderItem;
    }
    if (selected)
        m_tree->setCurrentItem(selected);
}

// True only when ElementAt finds the selected folder and, in that folder's m_emitters, the
// selected emitter; WriteBack and UpdateControlStates check this before using these indices.
bool CEmitterPropertiesDlg::LibraryEmitterSelected() const
{
    const CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, m_app.m_selectedLibraryFolder);
    return folder && ElementAt(folder->m_emitters, m_app.m_selectedLibraryEmitter);
}

// Copies the working emitter's settings and every track back into the library emitter named by the
// app's current selection. Skipped in stage mode, while an emitter is being deleted, or when no
// valid library emitter is selected. It must run before the selection indices change, or the edits
// land in the newly chosen emitter.
void CEmitterPropertiesDlg::WriteBack()
{
    if (m_stageMode || m_deletingEmitter || !LibraryEmitterSelected())
        return;
    // The preload value lives in page 1's control, so it is stored in the working emitter first
    // for CopySettings to carry over.
    m_emitter->m_preloadFrames = m_page1->PreloadFrames();
    CEmitter& target =
        *m_app.m_emitterFolders[m_app.m_selectedLibraryFolder]->m_emitters[m_app.m_selectedLibraryEmitter];
    target.CopySettings(*m_emitter);
    target.CopyTracks(*m_emitter, TRACKMASK_ALL);
}

// Replaces the working emitter's contents with the library emitter at the app's selected folder
// and emitter; stage mode edits the stage emitter directly and loads nothing.
void CEmitterPropertiesDlg::LoadSelectedLibraryEmitter()
{
    if (m_stageMode)
        return;
    LoadLibraryEmitterInto(m_app, *m_emitter, m_app.m_selectedLibraryFolder, m_app.m_selectedLibraryEmitter);
    // The preload spin is read back at the write-back, so it shows the emitter just loaded.
    m_page1->LoadControls();
}

// Points the preview, when there is one, and the three emitter-editing pages at the working
// emitter, undoing the null preview emitter set when a folder is chosen.
void CEmitterPropertiesDlg::PreviewTakesEmitter()
{
    if (m_preview)
        m_preview->m_emitter = m_emitter;
    m_page1->m_emitter = m_emitter;
    m_behaviorPage->m_emitter = m_emitter;
    m_particlesPage->m_emitter = m_emitter;
}

// Drives the dialog from the tree's current item: its depth says what kind of item was chosen and
// its data says which one. Library depths are folder, emitter, emitter property or particle type,
// and particle-type property. Stage mode starts one level lower, with the emitter at the top. Each
// branch updates the selection indices, switches pages, loads the library emitter where needed and
// picks the graphed property; then the controls are refreshed.
void CEmitterPropertiesDlg::OnTreeSelChanged()
{
    // Cleared on every path, the early returns included, so the graph never keeps keys from the
    // previous selection; the property branches set it again.
    m_app.m_graphKeys = {};
    if (m_suppressSelChange)
        return;
    // While the dialog is being set up, only the particle-type selection is reset; nothing is
    // written back, loaded or shown.
    if (m_initialising)
    {
        m_selParticleType = -1;
        return;
    }
    // Before any index changes: the edits of the library emitter being left go back into it.
    WriteBack();
    if (m_preview)
        m_preview->m_frame = 0;

    QTreeWidgetItem* s = m_tree->currentItem();
    if (!s)
        return;
    QTreeWidgetItem* p1 = s->parent();
    QTreeWidgetItem* p2 = p1 ? p1->parent() : nullptr;
    QTreeWidgetItem* p3 = p2 ? p2->parent() : nullptr;
    // Folder and emitter items hold their index, property items their property id, and
    // particle-type items HIER_PARTICLE_TYPE_BASE plus their index.
    const int data = ItemData(s);

    const auto showNoProperty = [](CEmbeddedGraphPage& page) {
        page.SetHelpText(QString::fromLatin1(kNoGraphablePropertyText));
        page.Graph().update();
    };

    if (!m_stageMode)
    {
        // A folder: no emitter or particle type stays selected, the preview shows nothing and the
        // property sheet is hidden.
        if (!p1)
        {
            m_app.m_selectedLibraryFolder = data;
            m_app.m_selectedLibraryEmitter = -1;
            m_app.m_selectedParticleType = -1;
            m_selParticleType = -1;
            if (m_preview)
                m_preview->m_emitter = nullptr;
            m_sheet->hide();
        }
        else if (!p2)
        {
            // An emitter: it is loaded into the working emitter, and page 1 shows no graph until a
            // property is chosen.
            m_sheet->show();
            m_selParticleType = -1;
            SelectLibraryEmitter(p1, s);
            // The value bar may be absent, so it is checked before hiding; the frame bar is used
            // unchecked throughout.
            if (m_page1->ValueBar())
                m_page1->ValueBar()->hide();
            m_page1->FrameBar()->hide();
            showNoProperty(*m_page1);
        }
        else if (!p3)
        {
            m_sheet->show();
            m_app.m_selectedLibraryFolder = ItemData(p2);
            m_app.m_selectedLibraryEmitter = ItemData(p1);
            // Ids below HIER_PARTICLE_TYPE_BASE are emitter properties and ids from it upward are
            // particle types, so data HIER_PARTICLE_TYPE_BASE + 1 selects particle type 1.
            if (data < HIER_PARTICLE_TYPE_BASE)
            {
                m_app.m_selectedParticleType = -1;
                m_selParticleType = -1;
                m_page1->m_selParticleType = -1;
                SelectLibraryEmitter(p2, p1);
                SelectEmitterProperty(data);
            }
            else
            {
                const int index = data - HIER_PARTICLE_TYPE_BASE;
                m_app.m_selectedParticleType = index;
                m_selParticleType = index;
                // Loading comes before PreviewTakesEmitter and ShowParticleType, so the pages see
                // the newly loaded emitter's particle types when the index is applied.
                ActivatePage(m_particlesPage);
                LoadSelectedLibraryEmitter();
                PreviewTakesEmitter();
                ShowParticleType(index);
                showNoProperty(*m_behaviorPage);
            }
        }
        else
        {
            // A particle-type property: its parent is the particle type, whose data gives the
            // index, and the grandparent and great-grandparent give the emitter and the folder.
            const int index = ItemData(p1) - HIER_PARTICLE_TYPE_BASE;
            m_sheet->show();
            m_app.m_selectedLibraryFolder = ItemData(p3);
            m_app.m_selectedLibraryEmitter = ItemData(p2);
            m_app.m_selectedParticleType = index;
            m_selParticleType = index;
            ActivatePage(m_particlesPage);
            m_particleSheet->setCurrentWidget(m_behaviorPage);
            LoadSelectedLibraryEmitter();
            PreviewTakesEmitter();
            ShowParticleType(index);
            // Runs after ShowParticleType, so the graph is set up on a page that already shows
            // this particle type.
            SelectParticleTypeProperty(data, index);
        }
        UpdateControlStates();
        return;
    }

    // Stage mode never loads or writes back, because the working emitter is the stage emitter. The
    // top item is the emitter itself, and ShowSelectedOnly with -1 lets every particle type give
    // birth again.
    if (!p1)
    {
        m_selParticleType = -1;
        ActivatePage(m_page1);
        ShowSelectedOnly(*m_emitter, -1);
        if (m_page1->ValueBar())
            m_page1->ValueBar()->hide();
        m_page1->FrameBar()->hide();
        showNoProperty(*m_page1);
    }
    else if (!p2)
    {
        if (data < HIER_PARTICLE_TYPE_BASE)
        {
            m_selParticleType = -1;
            m_page1->m_selParticleType = -1;
            ActivatePage(m_page1);
            SelectEmitterProperty(data);
        }
        else
        {
            // A particle type directly under the stage emitter: data HIER_PARTICLE_TYPE_BASE + n
            // selects type n.
            m_selParticleType = data - HIER_PARTICLE_TYPE_BASE;
            ActivatePage(m_particlesPage);
            ShowParticleType(m_selParticleType);
        }
    }
    else
    {
        m_selParticleType = ItemData(p1) - HIER_PARTICLE_TYPE_BASE;
        ActivatePage(m_particlesPage);
        m_particleSheet->setCurrentWidget(m_behaviorPage);
        ShowParticleType(m_selParticleType);
        SelectParticleTypeProperty(data, m_selParticleType);
    }
    UpdateControlStates();
}

// Records the emitter item in the app's selection with no particle type, shows page 1 and loads
// the emitter; a null emitterItem falls back to the tree's current item.
void CEmitterPropertiesDlg::SelectLibraryEmitter(QTreeWidgetItem* folderItem, QTreeWidgetItem* emitterItem)
{
    if (!emitterItem)
        emitterItem = m_tree->currentItem();
    m_app.m_selectedLibraryFolder = ItemData(folderItem);
    m_app.m_selectedLibraryEmitter = ItemData(emitterItem);
    m_app.m_selectedParticleType = -1;
    ActivatePage(m_page1);
    LoadSelectedLibraryEmitter();
    PreviewTakesEmitter();
}

// Graphs emitter track id on page 1; ids outside 0 to kTrackCount - 1 change nothing. The graph
// keys point into the working emitter's m_tracks, so they follow whatever that emitter holds. The
// value bar is hidden for PROP_ACTIVE and is shown and updated for every other track.
void CEmitterPropertiesDlg::SelectEmitterProperty(int id)
{
    if (id < 0 || id >= CEmitter::kTrackCount)
        return;
    m_app.m_graphPropertyId = id;
    m_app.m_graphKeys = &m_emitter->m_tracks[id];
    m_page1->Graph().EndOverLifeView();
    m_page1->SetHelpText(QString::fromLatin1(PropertyHelpText(id)));
    m_page1->Graph().update();
    if (QScrollBar* valueBar = m_page1->ValueBar())
    {
        valueBar->setVisible(id != PROP_ACTIVE);
        if (id != PROP_ACTIVE)
            m_page1->UpdateValueScrollBar();
    }
    m_page1->FrameBar()->show();
    m_page1->UpdateFrameScrollBar();
}

// Graphs one property of one particle type of the working emitter's type on the behaviour page. A
// value track is preferred over an over-life curve. An id that names neither, or a missing type or
// particle type, returns with the graph keys and property id untouched.
void CEmitterPropertiesDlg::SelectParticleTypeProperty(int id, int particleType)
{
    if (!m_emitter->m_emitterType)
        return;
    CEmParticleType* type = ElementAt(m_emitter->m_emitterType->m_particleTypes, particleType);
    if (!type)
        return;
    m_behaviorPage->m_particleType = type;
    if (CDataTrack* track = type->ValueTrack(id))
        m_app.m_graphKeys = track;
    else if (COverLifeCurve* curve = type->OverLifeCurve(id))
        m_app.m_graphKeys = curve;
    else
        return;
    m_app.m_graphPropertyId = id;
    // The over-life view starts at PROP_PT_LIFE, while the frame bar below follows IsOverLifeId,
    // which starts at PROP_PT_SIZE_OVER_LIFE.
    if (id >= PROP_PT_LIFE && id <= PROP_PT_BOUNCE_OVER_LIFE)
        m_behaviorPage->Graph().BeginOverLifeView();
    else
        m_behaviorPage->Graph().EndOverLifeView();
    m_behaviorPage->SetHelpText(QString::fromLatin1(PropertyHelpText(id)));
    m_behaviorPage->FrameBar()->setVisible(!IsOverLifeId(id));
    if (!IsOverLifeId(id))
        m_behaviorPage->UpdateFrameScrollBar();
    m_behaviorPage->Graph().update();
}

// Shows particle type particleType on every page that edits particle types, and lets only that
// type give birth in the working emitter. The particles page's index is set before the
// SelectedType calls that follow. The colours page takes the behaviour page's m_particleType after
// that page was shown the type.
void CEmitterPropertiesDlg::ShowParticleType(int particleType)
{
    m_particlesPage->m_selParticleType = particleType;
    m_behaviorPage->ShowParticleType(m_particlesPage->SelectedType());
    m_particlesPage->ShowParticleType();
    m_shapePage->ShowParticleType(m_particlesPage->SelectedType());
    ShowSelectedOnly(*m_emitter, particleType);
    m_colorsPage->SetParticleType(m_behaviorPage->m_particleType);
}

// The flag brackets the page switch, so OnSheetPageChanged returns at once for switches the dialog
// makes and only tabs the user picks move the tree selection.
void CEmitterPropertiesDlg::ActivatePage(QWidget* page)
{
    m_pageActivatedByDialog = 1;
    m_sheet->setCurrentWidget(page);
    m_pageActivatedByDialog = 0;
}

void CEmitterPropertiesDlg::OnSheetPageChanged(int index)
{
    if (m_pageActivatedByDialog)
        return;
    QWidget* page = m_sheet->widget(index);
    // The user went back to the emitter's settings: the tree leaves the particle type for the
    // emitter, so that tree and page agree.
    if (page == m_page1 && m_selParticleType >= 0)
        if (QTreeWidgetItem* emitterItem = SelectedEmitterItem())
            m_tree->setCurrentItem(emitterItem);
    // The particles page picked with no particle type selected moves the tree to the selected
    // emitter's first particle type, if it has one.
    if (page == m_particlesPage && m_selParticleType < 0)
        if (QTreeWidgetItem* item = FirstParticleTypeItem(SelectedEmitterItem()))
            m_tree->setCurrentItem(item);
}

// Returns the emitter item at or above the current item: level 0 in stage mode, 1 in the library.
// A library particle-type property at level 3 climbs two parents to its emitter; a folder item at
// level 0 gives null.
QTreeWidgetItem* CEmitterPropertiesDlg::SelectedEmitterItem() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const int emitterLevel = m_stageMode ? 0 : 1;
    if (!item || ItemLevel(item) < emitterLevel)
        return nullptr;
    while (ItemLevel(item) > emitterLevel)
        item = item->parent();
    return item;
}

// Climbs to level 1 in stage mode or level 2 in the library, then keeps the item only when its
// data marks a particle type, so an emitter property at that level gives null.
QTreeWidgetItem* CEmitterPropertiesDlg::SelectedParticleTypeItem() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const int typeLevel = m_stageMode ? 1 : 2;
    if (!item || ItemLevel(item) < typeLevel)
        return nullptr;
    while (ItemLevel(item) > typeLevel)
        item = item->parent();
    return ItemData(item) >= HIER_PARTICLE_TYPE_BASE ? item : nullptr;
}

// Null for a null emitter item or for one without particle-type children.
QTreeWidgetItem* CEmitterPropertiesDlg::FirstParticleTypeItem(QTreeWidgetItem* emitterItem) const
{
    for (int c = 0; emitterItem && c < emitterItem->childCount(); ++c)
        if (ItemData(emitterItem->child(c)) >= HIER_PARTICLE_TYPE_BASE)
            return emitterItem->child(c);
    return nullptr;
}

// Rebuilds the emitter's shape items after its shape changed: the radius X and Y items are
// removed, and the items EmitterDialogShapeItems gives for the emitter are inserted after the row
// recorded for the angle item.
void CEmitterPropertiesDlg::UpdateShapeItems(CEmitter& emitter)
{
    QTreeWidgetItem* emitterItem = SelectedEmitterItem();
    if (!emitterItem)
        return;
    int angleRow = -1;
    // Walks backwards, so taking a child out never shifts a row still to be visited.
    for (int c = emitterItem->childCount() - 1; c >= 0; --c)
    {
        const int data = ItemData(emitterItem->child(c));
        if (data == PROP_RADIUS_X || data == PROP_RADIUS_Y)
            delete emitterItem->takeChild(c);
        else if (data == PROP_ANGLE)
            angleRow = c;
    }
    // Without an angle item, angleRow stays -1 and the items go in at row 0; they are built one
    // level below the emitter item.
    InsertDialogItems(*m_tree, emitterItem, angleRow + 1, EmitterDialogShapeItems(emitter, ItemLevel(emitterItem) + 1));
}

// Describes the current selection and the selected particle type's flags in a
// CEmitterDialogSelection. EmitterDialogControlStates then decides what is visible, and the result
// is applied to the buttons and the pages.
void CEmitterPropertiesDlg::UpdateControlStates()
{
    CEmitterDialogSelection selection;
    selection.stageMode = m_stageMode != 0;
    selection.folderCount = static_cast<int>(m_app.m_emitterFolders.size());
    if (m_stageMode)
    {
        const QTreeWidgetItem* current = m_tree->currentItem();
        // In stage mode the stage emitter always counts as selected, and any item with a parent
        // lies below it.
        selection.emitterSelected = true;
        selection.belowEmitterSelected = current && current->parent();
        selection.particleTypeSelected = m_selParticleType >= 0;
    }
    else
    {
        const CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, m_app.m_selectedLibraryFolder);
        selection.folderSelected = folder != nullptr;
        selection.emitterSelected = LibraryEmitterSelected();
        // A particle type counts as selected only under a valid library emitter.
        selection.particleTypeSelected = selection.emitterSelected && m_app.m_selectedParticleType >= 0;
        selection.emittersInFolder = folder ? static_cast<int>(folder->m_emitterTypes.size()) : 0;
    }
    if (m_emitter->m_emitterType)
        selection.particleTypeCount = static_cast<int>(m_emitter->m_emitterType->m_particleTypes.size());
    // The particles page gets the dialog's particle-type index before SelectedType is read, so the
    // flags and the shape page describe that type.
    m_particlesPage->m_selParticleType = m_selParticleType;
    if (const CEmParticleType* type = m_particlesPage->SelectedType())
    {
        selection.intense = type->m_intense != 0;
        selection.attached = type->m_attached != 0;
        selection.alignToMotion = type->m_alignToMotion != 0;
        selection.randomAngle = type->m_randomAngle != 0;
        selection.shapeFrames = ShapeFrameCount(type->m_shape);
    }

    const CEmitterDialogControls controls = EmitterDialogControlStates(selection);
    m_btnNewFolder->setVisible(controls.newFolder);
    m_btnDeleteFolder->setVisible(controls.deleteFolder);
    m_btnNewEmitter->setVisible(controls.newEmitter);
    m_btnDeleteEmitter->setVisible(controls.deleteEmitter);
    m_btnNewParticleType->setVisible(controls.newParticleType);
    m_btnDeleteParticleType->setVisible(controls.deleteParticleType);
    m_btnAddToLibrary->setVisible(controls.addToLibrary);
    m_particlesPage->ApplyControlStates(controls);
    m_behaviorPage->ApplyControlStates(controls);
    m_shapePage->m_particleType = m_particlesPage->SelectedType();
    m_shapePage->m_particleTypeSelected = m_shapePage->m_particleType ? 1 : 0;
    m_shapePage->UpdateShapeControls();
}
