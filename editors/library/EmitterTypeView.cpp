/*
 * The library pane: a tree of folders at the top level with their emitter types under them, built
 * from the app's m_emitterFolders. Each item stores its index within its parent, and each model
 * object stores its item in m_treeItem. m_filling mutes the selection and rename handlers while
 * code rebuilds or selects items. m_holdPreview, set by CPreviewHold during file and name prompts,
 * stops focus changes from resuming the preview. A selection writes the app's library selection
 * and loads the preview. The context menu loads, saves, adds and renames. A drop moves items
 * through MoveLibraryItem, then refills the tree keeping expansion and selection.
 */
#include "editors/library/EmitterTypeView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

#include <new>
#include <set>

#include "editors/library/LibraryFileCommands.h"
#include "editors/library/LibraryTreeCtrl.h"
#include "editors/library/LibraryTreeItems.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{
const std::string kLibraryFilter = "Sparvane Emitter Library files (*.sel)|*.sel||";
const std::string kLibraryExtension = "sel";
const std::string kNewFolderName = "New Folder";
const std::string kEmitterNamePrompt = "New Library Emitter Name";
const std::string kFolderNamePrompt = "New Library Folder Name";

// Holds the library preview for the lifetime of the object: focus changes meanwhile do not
// resume it.
class CPreviewHold
{
public:
    // The flag is set on construction and cleared to 0 on destruction, whatever it held before.
    explicit CPreviewHold(int& hold) : m_hold(hold) { m_hold = 1; }
    ~CPreviewHold() { m_hold = 0; }
    CPreviewHold(const CPreviewHold&) = delete;
    CPreviewHold& operator=(const CPreviewHold&) = delete;

private:
    int& m_hold;
};

bool IsTypeItem(const QTreeWidgetItem* item)
{
    // Type items are exactly the second level: they have a parent, and that parent is top level.
    // Top-level and deeper items are not.
    return item && item->parent() && !item->parent()->parent();
}

QTreeWidgetItem* TreeItem(void* item)
{
    // Model objects keep their tree item as void*; this casts it back.
    return static_cast<QTreeWidgetItem*>(item);
}
} // namespace

