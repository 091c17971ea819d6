#pragma once

// The shape usage dialog: lists, folder by folder, the library emitters that have a particle
// type drawn with a given shape, and how many they are. Set m_shapeToFind before exec().

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class CEmitterGroup;
class CMultiTexture;

class CShapeUsageDlg : public QDialog
{
    Q_OBJECT

public:
    // `emitterFolders` is the library's (not owned); it is read when the dialog opens.
    explicit CShapeUsageDlg(const std::vector<std::unique_ptr<CEmitterGroup>>& emitterFolders,
                            QWidget* parent = nullptr);

    const CMultiTexture* m_shapeToFind = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fills the tree and the count from the library.
    void ListUsers();

    const std::vector<std::unique_ptr<CEmitterGroup>>& m_emitterFolders;
    QTreeWidget* m_tree = nullptr;      // object name "usageTree"
    QLabel* m_totalText = nullptr;      // object name "totalText"
};
