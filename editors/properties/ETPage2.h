#pragma once

// The "Change Shape" page of the Emitter Properties dialog: the library's shapes in a tree of
// shape folders, the shape of the selected particle type (Make Active), a shape's frames, new
// and deleted folders and shapes, shapes imported from pictures, sequences and movies, where a
// shape is used and its frames written out as pictures.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/shapes/ShapeImport.h"

class CDragTreeCtrl;
class CEmParticleType;
class CEmitter;
class CEmitterPreviewWnd;
class CGlintmoteApp;
class CMultiTexture;
class CShapePreviewStatic;
class CTexture;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

// What the page takes from the dialog.
struct CShapePageLinks
{
    int stageMode = 0;
    // The dialog's preview, paused while the page's commands run; null before it exists.
    std::function<CEmitterPreviewWnd*()> preview;
    // Makes a context of the share group current for texture builds (false: none to make
    // current yet; the preview builds the textures when it makes its own) and releases it.
    std::function<bool()> makeContextCurrent;
    std::function<void()> doneContext;
    // The particle type's shape changed: the Particles page shows it and the dialog's texture
    // figures follow.
    std::function<void()> particleTypeShapeChanged;
    // The frame the Particles page shows.
    std::function<const CTexture*()> particlesPageFrame;
    std::function<void()> libraryModified;
    // The pictures or movie to import; with `several` more than one may be chosen. Empty on
    // Cancel. The page's own file dialog when not set.
    std::function<std::vector<std::string>(bool several)> chooseImportFiles;
    // ImportShapeFrames when not set.
    std::function<std::optional<std::vector<std::unique_ptr<CTexture>>>(QWidget*, const CShapeImportRequest&)>
        importFrames;
};

class CETPage2 : public QWidget
{
    Q_OBJECT

public:
    explicit CETPage2(CGlintmoteApp& app, QWidget* parent = nullptr);
    ~CETPage2() override;

    void SetLinks(CShapePageLinks links);

    // --- Operations of the dialog and the other pages ---
    void FillShapeTree();
    void UpdateShapeControls();
    // Selects the library shape's item; false when the shape is not in the library.
    bool SelectShapeInTree(const CMultiTexture* shape);
    // The dialog shows particle type `type` (null: none): the tree's selection is reset and,
    // in library editing, the type's shape selected.
    void ShowParticleType(CEmParticleType* type);
    // The tree loses its selection; the page shows the particle type's shape.
    void ResetTreeSelection();
    // The library's shapes changed elsewhere: the tree is refilled with its first item selected.
    void RefillAfterLibraryChange();

    // --- Commands ---
    void OnTreeSelChanged();
    void OnTreeLabelEdited(QTreeWidgetItem* item, const QString& text);
    void OnNewFolder();
    void OnDeleteFolder();
    void OnAddShape();
    void OnNewShape();
    void OnDeleteShape();
    void OnMakeActive();
    void OnPrevFrame();
    void OnNextFrame();
    void OnExportShape();
    void OnWhereUsed();
    // A drop in the tree: moves the dragged shape or folder in the library.
    void OnTreeDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

    // The shape the page steps through and exports: the selected library shape, or the
    // particle type's when no shape is selected.
    CMultiTexture* ShownShape() const;
    CMultiTexture* SelectedLibraryShape() const;

    CDragTreeCtrl* m_tree = nullptr;
    CShapePreviewStatic* m_shapePreview = nullptr;
    QPushButton* m_btnWhereUsed = nullptr;
    QPushButton* m_btnExport = nullptr;
    QLabel* m_totalSizeText = nullptr;
    QLabel* m_notUsedText = nullptr;
    QPushButton* m_btnMakeActive = nullptr;
    QLabel* m_frameOfText = nullptr;
    QLabel* m_sizeText = nullptr;
    QPushButton* m_btnPrevFrame = nullptr;
    QPushButton* m_btnNextFrame = nullptr;
    QLabel* m_libraryText = nullptr;
    QPushButton* m_btnNewShape = nullptr;
    QPushButton* m_btnDeleteFolder = nullptr;
    QPushButton* m_btnAddShape = nullptr;
    QPushButton* m_btnNewFolder = nullptr;
    QPushButton* m_btnDeleteShape = nullptr;

    const CTexture* m_shownTexture = nullptr;
    CEmitter* m_emitter = nullptr;
    CEmParticleType* m_particleType = nullptr;
    int m_particleTypeSelected = 0;
    int m_dontAddToLibrary = 0;
    int m_frameNavigation = 0;
    int m_suppressSelChange = 0;
    int m_frameIndex = 0;
    int m_frameCount = 1;
    std::int64_t m_shownKB = 0;

private:
    void BuildWidgets();
    void Import();
    // Imports one shape from the request's files; null when cancelled or failed.
    std::unique_ptr<CMultiTexture> ImportShape(const CShapeImportRequest& request, const std::string& name);
    void FinishNewShape(std::unique_ptr<CMultiTexture> shape);
    void ShowFrame(const CTexture* frame);
    void ShowTreeMenu(const QPoint& pos);
    // Selects the item of a shape (or of the folder when shape is -1) and returns it.
    QTreeWidgetItem* SelectPlace(int folder, int shape);
    void ReselectParticleTypeShape();
    // Texture builds run with a context of the share group current, none without one.
    bool MakeContextCurrent();
    void DoneContext();
    // Rebuilds the textures, or reports to the user that they could not be rebuilt.
    void RebuildTextures(bool library, bool project);
    void MarkLibraryModified();
    void WriteTotalSize();
    CEmitterPreviewWnd* Preview() const;

    CGlintmoteApp& m_app;
    CShapePageLinks m_links;
};
