/*
 * The dialog edits one emitter: the stage's own one, or a working copy of the selected library
 * emitter that it owns. The constructor builds the widgets first, then points every page at that
 * single emitter, so edits from any page land in one object that the preview also draws. The first
 * showing fixes the dialog's size and starts the preview. The preview moves the emitter to its own
 * centre, and StopPreview puts it back; StopPreview runs from done() and again from the
 * destructor. The application object is shared state: the frame rate, the graph's selected
 * property and the library textures live there.
 */
#include "editors/properties/EmitterPropertiesDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/OpenGLAvailability.h"
#include "editors/previews/PreviewControls.h"
#include "editors/previews/PreviewRedrawTimer.h"
#include "editors/properties/DialogTreeItems.h"
#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/properties/ETPage5.h"
#include "editors/properties/PreviewPause.h"
#include "editors/properties/RetainedLayout.h"
#include "editors/properties/SmallButtons.h"
#include "editors/properties/EmitterDialogTree.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

// The preview area is fixed at this square size; StartPreview puts the emitter at its centre,
// (100, 100) here.
constexpr int kPreviewSize = 200;
// OnTimer divides the frames drawn by the milliseconds elapsed, about this interval, to give the
// rate.
constexpr int kRateTimerMs = 1000;
// The longest texts of the rate and texture figures, which their labels are made wide enough for.
constexpr char kWidestRate[] = "120.0 fps";
constexpr char kWidestFigure[] = "000000 KB";

} // namespace

CEmitterPropertiesDlg::CEmitterPropertiesDlg(CGlintmoteApp& app, CEmitter* stageEmitter, CEmitterDialogHooks hooks,
                                             QWidget* parent)
    : QDialog(parent), m_app(app), m_hooks(std::move(hooks))
{
    // Stage mode is chosen only by whether a stage emitter was passed; null means library mode.
    m_stageMode = stageEmitter ? 1 : 0;
    setWindowTitle(tr("Emitter Properties"));
    // The pages exist only after BuildWidgets, so it must run before they are handed the emitter
    // below.
    BuildWidgets();

    if (m_stageMode)
        m_emitter = stageEmitter;
    else
    {
        // The working copy lives as long as the dialog; LoadSelectedLibraryEmitter fills it from
        // the library.
        m_workingCopy = std::make_unique<CEmitter>();
        m_emitter = m_workingCopy.get();
        LoadSelectedLibraryEmitter();
    }
    // All five pages share one emitter pointer, so a change on one page is seen by the others and
    // by the preview.
    m_page1->m_emitter = m_emitter;
    m_behaviorPage->m_emitter = m_emitter;
    m_colorsPage->m_emitter = m_emitter;
    m_particlesPage->m_emitter = m_emitter;
    m_shapePage->m_emitter = m_emitter;
    LinkShapePage();
    m_page1->LoadControls();

    FillTree();
    UpdateControlStates();
    UpdateTextureFigures();
    // m_initialising is still set, so OnFrameRateChanged ignores this setValue and the
    // application's rate is not rewritten. An application rate of 0 shows as 1, and 200 shows as
    // 120.
    m_fpsSpin->setValue(std::clamp(m_app.m_frameRate, 1, 120));
    KeepSpaceOfHiddenWidgets(*layout());
    // The buttons of the other mode never show in this one: they leave no gap.
    const std::initializer_list<QWidget*> stageOnly = {m_btnAddToLibrary};
    const std::initializer_list<QWidget*> libraryOnly = {m_btnNewFolder, m_btnDeleteFolder, m_btnNewEmitter,
                                                         m_btnDeleteEmitter};
    // In stage mode the library-only buttons give up their kept space; in library mode, Add to
    // Library gives up its space.
    for (QWidget* button : m_stageMode ? libraryOnly : stageOnly)
    {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        button->setSizePolicy(policy);
    }
}

CEmitterPropertiesDlg::~CEmitterPropertiesDlg()
{
    StopPreview();
}

