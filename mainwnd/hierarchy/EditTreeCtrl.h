#pragma once

// The tree control of the project tree and of the Emitter Properties dialog: a tree whose
// owner learns whether a selection came from the mouse, whose right button selects the item
// under it, whose highlight stays on the current item when the owner chooses another one,
// whose labels are shown whole (scrolling sideways where the pane is narrower), whose label
// edits are handed to the owner to accept or refuse, and which leaves the copy keys to its
// window instead of copying a label to the system clipboard.

#include <QTreeWidget>

class CEditTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CEditTreeCtrl(QWidget* parent = nullptr);

    // Set by every left-button press and by a right-button press on an item; the owner reads
    // and clears it.
    int m_mouseSelect = 0;

signals:
    // A label edit ended with `text`; the owner stores it with SetLabel or leaves the old one.
    void labelEdited(QTreeWidgetItem* item, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CLabelEditDelegate;
    void WatchEditor(QWidget* editor);
    // The owner may choose another item while the tree takes a press or a key (a layer row
    // stands for its selected object); the tree then highlights the row it was given, not the
    // current item, until the highlight is moved to the current item again.
    void HighlightCurrentItem();
};
