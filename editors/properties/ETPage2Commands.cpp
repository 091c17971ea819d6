// The shape page's commands on the library: folders, deleting shapes, Make Active, Where Used
// and the tree's drops.

#include "editors/properties/ETPage2.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <new>

#include "editors/properties/NoContextReport.h"
#include "editors/properties/PreviewPause.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "editors/shapes/ShapeLibraryEdits.h"
#include "editors/shapes/ShapeTreeIcons.h"
#include "editors/shapes/ShapeUsageDlg.h"
#include "model/OwnedArrays.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

// Whether a project particle type other than `except` is drawn with `shape`.
bool OtherProjectUser(const CGlintmoteApp& app, const CMultiTexture* shape, const CEmParticleType* except)
{
    // Goes through every particle type of every project emitter type and stops at the first other
    // user. `except` is skipped so that the type being re-pointed does not count as a user of its
    // own old shape.
    for (const auto& type : app.m_projectEmitterTypes)
        for (const auto& particleType : type->m_particleTypes)
            if (particleType.get() != except && particleType->m_shape == shape)
                return true;
    return false;
}

// A top-level item is a folder, and its UserRole data is the folder index, with shape -1. A
// child's UserRole data is its shape index within the folder, and its parent gives the folder
// index; for example, a child holding 1 under an item holding 3 gives {3, 1}. A null item gives
// nothing.
std::optional<CShapePlace> PlaceOf(const QTreeWidgetItem* item)
{
    if (!item)
        return std::nullopt;
    const int index = item->data(0, Qt::UserRole).toInt();
    if (!item->parent())
        return CShapePlace{index, -1};
    return CShapePlace{item->parent()->data(0, Qt::UserRole).toInt(), index};
}

} // namespace

// If allocation fails, the user is told and the tree and the library's modified state stay as they
// were.
void CETPage2::OnNewFolder()
{
    try
    {
        auto folder = std::make_unique<CTextureGroup>();
        folder->m_name = "New Folder";
        m_app.m_shapeFolders.push_back(std::move(folder));
    }
    catch (const std::bad_alloc&)
    {
        CurrentUi().ShowMessage("Out of Memory");
        return;
    }
    // The new folder is the last one, so with 4 folders before the push its item holds index 4,
    // the value PlaceOf later reads.
    const int index = static_cast<int>(m_app.m_shapeFolders.size()) - 1;
    auto* item = new QTreeWidgetItem(QStringList(QStringLiteral("New Folder")));
    item->setIcon(0, ShapeFolderIcon());
    item->setData(0, Qt::UserRole, index);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_tree->addTopLevelItem(item);
    m_tree->setCurrentItem(item);
    // The label editor opens at once so the user can rename "New Folder"; the new name arrives
    // through OnTreeLabelEdited.
    m_tree->editItem(item);
    MarkLibraryModified();
}

void CETPage2::OnDeleteFolder()
{
    const int folder = m_app.m_selectedShapeFolder;
    if (!CanDeleteShapeFolder(m_app, folder))
        return;
    CPreviewPause pause(Preview());
    if (!UserConfirms("Delete this Folder from the Library?") ||
        !UserConfirms("Are you sure?\n\n (All Textures in it will be deleted too)"))
        return;
    char question[320];
    // The users are counted before the deletion, while the folder and its shapes still exist.
    std::snprintf(question, sizeof question,
                  "%d Particle types in the Library use these textures,\nand will be changed by this deletion.\n\n"
                  "There is no UNDO of this operation.\n\nOne last time:  Are you sure?",
                  CountFolderUsers(m_app.m_emitterFolders, *m_app.m_shapeFolders[static_cast<std::size_t>(folder)]));
    if (!UserConfirms(question) || !DeleteShapeFolder(m_app, folder))
        return;
    RebuildTextures(true, false);
    FillShapeTree();
    // Selects the folder now at the same index, or the last folder when the deleted one was last;
    // for example, deleting folder 2 of 3 selects min(2, 1) = 1. When SelectPlace returns null,
    // the selection is reset so the page shows the particle type's shape.
    if (!SelectPlace(std::min(folder, static_cast<int>(m_app.m_shapeFolders.size()) - 1), -1))
        ResetTreeSelection();
    ReselectParticleTypeShape();
    WriteTotalSize();
    MarkLibraryModified();
}

