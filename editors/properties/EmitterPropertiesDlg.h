#pragma once

// The Emitter Properties dialog: edits one stage emitter (stage mode) or the whole emitter
// library through a working copy of the selected library emitter (library mode), with a tree
// of everything that can be edited, the property pages with their embedded graphs, a live
// preview and the structural commands on folders, emitters and particle types.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "editors/properties/TextureFigures.h"

class CEPPage1;
class CEPPage2;
class CETPage1;
class CETPage2;
class CETPage5;
class CEditTreeCtrl;
class CEmParticleType;
class CEmitter;
class CEmitterPreviewWnd;
class CEmitterType;
class CGlintmoteApp;
class CLayer;
class CPreviewControls;
class CPreviewRedrawTimer;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeWidgetItem;

// What the dialog's caller provides.
struct CEmitterDialogHooks
{
    // The preview's motion blur at the start: the stage's (stage mode) or the library
    // preview's (library mode).
    int motionBlur = 0;
    // The stage's motion-blur frames, read at each blurred preview paint.
    std::function<int()> motionBlurFrames;
    // The stage's layers and texture settings for the background figure; none gives 0.
    const std::vector<std::unique_ptr<CLayer>>* stageLayers = nullptr;
    CTextureMemoryOptions backgroundOptions;
    // After Add to Library: the library pane refills its tree and the library is marked
    // modified.
    std::function<void()> libraryChanged;
};

class CEmitterPropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    // Stage mode edits `stageEmitter` in place; library mode (stageEmitter null) edits a
    // working copy of the application's selected library emitter.
    CEmitterPropertiesDlg(CGlintmoteApp& app, CEmitter* stageEmitter, CEmitterDialogHooks hooks = {},
                          QWidget* parent = nullptr);
    ~CEmitterPropertiesDlg() override;

    // --- Selection ---
    void OnTreeSelChanged();
    void SelectLibraryEmitter(QTreeWidgetItem* folderItem, QTreeWidgetItem* emitterItem = nullptr);
    void SelectEmitterProperty(int id);
    void SelectParticleTypeProperty(int id, int particleType);
    void ShowParticleType(int particleType);
    // Rebuilds the shape items (ids 15 and 16) under the emitter's item.
    void UpdateShapeItems(CEmitter& emitter);
    void UpdateControlStates();
    // Brings a page of the sheet forward for the dialog's own reasons: the rules for a page the
    // user brings forward do not run.
    void ActivatePage(QWidget* page);
    // A page of the sheet came forward.
    void OnSheetPageChanged(int index);
    void LoadSelectedLibraryEmitter();
    // Library mode with an emitter selected: the working copy goes back into the library
    // emitter it was loaded from.
    void WriteBack();

    // --- Structural commands ---
    void OnNewFolder();
    void OnDeleteFolder();
    void OnNewEmitter();
    void OnDeleteEmitter();
    void OnNewParticleType();
    void OnDeleteParticleType();
    void OnMoveUp();
    void OnMoveDown();
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    void OnLabelEdited(QTreeWidgetItem* item, const QString& text);
    void OnAddToLibrary();

    // --- Preview and figures ---
    void OnFrameRateChanged(int value);
    void OnPreviewEnabled(bool checked);
    void OnTimer();
    void UpdateTextureFigures();
    // N and F: the graph that shows the selected property asks for a value or a frame.
    void OnEnterValue();
    void OnEnterFrame();
    // A label of the tree or of the shape page's tree is being typed: N and F are text then.
    bool LabelEditorOpen() const;

    void accept() override;
    void done(int result) override;

    // Widgets, for the pages and tests.
    CEditTreeCtrl* m_tree = nullptr;
    QTabWidget* m_sheet = nullptr;
    QTabWidget* m_particleSheet = nullptr;
    CEPPage1* m_page1 = nullptr;
    CETPage1* m_behaviorPage = nullptr;
    CEPPage2* m_particlesPage = nullptr;
    CETPage2* m_shapePage = nullptr;
    CETPage5* m_colorsPage = nullptr;
    QLabel* m_fpsText = nullptr;
    QSpinBox* m_fpsSpin = nullptr;
    QLabel* m_totalKB = nullptr;
    QLabel* m_shapesKB = nullptr;
    QLabel* m_bgKB = nullptr;
    // Holds the preview's place where no OpenGL context can be made (then m_preview is null).
    QFrame* m_previewFrame = nullptr;
    QCheckBox* m_btnPreviewEnabled = nullptr;
    QPushButton* m_btnNewFolder = nullptr;
    QPushButton* m_btnDeleteFolder = nullptr;
    QPushButton* m_btnNewEmitter = nullptr;
    QPushButton* m_btnDeleteEmitter = nullptr;
    QPushButton* m_btnNewParticleType = nullptr;
    QPushButton* m_btnDeleteParticleType = nullptr;
    QPushButton* m_btnAddToLibrary = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

    // Set from construction until the dialog is first shown: tree notifications and the frame
    // rate are ignored.
    int m_initialising = 1;
    int m_previewRedraw = 1;
    int m_stageMode = 0;
    int m_cancelDisabled = 0;
    int m_deletingEmitter = 0;
    int m_suppressSelChange = 0;
    int m_folderCount = 0;
    int m_selParticleType = -1;
    // Set while ActivatePage brings a page forward.
    int m_pageActivatedByDialog = 0;
    std::uint32_t m_lastTimerTick = 0;
    // Stage mode: the stage emitter; library mode: the working copy, owned by the dialog.
    CEmitter* m_emitter = nullptr;
    // Made with the dialog when OpenGL is available; it plays from the dialog's first showing.
    CEmitterPreviewWnd* m_preview = nullptr;
    std::unique_ptr<CPreviewControls> m_previewControls;
    std::unique_ptr<CPreviewRedrawTimer> m_redrawTimer;

protected:
    void showEvent(QShowEvent* event) override;
    // N and F typed into the dialog's window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void LinkShapePage();
    void FillTree();
    void StartPreview();
    void StopPreview();
    // The Move Up / Move Down menu of a selected particle type.
    void ShowTreeMenu(const QPoint& pos);
    // The preview's menu (Edges, Motion Blur, Zoom, Repeat, Colour).
    void ShowPreviewMenu(const QPoint& pos);
    bool LibraryEmitterSelected() const;
    void PreviewTakesEmitter();
    // Rebuilds the textures with the preview's context current (none yet: the preview builds
    // them when it makes its context).
    void RebuildTextures(bool library, bool project);
    QTreeWidgetItem* SelectedEmitterItem() const;
    QTreeWidgetItem* SelectedParticleTypeItem() const;
    QTreeWidgetItem* FirstParticleTypeItem(QTreeWidgetItem* emitterItem) const;

    // Before an emitter type (particleType null) or one of its particle types is deleted: the
    // working copy, the pages, the preview and the graph let go of it.
    void DetachFrom(const CEmitterType& type, const CEmParticleType* particleType = nullptr);
    // Move Up (+1) or Move Down (-1) of the selected particle type; the selection goes with it.
    void MoveParticleType(int step);

    CGlintmoteApp& m_app;
    CEmitterDialogHooks m_hooks;
    std::unique_ptr<CEmitter> m_workingCopy;
    QTimer* m_rateTimer = nullptr;
    bool m_shown = false;
    float m_savedX = 0.0f;
    float m_savedY = 0.0f;
    float m_savedPrevX = 0.0f;
    float m_savedPrevY = 0.0f;
};