CEmitterTypeView::CEmitterTypeView(CGlintmoteApp& app, CLibraryPaneLinks links, QWidget* parent)
    : QWidget(parent), m_app(app), m_links(std::move(links)), m_tree(new CLibraryTreeCtrl(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    m_tree->SetCanDrag([this](QTreeWidgetItem* item) { return CanDrag(item); });
    m_tree->SetDrop([this](QTreeWidgetItem* source, QTreeWidgetItem* target) { OnDrop(source, target); });
    // A click chooses what it selects even in a window that is not active yet, whose activation,
    // and with it the pane's first focus, comes after the click.
    m_tree->SetPressed([this] { m_filling = 0; });
    // A double-click opens the library editor unless playback is running.
    m_tree->SetDoubleClick([this] {
        if (!m_app.m_playing)
            OnProperties();
    });
    // Names are edited in place only where a command asks for it.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
    connect(m_tree, &QTreeWidget::itemChanged, this, &CEmitterTypeView::OnItemChanged);
    // Focus changes anywhere in the application reach this pane; the destructor removes the
    // connection.
    connect(qApp, &QApplication::focusChanged, this, &CEmitterTypeView::OnFocusChanged);
    // Without a supplied prompt, names are asked in a dialog owned by this pane.
    if (!m_links.askName)
        m_links.askName = [this](const std::string& prompt, const std::string& name) {
            return AskNameInDialog(this, prompt, name);
        };
}

CEmitterTypeView::~CEmitterTypeView()
{
    disconnect(qApp, &QApplication::focusChanged, this, &CEmitterTypeView::OnFocusChanged);
}

void CEmitterTypeView::FillTree()
{
    // The caller's m_filling is saved and restored, so a caller that already set it keeps its own
    // value.
    const int wasFilling = m_filling;
    m_filling = 1;
    m_tree->clear();
    m_firstFolderItem = nullptr;
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon typeIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem* selected = nullptr;
    const auto& folders = m_app.m_emitterFolders;
    for (int f = 0; f < static_cast<int>(folders.size()); ++f)
    {
        CEmitterGroup& folder = *folders[f];
        auto* folderItem = new QTreeWidgetItem(m_tree, {QString::fromStdString(folder.m_name)});
        folderItem->setIcon(0, folderIcon);
        // Item data is the index within the parent: the folder index for folders, the type index
        // for types.
        SetLibraryItemData(folderItem, f);
        folder.m_treeItem = folderItem;
        if (f == 0)
            m_firstFolderItem = folderItem;
        for (int t = 0; t < static_cast<int>(folder.m_emitterTypes.size()); ++t)
        {
            CEmitterType& type = *folder.m_emitterTypes[t];
            auto* typeItem = new QTreeWidgetItem(folderItem, {QString::fromStdString(type.m_name)});
            typeItem->setIcon(0, typeIcon);
            SetLibraryItemData(typeItem, t);
            type.m_treeItem = typeItem;
            if (type.m_expanded)
                typeItem->setExpanded(true);
            // A type matching both selection indices is chosen. Otherwise the selected folder's
            // item is, e.g. folder 1 with emitter 5 when folder 1 has only 3 types.
            if (f == m_app.m_selectedLibraryFolder && t == m_app.m_selectedLibraryEmitter)
                selected = typeItem;
        }
        if (!selected && f == m_app.m_selectedLibraryFolder)
            selected = folderItem;
        if (folder.m_expanded)
            folderItem->setExpanded(true);
    }
    // The flag is restored before setCurrentItem, so that selection reaches OnSelChanged unless
    // the caller had the flag set.
    m_filling = wasFilling;
    if (selected)
        m_tree->setCurrentItem(selected);
}

void CEmitterTypeView::OnSelChanged()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (m_filling || !item)
        return;
    if (IsTypeItem(item))
    {
        // A type item becomes the app's selection, the particle-type selection is reset to -1, and
        // the preview loads the emitter.
        m_app.m_selectedLibraryFolder = LibraryItemData(item->parent());
        m_app.m_selectedLibraryEmitter = LibraryItemData(item);
        m_app.m_selectedParticleType = -1;
        if (m_links.preview)
            m_links.preview->LoadLibraryEmitter();
        return;
    }
    // Items below type level are ignored.
    if (item->parent())
        return;
    const auto& folders = m_app.m_emitterFolders;
    const int folder = LibraryItemData(item);
    // A folder item passes the selection to its first type, and OnSelChanged runs again for that
    // type. An empty folder sends it to the first type of any folder. With no types anywhere, the
    // folder stays current and the app's selection is unchanged.
    if (folder >= 0 && folder < static_cast<int>(folders.size()) && !folders[folder]->m_emitterTypes.empty())
    {
        m_tree->setCurrentItem(TreeItem(folders[folder]->m_emitterTypes.front()->m_treeItem));
        return;
    }
    for (const auto& other : folders)
        if (!other->m_emitterTypes.empty())
        {
            m_tree->setCurrentItem(TreeItem(other->m_emitterTypes.front()->m_treeItem));
            return;
        }
}

void CEmitterTypeView::OnProperties()
{
    if (m_links.editLibrary)
        m_links.editLibrary();
}

