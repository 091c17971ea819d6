/*
 * Shows the app's shape library as a two-level tree of folders and shapes, and previews the frames
 * of either the chosen library shape or the particle type's shape. The tree selection is kept in
 * the app's m_selectedShapeFolder and m_selectedShape. Each item's UserRole holds its array index,
 * so the tree must be refilled after the library changes, as RefillAfterLibraryChange does.
 * Outside services come through CShapePageLinks callbacks: the preview window, the texture
 * context, modification marking and shape-change notice. The constructor installs empty links so
 * the default frame importer is always set.
 */
#include "editors/properties/ETPage2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "editors/properties/NoContextReport.h"
#include "editors/properties/PreviewPause.h"
#include "editors/properties/SmallButtons.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "editors/shapes/ShapeFrames.h"
#include "editors/shapes/ShapeLibraryEdits.h"
#include "editors/shapes/ShapePreviewStatic.h"
#include "editors/shapes/ShapeTreeIcons.h"
#include "model/OwnedArrays.h"
#include "model/drawing/TextureGroup.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

// Side, in pixels, of the square shape preview.
constexpr int kPreviewSide = 132;

// For a top-level item this is the folder's position in m_shapeFolders. For a child it is the
// shape's position in its folder's m_shapes.
int ItemIndex(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}

QTreeWidgetItem* NewItem(const std::string& name, const QIcon& icon, int index)
{
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(name)));
    item->setIcon(0, icon);
    item->setData(0, Qt::UserRole, index);
    // Items are editable so that folders and shapes can be renamed in place. OnTreeLabelEdited
    // receives the edits.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

} // namespace

CETPage2::CETPage2(CGlintmoteApp& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    BuildWidgets();
    // Empty links still get the default importFrames and fill the tree.
    SetLinks({});
}

CETPage2::~CETPage2() = default;

void CETPage2::SetLinks(CShapePageLinks links)
{
    m_links = std::move(links);
    // When the caller gives no importer, ImportShapeFrames is used.
    if (!m_links.importFrames)
        m_links.importFrames = ImportShapeFrames;
    FillShapeTree();
    UpdateShapeControls();
    WriteTotalSize();
}