void CETPage2::OnDeleteShape()
{
    // The place is read before the deletion changes it, and it is used afterwards to choose the
    // neighbouring shape.
    const int folder = m_app.m_selectedShapeFolder;
    const int index = m_app.m_selectedShape;
    const CMultiTexture* shape = SelectedLibraryShape();
    if (!shape || !LibraryHasSeveralShapes(m_app.m_shapeFolders))
        return;
    CPreviewPause pause(Preview());
    // The number of library users decides which of the two questions is asked.
    const int users = CountShapeUsers(m_app.m_emitterFolders, shape);
    char question[320];
    if (users == 0)
        std::snprintf(question, sizeof question, "Delete this Texture from the Library?\n\n(There is no UNDO of this deletion)");
    else
        std::snprintf(question, sizeof question,
                      "%d Particle Types in the Library use this texture,\nand will be changed by this deletion.\n"
                      "There is no UNDO of this operation.\n\nAre you sure you want to delete it?",
                      users);
    if (!UserConfirms(question) || !DeleteLibraryShape(m_app, folder, index))
        return;
    RebuildTextures(true, false);
    FillShapeTree();
    // Selects the shape now at the same index, or the new last one; for example, deleting index 4
    // of 5 selects 3. When the folder is left empty, the folder itself is selected (shape -1).
    const int left = static_cast<int>(m_app.m_shapeFolders[static_cast<std::size_t>(folder)]->m_shapes.size());
    SelectPlace(folder, left > 0 ? std::min(index, left - 1) : -1);
    ReselectParticleTypeShape();
    WriteTotalSize();
    MarkLibraryModified();
}

void CETPage2::OnMakeActive()
{
    CMultiTexture* shape = SelectedLibraryShape();
    if (!shape || !m_particleTypeSelected || !m_particleType)
        return;
    CPreviewPause pause(Preview());
    // Outside stage mode the type only points at the library shape. In stage mode, the project
    // keeps its own shapes and textures, so the old project shape is erased when no other project
    // type draws with it.
    if (!m_links.stageMode)
    {
        m_particleType->m_shape = shape;
        m_notUsedText->hide();
    }
    else
    {
        CMultiTexture* old = m_particleType->m_shape;
        if (old && !OtherProjectUser(m_app, old, m_particleType))
        {
            auto& shapes = m_app.m_projectShapes;
            shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [old](const auto& s) { return s.get() == old; }),
                         shapes.end());
        }
        // The type is re-pointed right after the erase, so it no longer refers to the erased
        // shape.
        m_particleType->m_shape = shape;
        // With no context to make current, the shape is still added to the project, but the
        // textures are not built and the user is told.
        const bool current = MakeContextCurrent();
        m_app.AddShapeToProject(*m_particleType);
        if (current)
        {
            CWaitCursor wait;
            m_app.BuildProjectTextures();
            DoneContext();
        }
        else
        {
            ReportNoTextureContext();
        }
    }
    // Each link is optional and is called only when set.
    if (m_links.particleTypeShapeChanged)
        m_links.particleTypeShapeChanged();
    UpdateShapeControls();
}

void CETPage2::OnWhereUsed()
{
    const CMultiTexture* shape = SelectedLibraryShape();
    if (!shape)
        return;
    CPreviewPause pause(Preview());
    CShapeUsageDlg dialog(m_app.m_emitterFolders, this);
    dialog.m_shapeToFind = shape;
    dialog.exec();
}

// A dragged shape is moved by MoveLibraryShape to the target folder or shape. A dragged folder
// moves only when dropped on another folder, not on a shape. Any other drop, or a move the library
// refuses, leaves `landed` empty and changes nothing.
void CETPage2::OnTreeDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    const std::optional<CShapePlace> from = PlaceOf(dragged);
    const std::optional<CShapePlace> to = PlaceOf(target);
    if (!from || !to)
        return;
    CPreviewPause pause(Preview());
    std::optional<CShapePlace> landed;
    if (from->shape >= 0)
        landed = MoveLibraryShape(m_app.m_shapeFolders, *from, *to);
    else if (to->shape < 0)
        if (const std::optional<int> folder = MoveShapeFolder(m_app.m_shapeFolders, from->folder, to->folder))
            landed = CShapePlace{*folder, -1};
    if (!landed)
        return;
    // The tree is refilled because a move shifts the indices held in the items' UserRole data; the
    // moved item is then selected where it landed.
    FillShapeTree();
    SelectPlace(landed->folder, landed->shape);
    MarkLibraryModified();
    RebuildTextures(true, false);
}