void CEmitterPropertiesDlg::BuildWidgets()
{
    m_tree = new CEditTreeCtrl(this);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal's items are dropped; OnTreeSelChanged reads the selection itself.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
    connect(m_tree, &CEditTreeCtrl::labelEdited, this, &CEmitterPropertiesDlg::OnLabelEdited);
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // In library mode, only top-level items are folders, and their item data indexes the
        // application's folders. A null folder is skipped, and the expanded state is stored on the
        // folder itself.
        if (!m_stageMode && !item->parent())
            if (CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(item)))
                folder->m_expanded = 1;
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_stageMode && !item->parent())
            if (CEmitterGroup* folder = ElementAt(m_app.m_emitterFolders, ItemData(item)))
                folder->m_expanded = 0;
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CEmitterPropertiesDlg::ShowTreeMenu);

    m_btnNewFolder = NewSmallButton(SmallButtonPicture::NewFolder, tr("New Folder"), this);
    m_btnDeleteFolder = NewSmallButton(SmallButtonPicture::DeleteFolder, tr("Delete Folder"), this);
    m_btnNewEmitter = NewSmallButton(SmallButtonPicture::NewEmitter, tr("New Emitter"), this);
    m_btnDeleteEmitter = NewSmallButton(SmallButtonPicture::DeleteEmitter, tr("Delete Emitter"), this);
    m_btnNewParticleType = NewSmallButton(SmallButtonPicture::NewParticleType, tr("New Particle Type"), this);
    m_btnDeleteParticleType =
        NewSmallButton(SmallButtonPicture::DeleteParticleType, tr("Delete Particle Type"), this);
    connect(m_btnNewFolder, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnNewFolder);
    connect(m_btnDeleteFolder, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnDeleteFolder);
    connect(m_btnNewEmitter, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnNewEmitter);
    connect(m_btnDeleteEmitter, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnDeleteEmitter);
    connect(m_btnNewParticleType, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnNewParticleType);
    connect(m_btnDeleteParticleType, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnDeleteParticleType);
    auto* treeButtons = new QHBoxLayout;
    for (QPushButton* button : {m_btnNewFolder, m_btnDeleteFolder, m_btnNewEmitter, m_btnDeleteEmitter,
                                m_btnNewParticleType, m_btnDeleteParticleType})
        treeButtons->addWidget(button);
    // The stretch keeps the small buttons packed to the left.
    treeButtons->addStretch(1);

    // The OpenGL child exists before the dialog's window does: added at the first showing it
    // would make Qt re-create the shown window.
    QWidget* previewArea = nullptr;
    if (OpenGLContextAvailable())
    {
        m_preview = new CEmitterPreviewWnd(m_app, m_hooks.motionBlurFrames, this);
        m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_preview, &QWidget::customContextMenuRequested, this, &CEmitterPropertiesDlg::ShowPreviewMenu);
        previewArea = m_preview;
    }
    else
    {
        // Without OpenGL, a boxed frame holds the same square place, and m_preview stays null.
        m_previewFrame = new QFrame(this);
        m_previewFrame->setFrameShape(QFrame::Box);
        previewArea = m_previewFrame;
    }
    previewArea->setFixedSize(kPreviewSize, kPreviewSize);
    m_fpsText = new QLabel(QStringLiteral("  0  fps"), this);
    // Widths are fitted to the widest texts, so the labels keep their size as the figures change.
    m_fpsText->setMinimumWidth(m_fpsText->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestRate)));
    m_btnPreviewEnabled = new QCheckBox(tr("Enabled"), this);
    m_btnPreviewEnabled->setChecked(true);
    connect(m_btnPreviewEnabled, &QCheckBox::toggled, this, &CEmitterPropertiesDlg::OnPreviewEnabled);
    // The spin box allows only 1 to 120, the same range OnFrameRateChanged clamps to.
    m_fpsSpin = new CLimitedSpinBox(1, 120, this);
    connect(m_fpsSpin, &QSpinBox::valueChanged, this, &CEmitterPropertiesDlg::OnFrameRateChanged);
    m_totalKB = new QLabel(this);
    m_shapesKB = new QLabel(this);
    m_bgKB = new QLabel(this);
    for (QLabel* figure : {m_totalKB, m_shapesKB, m_bgKB})
        figure->setMinimumWidth(figure->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestFigure)));
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(tr("Total:"), this), 0, 0);
    figures->addWidget(m_totalKB, 0, 1);
    figures->addWidget(new QLabel(tr("Shapes:"), this), 1, 0);
    figures->addWidget(m_shapesKB, 1, 1);
    figures->addWidget(new QLabel(tr("Bg Image:"), this), 2, 0);
    figures->addWidget(m_bgKB, 2, 1);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(m_fpsText);
    rateRow->addWidget(m_btnPreviewEnabled);
    rateRow->addWidget(new QLabel(tr("Frame rate:"), this));
    rateRow->addWidget(m_fpsSpin);

    m_page1 = new CEPPage1(m_app, this);
    m_behaviorPage = new CETPage1(m_app, this);
    m_shapePage = new CETPage2(m_app, this);
    m_colorsPage = new CETPage5(m_app, this);
    m_particlesPage = new CEPPage2(m_app, this);
    // The three particle-type pages are tabs nested inside the Particles page's own sheet, not in
    // the top-level sheet.
    m_particleSheet = m_particlesPage->Sheet();
    m_particleSheet->addTab(m_behaviorPage, tr("Behavior"));
    m_particleSheet->addTab(m_shapePage, tr("Change Shape"));
    m_particleSheet->addTab(m_colorsPage, tr("Colors"));
    m_sheet = new QTabWidget(this);
    m_sheet->addTab(m_page1, tr("Properties"));
    m_sheet->addTab(m_particlesPage, tr("Particles"));
    connect(m_sheet, &QTabWidget::currentChanged, this, &CEmitterPropertiesDlg::OnSheetPageChanged);
    // A change of shape on the Properties page rebuilds the shape items under the emitter in the
    // tree.
    connect(m_page1, &CEPPage1::ShapeChanged, this, [this] { UpdateShapeItems(*m_emitter); });

    m_btnAddToLibrary = new QPushButton(tr("Add to Library"), this);
    m_btnOk = new QPushButton(tr("OK"), this);
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    connect(m_btnAddToLibrary, &QPushButton::clicked, this, &CEmitterPropertiesDlg::OnAddToLibrary);
    // OK goes through the accept override, which writes the emitter back before closing.
    connect(m_btnOk, &QPushButton::clicked, this, &CEmitterPropertiesDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CEmitterPropertiesDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(previewArea, 0, Qt::AlignHCenter);
    left->addLayout(rateRow);
    left->addLayout(figures);
    left->addWidget(m_tree, 1);
    left->addLayout(treeButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_btnAddToLibrary);
    bottom->addStretch(1);
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnCancel);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_sheet, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);

    // The rate timer is only created here; StartPreview starts it, and only when a preview exists.
    m_rateTimer = new QTimer(this);
    connect(m_rateTimer, &QTimer::timeout, this, &CEmitterPropertiesDlg::OnTimer);
}