void CETPage2::BuildWidgets()
{
    m_libraryText = new QLabel(this);
    m_tree = new CDragTreeCtrl(this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setIconSize(QSize(14, 14));
    // Shapes can always be dragged. A folder can be dragged only when the library does not have
    // exactly one folder, so a lone folder stays put.
    m_tree->SetCanDrag([this](QTreeWidgetItem* item) { return item->parent() || m_app.m_shapeFolders.size() != 1; });
    m_tree->SetDrop([this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { OnTreeDrop(dragged, target); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
    connect(m_tree, &CDragTreeCtrl::labelEdited, this, &CETPage2::OnTreeLabelEdited);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CETPage2::ShowTreeMenu);
    // Only top-level items carry expansion state. It is written into the folder's m_expanded as 1
    // or 0.
    const auto expanded = [this](QTreeWidgetItem* item, int state) {
        if (!item->parent())
            if (CTextureGroup* folder = ElementAt(m_app.m_shapeFolders, ItemIndex(item)))
                folder->m_expanded = state;
    };
    connect(m_tree, &QTreeWidget::itemExpanded, this, [expanded](QTreeWidgetItem* item) { expanded(item, 1); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [expanded](QTreeWidgetItem* item) { expanded(item, 0); });

    m_btnNewFolder = NewSmallButton(SmallButtonPicture::NewFolder, tr("New Folder"), this);
    m_btnDeleteFolder = NewSmallButton(SmallButtonPicture::DeleteFolder, tr("Delete Folder"), this);
    m_btnAddShape = NewSmallButton(SmallButtonPicture::NewShape, tr("Add New Shape to Library"), this);
    m_btnDeleteShape = NewSmallButton(SmallButtonPicture::DeleteShape, tr("Delete Shape from Library"), this);
    m_btnNewShape = NewSmallButton(SmallButtonPicture::NewShape, tr("New Shape (do not add to library)"), this);
    m_btnExport = NewSmallButton(SmallButtonPicture::ExportShape, tr("Export Shape"), this);
    m_btnWhereUsed = NewSmallButton(SmallButtonPicture::WhereUsed, tr("Where Used"), this);
    connect(m_btnNewFolder, &QPushButton::clicked, this, &CETPage2::OnNewFolder);
    connect(m_btnDeleteFolder, &QPushButton::clicked, this, &CETPage2::OnDeleteFolder);
    connect(m_btnAddShape, &QPushButton::clicked, this, &CETPage2::OnAddShape);
    connect(m_btnDeleteShape, &QPushButton::clicked, this, &CETPage2::OnDeleteShape);
    connect(m_btnNewShape, &QPushButton::clicked, this, &CETPage2::OnNewShape);
    connect(m_btnExport, &QPushButton::clicked, this, &CETPage2::OnExportShape);
    connect(m_btnWhereUsed, &QPushButton::clicked, this, &CETPage2::OnWhereUsed);

    m_shapePreview = new CShapePreviewStatic(m_app.m_showShapeAlpha, this);
    m_shapePreview->setFixedSize(kPreviewSide, kPreviewSide);
    m_sizeText = new QLabel(this);
    m_frameOfText = new QLabel(this);
    m_btnPrevFrame = new QPushButton(QStringLiteral("<"), this);
    m_btnNextFrame = new QPushButton(QStringLiteral(">"), this);
    m_btnPrevFrame->setFixedWidth(24);
    m_btnNextFrame->setFixedWidth(24);
    connect(m_btnPrevFrame, &QPushButton::clicked, this, &CETPage2::OnPrevFrame);
    connect(m_btnNextFrame, &QPushButton::clicked, this, &CETPage2::OnNextFrame);
    m_btnMakeActive = new QPushButton(tr("Make Active"), this);
    connect(m_btnMakeActive, &QPushButton::clicked, this, &CETPage2::OnMakeActive);
    m_notUsedText = new QLabel(tr("(Not used in library)"), this);
    m_totalSizeText = new QLabel(this);

    auto* treeButtons = new QHBoxLayout;
    for (QPushButton* button : {m_btnNewFolder, m_btnDeleteFolder, m_btnAddShape, m_btnDeleteShape, m_btnNewShape})
        treeButtons->addWidget(button);
    treeButtons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(m_libraryText);
    left->addWidget(m_tree, 1);
    left->addLayout(treeButtons);
    left->addWidget(m_totalSizeText);

    auto* frames = new QHBoxLayout;
    frames->addWidget(m_btnPrevFrame);
    frames->addWidget(m_frameOfText, 1, Qt::AlignCenter);
    frames->addWidget(m_btnNextFrame);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(m_btnExport);
    fileButtons->addWidget(m_btnWhereUsed);
    fileButtons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_shapePreview, 0, Qt::AlignHCenter);
    right->addWidget(m_sizeText);
    right->addLayout(frames);
    right->addWidget(m_btnMakeActive);
    right->addWidget(m_notUsedText);
    right->addLayout(fileButtons);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

void CETPage2::FillShapeTree()
{
    // Clearing and refilling the tree can change its current item. The flag keeps OnTreeSelChanged
    // from acting on those transient changes.
    m_suppressSelChange = 1;
    m_tree->clear();
    for (std::size_t f = 0; f < m_app.m_shapeFolders.size(); ++f)
    {
        const CTextureGroup& folder = *m_app.m_shapeFolders[f];
        QTreeWidgetItem* folderItem = NewItem(folder.m_name, ShapeFolderIcon(), static_cast<int>(f));
        for (std::size_t s = 0; s < folder.m_shapes.size(); ++s)
            folderItem->addChild(NewItem(folder.m_shapes[s]->m_name, ShapeIcon(*folder.m_shapes[s]), static_cast<int>(s)));
        m_tree->addTopLevelItem(folderItem);
        // Expanding must happen after the item is in the tree. It emits itemExpanded, which writes
        // the same value back to the folder.
        folderItem->setExpanded(folder.m_expanded != 0);
    }
    m_suppressSelChange = 0;
    m_libraryText->setText(tr("Shapes in library: \"%1\"").arg(QString::fromStdString(m_app.m_libraryName)));
}

void CETPage2::OnTreeSelChanged()
{
    if (m_suppressSelChange)
        return;
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
    {
        ResetTreeSelection();
        return;
    }
    if (!item->parent())
    {
        // Choosing a folder clears the shape selection. The preview falls back to the Particles
        // page's frame. Frame navigation is offered only when a selected particle type's shape has
        // more than one frame.
        m_app.m_selectedShapeFolder = ItemIndex(item);
        m_app.m_selectedShape = -1;
        ShowFrame(m_links.particlesPageFrame ? m_links.particlesPageFrame() : nullptr);
        m_frameIndex = 0;
        m_frameCount = 1;
        m_frameNavigation = 0;
        if (m_particleTypeSelected && m_particleType && ShapeFrameCount(m_particleType->m_shape) > 1)
        {
            m_frameNavigation = 1;
            m_frameCount = ShapeFrameCount(m_particleType->m_shape);
        }
        m_btnMakeActive->hide();
        m_notUsedText->hide();
    }
    else
    {
        m_app.m_selectedShapeFolder = ItemIndex(item->parent());
        m_app.m_selectedShape = ItemIndex(item);
        const CMultiTexture* shape = SelectedLibraryShape();
        m_frameIndex = 0;
        ShowFrame(ShapeFrame(shape, 0));
        // The count is at least 1, so a shape without frames still yields a count of 1 and no
        // navigation.
        m_frameCount = std::max(ShapeFrameCount(shape), 1);
        m_frameNavigation = m_frameCount > 1 ? 1 : 0;
        // The note shows when no emitter in the emitter folders uses the shape.
        m_notUsedText->setVisible(CountShapeUsers(m_app.m_emitterFolders, shape) == 0);
        m_btnMakeActive->show();
    }
    // The size in KB depends on the frame shown and the frame count, and is 0 with no frame.
    m_shownKB = m_shownTexture ? ShapeMemoryKB(*m_shownTexture, m_frameCount) : 0;
    UpdateShapeControls();
}

// The tree selection is dropped with OnTreeSelChanged suppressed. The app selection is then
// cleared and the preview returns to the particle type's own shape.
void CETPage2::ResetTreeSelection()
{
    m_suppressSelChange = 1;
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
    m_suppressSelChange = 0;
    m_app.m_selectedShapeFolder = -1;
    m_app.m_selectedShape = -1;
    const CMultiTexture* shape = m_particleType ? m_particleType->m_shape : nullptr;
    m_frameIndex = 0;
    ShowFrame(ShapeFrame(shape, 0));
    m_frameCount = std::max(ShapeFrameCount(shape), 1);
    m_frameNavigation = m_frameCount > 1 ? 1 : 0;
    m_shownKB = m_shownTexture ? ShapeMemoryKB(*m_shownTexture, m_frameCount) : 0;
    m_btnMakeActive->hide();
    m_notUsedText->hide();
    UpdateShapeControls();
}

void CETPage2::UpdateShapeControls()
{
    const bool folderSelected = ElementAt(m_app.m_shapeFolders, m_app.m_selectedShapeFolder) != nullptr;
    const CMultiTexture* selected = SelectedLibraryShape();
    m_btnNewFolder->show();
    m_btnDeleteFolder->setVisible(folderSelected && CanDeleteShapeFolder(m_app, m_app.m_selectedShapeFolder));
    m_btnAddShape->setVisible(folderSelected);
    // Delete Shape requires a selected library shape and LibraryHasSeveralShapes to hold.
    m_btnDeleteShape->setVisible(selected && LibraryHasSeveralShapes(m_app.m_shapeFolders));
    // New Shape is offered only in stage mode with a particle type selected.
    m_btnNewShape->setVisible(m_links.stageMode && m_particleTypeSelected && m_particleType);
    m_btnPrevFrame->setVisible(m_frameNavigation);
    m_btnNextFrame->setVisible(m_frameNavigation);
    m_btnWhereUsed->setVisible(selected && CountShapeUsers(m_app.m_emitterFolders, selected) > 0);
    m_btnExport->show();
    // Export is enabled only when the shape currently shown has at least one frame.
    m_btnExport->setEnabled(ShapeFrameCount(ShownShape()) > 0);

    // snprintf truncates to 96 bytes. For example, a 64 by 32 frame of 8 KB gives "64 x 32
    // 8 KB".
    char text[96];
    std::snprintf(text, sizeof text, "%d x %d        %lld KB", m_shownTexture ? m_shownTexture->m_width : 0,
                  m_shownTexture ? m_shownTexture->m_height : 0, static_cast<long long>(m_shownKB));
    m_sizeText->setText(QString::fromLatin1(text));
    // The frame label is 1-based. For example, index 1 of 5 reads "2 of 5".
    m_frameOfText->setText(m_frameNavigation ? QStringLiteral("%1 of %2").arg(m_frameIndex + 1).arg(m_frameCount)
                                             : QString());
}

void CETPage2::WriteTotalSize()
{
    m_totalSizeText->setText(QStringLiteral("Total Shape size: %1 KB").arg(LibraryShapesKB(m_app.m_shapeFolders)));
}

CMultiTexture* CETPage2::SelectedLibraryShape() const
{
    const CTextureGroup* folder = ElementAt(m_app.m_shapeFolders, m_app.m_selectedShapeFolder);
    return folder ? ElementAt(folder->m_shapes, m_app.m_selectedShape) : nullptr;
}

CMultiTexture* CETPage2::ShownShape() const
{
    // A library selection takes precedence over the particle type's shape.
    if (CMultiTexture* selected = SelectedLibraryShape())
        return selected;
    return m_particleTypeSelected && m_particleType ? m_particleType->m_shape : nullptr;
}

void CETPage2::ShowFrame(const CTexture* frame)
{
    m_shownTexture = frame;
    m_shapePreview->SetShownFrame(frame);
}

void CETPage2::OnPrevFrame()
{
    if (m_frameIndex <= 0)
        return;
    --m_frameIndex;
    ShowFrame(ShapeFrame(ShownShape(), m_frameIndex));
    UpdateShapeControls();
}

void CETPage2::OnNextFrame()
{
    // The bound comes from the shown shape's frame count, not m_frameCount.
    if (m_frameIndex + 1 >= ShapeFrameCount(ShownShape()))
        return;
    ++m_frameIndex;
    ShowFrame(ShapeFrame(ShownShape(), m_frameIndex));
    UpdateShapeControls();
}

// A negative shape selects the folder item itself. setCurrentItem then runs OnTreeSelChanged,
// which is not suppressed here.
QTreeWidgetItem* CETPage2::SelectPlace(int folder, int shape)
{
    QTreeWidgetItem* item = m_tree->topLevelItem(folder);
    if (item && shape >= 0)
        item = item->child(shape);
    if (item)
        m_tree->setCurrentItem(item);
    return item;
}

bool CETPage2::SelectShapeInTree(const CMultiTexture* shape)
{
    // The shape is found by pointer identity, and a null shape returns false at once. The first
    // match is selected.
    for (std::size_t f = 0; shape && f < m_app.m_shapeFolders.size(); ++f)
    {
        const auto& shapes = m_app.m_shapeFolders[f]->m_shapes;
        for (std::size_t s = 0; s < shapes.size(); ++s)
            if (shapes[s].get() == shape)
                return SelectPlace(static_cast<int>(f), static_cast<int>(s)) != nullptr;
    }
    return false;
}

void CETPage2::ShowParticleType(CEmParticleType* type)
{
    m_particleType = type;
    m_particleTypeSelected = type ? 1 : 0;
    // The reset first shows the type's own shape. Outside stage mode, the type's library entry is
    // then selected, which triggers OnTreeSelChanged.
    ResetTreeSelection();
    if (type && !m_links.stageMode)
        SelectShapeInTree(type->m_shape);
}

void CETPage2::ReselectParticleTypeShape()
{
    if (m_particleTypeSelected && m_particleType)
    {
        SelectShapeInTree(m_particleType->m_shape);
        // The shape-change link runs only when a particle type is selected.
        if (m_links.particleTypeShapeChanged)
            m_links.particleTypeShapeChanged();
    }
}

void CETPage2::RefillAfterLibraryChange()
{
    FillShapeTree();
    // After a refill the old indices may no longer match, so the first folder is selected.
    SelectPlace(0, -1);
    WriteTotalSize();
}

void CETPage2::OnTreeLabelEdited(QTreeWidgetItem* item, const QString& text)
{
    std::string* name = nullptr;
    if (!item->parent())
    {
        if (CTextureGroup* folder = ElementAt(m_app.m_shapeFolders, ItemIndex(item)))
            name = &folder->m_name;
    }
    else if (CTextureGroup* folder = ElementAt(m_app.m_shapeFolders, ItemIndex(item->parent())))
    {
        if (CMultiTexture* shape = ElementAt(folder->m_shapes, ItemIndex(item)))
            name = &shape->m_name;
    }
    // Nothing changes when the item no longer resolves to a folder or shape, or when the name is
    // the same.
    if (!name || *name == text.toStdString())
        return;
    *name = text.toStdString();
    // The library is marked modified only when a name actually changed.
    item->setText(0, text);
    MarkLibraryModified();
}

void CETPage2::ShowTreeMenu(const QPoint& pos)
{
    // The menu appears only when no drag is in progress, a particle type is selected and a library
    // shape is chosen.
    if (m_tree->IsDragging() || !m_particleTypeSelected || !m_particleType || !SelectedLibraryShape())
        return;
    QMenu menu(this);
    QAction* makeActive = menu.addAction(tr("Make &Active"));
    QAction* chosen = nullptr;
    {
        // The pause lasts only while the menu is open. It ends before OnMakeActive runs.
        CPreviewPause pause(Preview());
        chosen = menu.exec(m_tree->viewport()->mapToGlobal(pos));
    }
    if (chosen == makeActive)
        OnMakeActive();
}

CEmitterPreviewWnd* CETPage2::Preview() const
{
    return m_links.preview ? m_links.preview() : nullptr;
}

bool CETPage2::MakeContextCurrent()
{
    // Without a link this returns false, and RebuildTextures then reports the missing context.
    return m_links.makeContextCurrent && m_links.makeContextCurrent();
}

void CETPage2::DoneContext()
{
    if (m_links.doneContext)
        m_links.doneContext();
}

void CETPage2::RebuildTextures(bool library, bool project)
{
    // Textures are built only with a current context. Otherwise the failure is reported and
    // nothing is built.
    if (!MakeContextCurrent())
    {
        ReportNoTextureContext();
        return;
    }
    // The wait cursor lasts until the function returns.
    CWaitCursor wait;
    if (library)
        m_app.BuildLibraryTextures();
    if (project)
        m_app.BuildProjectTextures();
    // The context is released after both builds.
    DoneContext();
}

void CETPage2::MarkLibraryModified()
{
    // Without a libraryModified link the change goes unmarked.
    if (m_links.libraryModified)
        m_links.libraryModified();
}
