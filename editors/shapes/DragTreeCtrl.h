#pragma once

// The shape page's tree: the library pane's drag of items with the mouse, labels edited up to
// 30 characters, and every key typed into an open label editor kept for the editor (no
// shortcut of the dialog or the main window takes Enter, Delete, Escape or a Control key).

#include "editors/library/LibraryTreeCtrl.h"

class CDragTreeCtrl : public CLibraryTreeCtrl
{
    Q_OBJECT

public:
    static constexpr int kMaxLabelLength = 30;

    explicit CDragTreeCtrl(QWidget* parent = nullptr);

signals:
    // A label edit ended with a text that is not empty; an emptied label keeps its old text.
    void labelEdited(QTreeWidgetItem* item, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CShapeLabelDelegate;
};