// The shape page gets callbacks into the dialog rather than the dialog itself. Each callback
// captures this, so it is valid only while the dialog lives.
void CEmitterPropertiesDlg::LinkShapePage()
{
    CShapePageLinks links;
    links.stageMode = m_stageMode;
    links.preview = [this] { return m_preview; };
    // With no preview this returns false, so callers can skip their OpenGL work.
    links.makeContextCurrent = [this] { return m_preview && m_preview->MakeCurrent(); };
    links.doneContext = [this] {
        if (m_preview)
            m_preview->DoneCurrent();
    };
    // A particle type's new shape changes the particles page, the control states and the texture
    // figures, so all three are refreshed.
    links.particleTypeShapeChanged = [this] {
        m_particlesPage->ShowParticleType();
        UpdateControlStates();
        UpdateTextureFigures();
    };
    links.particlesPageFrame = [this] { return m_particlesPage->m_previewTexture; };
    links.libraryModified = [this] {
        if (m_hooks.libraryChanged)
            m_hooks.libraryChanged();
    };
    m_shapePage->SetLinks(std::move(links));
}

void CEmitterPropertiesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size fixing and preview start happen once; later showings only pass through to QDialog.
    if (m_shown)
        return;
    m_shown = true;
    // Showing laid the dialog out with every control's space kept: that size holds whatever
    // the pages show later.
    setFixedSize(size());
    m_btnCancel->setEnabled(!m_cancelDisabled);
    // The filter sits on the native window, so it sees key presses before the focused widget does.
    windowHandle()->installEventFilter(this);
    StartPreview();
}

