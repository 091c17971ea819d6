#pragma once

// The main window's library pane: the library's emitter folders and, under each, its emitter
// types. Selecting a type makes it the library's current emitter, which the library preview
// plays. Its context menu loads another library, saves it under a new name, adds a folder,
// renames a type or a folder and opens the library editor; its tree reorders folders and types
// by drag and drop.

#include <QWidget>

#include <memory>

#include "editors/library/LibraryPaneLinks.h"

class CGlintmoteApp;
class CLibraryTreeCtrl;
class QMenu;
class QTreeWidgetItem;

class CEmitterTypeView : public QWidget
{
    Q_OBJECT

public:
    CEmitterTypeView(CGlintmoteApp& app, CLibraryPaneLinks links, QWidget* parent = nullptr);
    // Leaves the application's focus notifications, which still arrive while the window goes.
    ~CEmitterTypeView() override;

    // The library editor, opened by Properties and by a double click while the project is stopped.
    void SetLibraryEditor(std::function<void()> editLibrary) { m_links.editLibrary = std::move(editLibrary); }

    // Builds the tree again from the library and selects the library's current emitter.
    void FillTree();

    void OnSelChanged();
    void OnProperties();
    void OnLoadLibrary();
    // True when the library was saved under the chosen name.
    bool OnSaveLibraryAs();
    void OnNewFolder();
    void OnRename();
    void OnRenameFolder();
    // The context menu: the library name as its greyed title, then the pane's commands.
    std::unique_ptr<QMenu> CreateContextMenu();

    CLibraryTreeCtrl& Tree() { return *m_tree; }

    // Selection changes of the tree are ignored while set; the pane's first focus, or a press on
    // its tree, clears it.
    int m_filling = 1;
    // While set, gaining the focus does not resume the library preview.
    int m_holdPreview = 0;
    QTreeWidgetItem* m_firstFolderItem = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    // A folder's label edited in place names the folder.
    void OnItemChanged(QTreeWidgetItem* item);
    void OnDrop(QTreeWidgetItem* source, QTreeWidgetItem* target);
    bool CanDrag(QTreeWidgetItem* item) const;
    void MarkLibraryModified();
    std::optional<std::string> AskName(const std::string& prompt, const std::string& name);

    CGlintmoteApp& m_app;
    CLibraryPaneLinks m_links;
    CLibraryTreeCtrl* m_tree;
};