void CEmitterTypeView::OnLoadLibrary()
{
    // A modified library is saved first; if that save fails, the load is abandoned.
    if (m_links.libraryModified && *m_links.libraryModified)
    {
        // Loading over edits that were not saved would lose them: the library stays as it is.
        if (!m_app.SaveEmitterLibrary())
            return;
        *m_links.libraryModified = 0;
    }

    // The preview is held while the file dialog has focus.
    CPreviewHold hold(m_holdPreview);
    const std::optional<std::string> chosen =
        CurrentUi().ChooseFileToOpen({"", kLibraryFilter, kLibraryExtension, m_app.m_libraryPath});
    if (!chosen)
        return;

    CWaitCursor wait;
    if (m_links.preview)
        m_links.preview->SuspendPreview();
    // A file that cannot be read leaves the library it would have replaced.
    if (LoadLibraryFile(m_app, *chosen))
    {
        // On success old textures are freed and the tree refilled without selection handling. Then
        // the first top-level item is selected with handling on, so OnSelChanged redirects to a
        // type.
        if (m_links.preview)
            m_links.preview->FreeLibraryTextures();
        m_filling = 1;
        FillTree();
        m_filling = 0;
        m_holdPreview = 0;
        if (m_tree->topLevelItemCount() > 0)
            m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    // The preview is resumed whether or not the file loaded.
    if (m_links.preview)
        m_links.preview->ResumePreview();
}

bool CEmitterTypeView::OnSaveLibraryAs()
{
    CPreviewHold hold(m_holdPreview);
    const std::optional<std::string> chosen =
        CurrentUi().ChooseFileToSave({"", kLibraryFilter, kLibraryExtension, m_app.m_libraryPath});
    if (!chosen)
        return false;
    CWaitCursor wait;
    // The flag is cleared only after a successful save.
    if (!SaveLibraryFileAs(m_app, *chosen))
        return false;
    if (m_links.libraryModified)
        *m_links.libraryModified = 0;
    return true;
}

void CEmitterTypeView::OnNewFolder()
{
    CPreviewHold hold(m_holdPreview);
    // Cancel still makes the folder, under the offered name.
    const std::string name = AskName(kEmitterNamePrompt, kNewFolderName).value_or(kNewFolderName);
    try
    {
        auto folder = std::make_unique<CEmitterGroup>();
        folder->m_name = name;
        // The new folder's index is the folder count before the push.
        const int index = static_cast<int>(m_app.m_emitterFolders.size());
        m_app.m_emitterFolders.push_back(std::move(folder));
        QTreeWidgetItem* item = nullptr;
        {
            // The new folder itself is selected, not the first type found from it.
            const QScopedValueRollback<int> filling(m_filling, 1);
            item = new QTreeWidgetItem(m_tree, {QString::fromStdString(name)});
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            // Editable so that editItem below works; the tree's NoEditTriggers still stops the
            // user from starting an edit.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            SetLibraryItemData(item, index);
            m_app.m_emitterFolders.back()->m_treeItem = item;
            if (index == 0)
                m_firstFolderItem = item;
            m_tree->setCurrentItem(item);
        }
        MarkLibraryModified();
        // The in-place edit is committed through itemChanged, which OnItemChanged turns into the
        // folder's name.
        m_tree->editItem(item);
    }
    catch (const std::bad_alloc&)
    {
        CurrentUi().ShowMessage("Out of Memory");
    }
}

void CEmitterTypeView::OnRename()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    const std::optional<CLibraryPosition> position = LocateLibraryItem(m_app.m_emitterFolders, item);
    // Only type items can be renamed here.
    if (!position || position->IsFolder())
        return;
    CEmitterType& type = *m_app.m_emitterFolders[position->folder]->m_emitterTypes[position->type];
    if (const std::optional<std::string> name = AskName(kEmitterNamePrompt, type.m_name))
    {
        type.m_name = *name;
        MarkLibraryModified();
    }
    // The item text is set from the model on OK and on Cancel alike.
    item->setText(0, QString::fromStdString(type.m_name));
}

void CEmitterTypeView::OnItemChanged(QTreeWidgetItem* item)
{
    // Changes made while filling or setting up items are ignored.
    if (m_filling)
        return;
    const std::optional<CLibraryPosition> position = LocateLibraryItem(m_app.m_emitterFolders, item);
    if (!position || !position->IsFolder())
        return;
    CEmitterGroup& folder = *m_app.m_emitterFolders[position->folder];
    const std::string name = item->text(0).toStdString();
    // An unchanged name does not mark the library. For example, OnRenameFolder's setText fires
    // itemChanged with the name already stored.
    if (name == folder.m_name)
        return;
    folder.m_name = name;
    MarkLibraryModified();
}

void CEmitterTypeView::OnRenameFolder()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    // From a type item, its folder is renamed.
    if (item && item->parent())
        item = item->parent();
    const std::optional<CLibraryPosition> position = LocateLibraryItem(m_app.m_emitterFolders, item);
    if (!position || !position->IsFolder())
        return;
    CEmitterGroup& folder = *m_app.m_emitterFolders[position->folder];
    if (const std::optional<std::string> name = AskName(kFolderNamePrompt, folder.m_name))
    {
        folder.m_name = *name;
        MarkLibraryModified();
    }
    item->setText(0, QString::fromStdString(folder.m_name));
}

std::unique_ptr<QMenu> CEmitterTypeView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // The click that closes the menu does not reach the tree.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    // A disabled first entry shows the library's name in quotes.
    QAction* name = menu->addAction(QString::fromStdString("\"" + m_app.m_libraryName + "\""));
    name->setEnabled(false);
    name->setStatusTip("The emitter library that the pane shows");
    const auto add = [&](const char* text, const char* prompt, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setStatusTip(prompt);
        return action;
    };
    add("&Properties", "Opens the chosen library emitter in Emitter Properties", &CEmitterTypeView::OnProperties);
    add("&Load Library", "Opens another emitter library in the pane", &CEmitterTypeView::OnLoadLibrary);
    add("Save Library &As...", "Saves the emitter library under a new name", &CEmitterTypeView::OnSaveLibraryAs);
    add("&New Folder", "Adds a folder to the emitter library", &CEmitterTypeView::OnNewFolder);
    QAction* rename = add("&Rename", "Renames the chosen library emitter", &CEmitterTypeView::OnRename);
    // Rename is usable only when a type item is current.
    rename->setEnabled(IsTypeItem(m_tree->currentItem()));
    add("Rename &Folder", "Renames the chosen folder", &CEmitterTypeView::OnRenameFolder);
    return menu;
}