bool CEmitterPropertiesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // N and F are the graph's keys wherever the focus is in the dialog (the tree would take them
    // for its keyboard search, a spin box as text), except while a tree label is edited.
    if (watched == windowHandle() && event->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the keypad modifier is ignored, so Ctrl+N or Shift+F still reaches the focused
        // widget.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_N || key->key() == Qt::Key_F) && !LabelEditorOpen())
        {
            if (key->key() == Qt::Key_N)
                OnEnterValue();
            else
                OnEnterFrame();
            // Returning true consumes the key, so neither the tree's search nor a spin box
            // receives it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CEmitterPropertiesDlg::StartPreview()
{
    // From here on, tree notifications and frame-rate changes take effect.
    m_initialising = 0;
    if (!m_stageMode)
        setWindowTitle(windowTitle() + QStringLiteral(" in Library: \"") +
                       QString::fromStdString(m_app.m_libraryName) + QStringLiteral("\""));

    // Without a preview the function stops here: no timers run, and StopPreview then only clears
    // the graph state.
    if (!m_preview)
        return;
    m_preview->m_paused = 0;
    m_preview->m_ready = 1;
    m_preview->m_libraryTextures = m_app.m_editingLibraryEmitter;

    m_emitter->ResetParticles();
    // The emitter's own place is saved here and restored by StopPreview. Current and previous
    // positions are both set to the preview's centre: 200 / 2 gives (100, 100).
    m_savedX = m_emitter->m_x;
    m_savedY = m_emitter->m_y;
    m_savedPrevX = m_emitter->m_prevX;
    m_savedPrevY = m_emitter->m_prevY;
    const int halfWidth = m_preview->width() / 2;
    const int halfHeight = m_preview->height() / 2;
    m_emitter->m_x = m_emitter->m_prevX = static_cast<float>(halfWidth);
    m_emitter->m_y = m_emitter->m_prevY = static_cast<float>(halfHeight);
    m_preview->m_emitter = m_emitter;
    m_preview->m_motionBlur = m_hooks.motionBlur;

    // The redraw timer polls m_previewRedraw, so unchecking Enabled stops redraws without stopping
    // the timer.
    m_redrawTimer = std::make_unique<CPreviewRedrawTimer>(m_app, *m_preview, [this] { return m_previewRedraw != 0; });
    m_redrawTimer->Start();
    m_preview->m_frame = CEmitterPreviewWnd::StartFrameOf(m_emitter);

    m_previewControls = std::make_unique<CPreviewControls>(m_app, *m_preview);
    m_previewControls->SetEdges(false);
    // The preview starts at zoom 1: its scene is the window.
    m_previewControls->MakeBorderLayer(m_preview->width(), m_preview->height());

    // This is the baseline for the first rate measurement.
    m_lastTimerTick = CurrentClock().Milliseconds();
    m_rateTimer->start(kRateTimerMs);
}

// StopPreview may run twice, from done() and then from the destructor. The graph state is cleared
// each time, and the reset m_redrawTimer makes the second run return early.
void CEmitterPropertiesDlg::StopPreview()
{
    // In library mode the graph may point into the working copy, which dies with the dialog.
    m_app.m_graphKeys = {};
    m_app.m_graphPropertyId = -1;
    if (!m_redrawTimer)
        return;
    m_rateTimer->stop();
    m_redrawTimer->Stop();
    // The saved place is restored before the particles are reset, and the reset clears particles
    // that sat about the preview's centre.
    m_emitter->m_x = m_savedX;
    m_emitter->m_y = m_savedY;
    m_emitter->m_prevX = m_savedPrevX;
    m_emitter->m_prevY = m_savedPrevY;
    // The preview's particles lie about the preview's centre, not about the emitter's place.
    m_emitter->ResetParticles();
    // The textures live in the share group: the project's set the preview rebuilt is the
    // stage's too and stays; the library's set goes, and the library pane rebuilds it when it
    // resumes.
    if (m_preview->m_libraryTextures && m_preview->MakeCurrent())
    {
        m_app.FreeLibraryTextures();
        m_app.m_previewOwnsTextures = 0;
        m_preview->DoneCurrent();
    }
    // Detaching the emitter and pausing keep the preview from drawing an emitter that may die with
    // the dialog.
    m_preview->m_emitter = nullptr;
    m_preview->m_paused = 1;
    m_redrawTimer.reset();
}

// done() covers OK, Cancel and Escape alike; the particles page is told before the preview stops.
void CEmitterPropertiesDlg::done(int result)
{
    m_particlesPage->OnDialogClosing();
    StopPreview();
    QDialog::done(result);
}

void CEmitterPropertiesDlg::accept()
{
    // The preload frames are taken from the page before WriteBack, so they go into the library
    // emitter too.
    m_emitter->m_preloadFrames = m_page1->PreloadFrames();
    WriteBack();
    QDialog::accept();
}

void CEmitterPropertiesDlg::OnFrameRateChanged(int value)
{
    if (m_initialising)
        return;
    // Values above 65000 become 1, then the rest are clamped: 0 gives 1 and 130 gives 120.
    m_app.m_frameRate = std::clamp(value > 65000 ? 1 : value, 1, 120);
}

void CEmitterPropertiesDlg::OnPreviewEnabled(bool checked)
{
    m_previewRedraw = checked ? 1 : 0;
}

void CEmitterPropertiesDlg::OnTimer()
{
    // If no milliseconds have passed, now is bumped by one so the division below never divides by
    // zero. The subtraction is unsigned, so a clock that wraps still gives the right interval; 45
    // frames in 1000 ms shows "45.0 fps".
    std::uint32_t now = CurrentClock().Milliseconds();
    if (now == m_lastTimerTick)
        ++now;
    const int frames = m_preview ? m_preview->m_framesDrawn : 0;
    const double rate = 1000.0 * frames / static_cast<double>(now - m_lastTimerTick);
    char text[32];
    std::snprintf(text, sizeof text, "%2.1f fps", rate);
    m_fpsText->setText(QString::fromLatin1(text));
    // The count restarts, so each tick measures only its own interval.
    if (m_preview)
        m_preview->m_framesDrawn = 0;
    m_lastTimerTick = now;
}

void CEmitterPropertiesDlg::UpdateTextureFigures()
{
    const std::int64_t shapes = GetShapesTextureKB(m_app.m_projectShapes);
    // With no stage layers the background counts 0. The total is the sum, so 120 and 30 show "150
    // KB".
    const std::int64_t background =
        m_hooks.stageLayers ? GetBackgroundTextureKB(*m_hooks.stageLayers, m_hooks.backgroundOptions) : 0;
    const auto kb = [](std::int64_t value) { return QStringLiteral("%1 KB").arg(value); };
    m_shapesKB->setText(kb(shapes));
    m_bgKB->setText(kb(background));
    m_totalKB->setText(kb(shapes + background));
}

bool CEmitterPropertiesDlg::LabelEditorOpen() const
{
    // The first check is for the tree's own editor, open on its current item.
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid() && m_tree->indexWidget(current) != nullptr)
        return true;
    // The shape page's tree edits its labels in the dialog's window too.
    const auto* edit = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    // Spin boxes edit through an inner line edit; excluding those lets N and F still reach the
    // graph while a spin box has focus.
    return edit && isAncestorOf(edit) && !qobject_cast<const QAbstractSpinBox*>(edit->parentWidget());
}

void CEmitterPropertiesDlg::OnEnterValue()
{
    if (LabelEditorOpen())
        return;
    // Graph property ids below 100 belong to the Properties page and the rest to the Behavior
    // page: id 5 goes to the first, id 102 to the second.
    CEmbeddedGraphPage* page = m_app.m_graphPropertyId < 100 ? static_cast<CEmbeddedGraphPage*>(m_page1)
                                                             : static_cast<CEmbeddedGraphPage*>(m_behaviorPage);
    page->Graph().OnEnterValue();
}

void CEmitterPropertiesDlg::OnEnterFrame()
{
    if (LabelEditorOpen())
        return;
    // This follows the same id rule as OnEnterValue.
    CEmbeddedGraphPage* page = m_app.m_graphPropertyId < 100 ? static_cast<CEmbeddedGraphPage*>(m_page1)
                                                             : static_cast<CEmbeddedGraphPage*>(m_behaviorPage);
    page->Graph().OnEnterFrame();
}

void CEmitterPropertiesDlg::ShowPreviewMenu(const QPoint& pos)
{
    // The preview controls exist only after StartPreview ran with a preview, so without them no
    // menu opens.
    if (m_previewControls)
        m_previewControls->ExecMenu(m_preview->mapToGlobal(pos));
}

void CEmitterPropertiesDlg::ShowTreeMenu(const QPoint& pos)
{
    // The menu appears only when a particle type is selected.
    if (m_selParticleType < 0)
        return;
    QMenu menu(this);
    QAction* up = menu.addAction(tr("Move &Up"));
    up->setEnabled(CanMoveUp());
    QAction* down = menu.addAction(tr("Move &Down"));
    down->setEnabled(CanMoveDown());
    QAction* chosen = nullptr;
    {
        // The pause object lives only for this block, which ends before the chosen move runs.
        CPreviewPause pause(m_preview);
        chosen = menu.exec(m_tree->viewport()->mapToGlobal(pos));
    }
    // A dismissed menu returns null, which matches neither action, so nothing moves.
    if (chosen == up)
        OnMoveUp();
    else if (chosen == down)
        OnMoveDown();
}