void CEmitterTypeView::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu is shown during playback or while a drag is in progress.
    if (m_app.m_playing || m_tree->IsDragging())
        return;
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    menu->exec(event->globalPos());
}

void CEmitterTypeView::OnFocusChanged(QWidget* old, QWidget* now)
{
    const auto inPane = [this](QWidget* widget) { return widget && (widget == this || isAncestorOf(widget)); };
    // This reacts only when focus enters the pane from outside; moves inside the pane and focus
    // leaving it are ignored.
    if (!inPane(now) || inPane(old))
        return;
    m_filling = 0;
    if (!m_holdPreview && m_links.preview)
        m_links.preview->ResumePreview();
}

bool CEmitterTypeView::CanDrag(QTreeWidgetItem* item) const
{
    const std::optional<CLibraryPosition> position = LocateLibraryItem(m_app.m_emitterFolders, item);
    return position && CanDragLibraryItem(m_app.m_emitterFolders, *position);
}

void CEmitterTypeView::OnDrop(QTreeWidgetItem* source, QTreeWidgetItem* target)
{
    auto& folders = m_app.m_emitterFolders;
    // The dragged item itself says what moves: the selection may not have followed it.
    const std::optional<CLibraryPosition> from = LocateLibraryItem(folders, source);
    const std::optional<CLibraryPosition> onto = LocateLibraryItem(folders, target);
    if (!from || !onto)
        return;

    // Expansion is recorded by model object, since the move shifts indices and FillTree makes new
    // items.
    std::set<const void*> expanded;
    for (const auto& folder : folders)
    {
        if (TreeItem(folder->m_treeItem)->isExpanded())
            expanded.insert(folder.get());
        for (const auto& type : folder->m_emitterTypes)
            if (TreeItem(type->m_treeItem)->isExpanded())
                expanded.insert(type.get());
    }
    // The selection is remembered by object for the same reason; out-of-range indices leave it
    // null.
    const CEmitterGroup* selectedFolder = nullptr;
    const CEmitterType* selectedType = nullptr;
    const int sf = m_app.m_selectedLibraryFolder;
    const int se = m_app.m_selectedLibraryEmitter;
    if (sf >= 0 && sf < static_cast<int>(folders.size()))
    {
        selectedFolder = folders[sf].get();
        if (se >= 0 && se < static_cast<int>(folders[sf]->m_emitterTypes.size()))
            selectedType = folders[sf]->m_emitterTypes[se].get();
    }

    const std::optional<CLibraryPosition> moved = MoveLibraryItem(folders, *from, *onto);
    // No position back means the move was refused and nothing changes.
    if (!moved)
        return;

    // The selection follows the items it named; a moved type becomes the selection.
    if (!moved->IsFolder())
    {
        m_app.m_selectedLibraryFolder = moved->folder;
        m_app.m_selectedLibraryEmitter = moved->type;
    }
    else
    {
        // After a folder move, the remembered folder and type are searched by pointer to find
        // their new indices. With nothing remembered, no index changes.
        for (int f = 0; f < static_cast<int>(folders.size()); ++f)
        {
            if (folders[f].get() != selectedFolder)
                continue;
            m_app.m_selectedLibraryFolder = f;
            for (int t = 0; t < static_cast<int>(folders[f]->m_emitterTypes.size()); ++t)
                if (folders[f]->m_emitterTypes[t].get() == selectedType)
                    m_app.m_selectedLibraryEmitter = t;
        }
    }
    const int wasFilling = m_filling;
    // The flag covers FillTree and the re-expansion. FillTree's own setCurrentItem then runs
    // muted, because its saved value is 1.
    m_filling = 1;
    FillTree();
    for (const auto& folder : folders)
    {
        if (expanded.count(folder.get()))
            TreeItem(folder->m_treeItem)->setExpanded(true);
        for (const auto& type : folder->m_emitterTypes)
            if (expanded.count(type.get()))
                TreeItem(type->m_treeItem)->setExpanded(true);
    }
    m_filling = wasFilling;
    // The moved folder is selected with handling on, so OnSelChanged passes the selection to a
    // type as it does for any folder item.
    if (moved->IsFolder())
        m_tree->setCurrentItem(TreeItem(folders[moved->folder]->m_treeItem));
    MarkLibraryModified();
}

void CEmitterTypeView::MarkLibraryModified()
{
    if (m_links.libraryModified)
        *m_links.libraryModified = 1;
}

std::optional<std::string> CEmitterTypeView::AskName(const std::string& prompt, const std::string& name)
{
    // askName is always set, by the caller or by the constructor's default.
    return m_links.askName(prompt, name);
}
