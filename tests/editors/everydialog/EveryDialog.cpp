/*
 * Builds the list of every dialog the tests walk, each made by a function over a CDialogWorld and
 * optionally followed by mode changes, and the user that clicks through a shown dialog. A test
 * makes a fresh world, makes the dialog from it, shows it, and only then runs the modes in list
 * order through a CDialogUser. The world installs its manual clock as the current one and the
 * scripted user interface as the current one for its lifetime. The tests declare the world before
 * the dialog, so the dialog is destroyed first while the objects it points into still exist.
 */
#include "tests/editors/everydialog/EveryDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "editors/exchange/ReplaceEmitterOptionsDlg.h"
#include "editors/properties/EmitterNameDlg.h"
#include "editors/properties/EmitterPropertiesDlg.h"
#include "editors/shapes/ShapeImportDlg.h"
#include "editors/shapes/ShapeRefPointDlg.h"
#include "editors/shapes/ShapeUsageDlg.h"
#include "mainwnd/dialogs/AboutDlg.h"
#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/ContactDlg.h"
#include "mainwnd/dialogs/EnterNameDlg.h"
#include "mainwnd/dialogs/FrameValueDlg.h"
#include "mainwnd/dialogs/ImageTransparencyDlg.h"
#include "mainwnd/dialogs/KeyTextFormatDlg.h"
#include "mainwnd/dialogs/MovieFramesDlg.h"
#include "mainwnd/dialogs/PointSmoothingDlg.h"
#include "mainwnd/dialogs/PreferencesDlg.h"
#include "mainwnd/dialogs/ProjectNotesDlg.h"
#include "mainwnd/dialogs/ProjectSettingsDlg.h"
#include "mainwnd/graph/ScaleGraphPointsDlg.h"
#include "mainwnd/layers/LayerNameDlg.h"
#include "model/drawing/Texture.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "stage/backgrounds/BackgroundImageDlg.h"
#include "stage/media/AviCompressDialog.h"
#include "stage/output/GreyLineAdjustDlg.h"
#include "stage/output/TifOptionsDlg.h"
#include "stage/previews/PreviewFileDlg.h"
#include "stage/properties/BlockerPropertiesDialog.h"
#include "stage/properties/DeflectorPropertiesDialog.h"

namespace
{

// A fixed reading for the world's manual clock, so each run starts the dialogs at the same time.
constexpr std::uint32_t kClockMs = 0x12345678;

// An 8 by 8 frame at 8 bits per pixel with no row padding: 8 bytes per line times 8 lines gives
// the 64 bytes, each set to 200.
std::unique_ptr<CTexture> GreyFrame()
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = 8;
    frame->m_height = 8;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = 8;
    frame->m_pixels.assign(64, 200);
    return frame;
}

// The three name entries share one dialog class and differ only in the prompt, which is read as
// Latin-1.
std::unique_ptr<QDialog> NameDialog(const char* prompt)
{
    auto dialog = std::make_unique<CEnterNameDlg>();
    dialog->m_prompt = QString::fromLatin1(prompt);
    return dialog;
}

// The fields are set before Initialise, which runs on them. 100 frames of 8192 bytes give 819200
// bytes in all; 1 makes the movie entry and 0 the image sequence entry.
std::unique_ptr<QDialog> FramesDialog(int isMovie)
{
    auto dialog = std::make_unique<CMovieFramesDlg>();
    dialog->m_frameCount = 100;
    dialog->m_bytesPerFrame = 8192;
    dialog->m_isMovie = isMovie;
    dialog->Initialise();
    return dialog;
}

} // namespace

CDialogUser::CDialogUser(QDialog& dialog) : m_dialog(dialog), m_input(dialog) {}

// The widget must be the dialog or lie inside it, since the walk climbs parents until it reaches
// the dialog. A widget counts as a tab page when its parent is a stacked widget whose own parent
// is a tab widget. Inserting each page at the front puts the outermost first, so an outer page is
// shown before the click on an inner tab bar it holds. Each click goes through the window at the
// tab's centre, mapped to dialog coordinates, and events are processed so the page switch lands
// before the next click.
void CDialogUser::ShowPagesOf(QWidget& widget)
{
    std::vector<std::pair<QTabWidget*, QWidget*>> pages;
    for (QWidget* inner = &widget; inner != &m_dialog; inner = inner->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(inner->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                pages.insert(pages.begin(), {tabs, inner});
    for (const auto& [tabs, page] : pages)
    {
        const QTabBar* bar = tabs->tabBar();
        const QPoint tab = bar->tabRect(tabs->indexOf(page)).center();
        QTest::mouseClick(m_input.Window(), Qt::LeftButton, {}, bar->mapTo(&m_dialog, tab));
        QCoreApplication::processEvents();
    }
}

// The pages are shown first so the widget is visible where the click lands.
void CDialogUser::Click(QWidget& widget)
{
    ShowPagesOf(widget);
    m_input.Click(widget);
    QCoreApplication::processEvents();
}

// The first match in findChildren order wins. The comparison is exact, so a label holding a
// mnemonic ampersand must be given with it. No match adds a failure that does not stop the test,
// and nothing is clicked.
void CDialogUser::ClickButton(const QString& text)
{
    for (QAbstractButton* button : m_dialog.findChildren<QAbstractButton*>())
        if (button->text() == text)
        {
            Click(*button);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// The library holds one folder "Near" with one type "A", one particle type "A0" and one emitter
// using that type, selected as folder 0 and emitter 0 with no particle type (-1). The separate
// particle type points at the shape, whose one frame is the grey 8 by 8 one. The stage emitter
// sits at 10, 20.
CDialogWorld::CDialogWorld()
{
    m_clock.Set(kClockMs);
    SetCurrentClock(&m_clock);
    m_app.LoadCursors();
    m_shape.m_frames.push_back(GreyFrame());
    m_particleType.m_shape = &m_shape;

    auto folder = std::make_unique<CEmitterGroup>();
    folder->m_name = "Near";
    auto type = std::make_unique<CEmitterType>();
    type->m_name = "A";
    type->m_particleTypes.emplace_back(std::make_unique<CEmParticleType>())->m_name = "A0";
    auto libraryEmitter = std::make_unique<CEmitter>();
    libraryEmitter->m_emitterType = type.get();
    folder->m_emitterTypes.push_back(std::move(type));
    folder->m_emitters.push_back(std::move(libraryEmitter));
    m_app.m_emitterFolders.push_back(std::move(folder));
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    m_app.m_selectedParticleType = -1;
    m_app.m_editingLibraryEmitter = 1;

    m_emitter = std::make_unique<CEmitter>(10.0f, 20.0f);
    m_stageSizes = {"320 x 240", "640 x 480"};
    m_outputOptions.alphaAllowed = true;
    m_outputOptions.qualityAllowed = true;
    m_fileOptions.title = "Open";
    // The filter is written in pipe-separated pairs of description and pattern, ended by a double
    // pipe.
    m_fileOptions.filter = "PNG files (*.PNG)|*.png||";
}

// Clears the particle type's pointer to the shape and the current clock, so nothing outside the
// world keeps pointing at its members once they are destroyed.
CDialogWorld::~CDialogWorld()
{
    m_particleType.m_shape = nullptr;
    SetCurrentClock(nullptr);
}

// The makers hold only functions and no world, so the list is built once and shared, and each test
// passes its own world. Entries returning a derived dialog declare the QDialog pointer type so the
// lambda's result converts.
const std::vector<CDialogMaker>& EveryDialog()
{
    using Made = std::unique_ptr<QDialog>;
    static const std::vector<CDialogMaker> makers = {
        {"EmitterProperties",
         [](CDialogWorld& w) -> Made { return std::make_unique<CEmitterPropertiesDlg>(w.m_app, nullptr); },
         {[](QDialog&, CDialogUser& user) {
              // Both clicks belong to one mode, and the tests look at controls only after a whole
              // mode has run.
              user.ClickButton(QStringLiteral("Area"));
              user.ClickButton(QStringLiteral("Emit at points"));
          },
          [](QDialog&, CDialogUser& user) { user.ClickButton(QStringLiteral("Align to Motion")); }}},
        {"EmitterName", [](CDialogWorld&) -> Made { return std::make_unique<CEmitterNameDlg>(); }},
        {"ReplaceEmitterOptions", [](CDialogWorld& w) -> Made { return std::make_unique<CReplaceEmitterOptionsDlg>(w.m_app); }},
        {"ShapeImport",
         [](CDialogWorld&) -> Made {
             auto dialog = std::make_unique<CShapeImportDlg>();
             dialog->m_shapeWidth = 300;
             dialog->m_shapeHeight = 200;
             // The image's 300 by 200 size matches the shape size set just before it.
             dialog->Initialise(CImage(300, 200, CRgba{1, 2, 3, 255}));
             return dialog;
         }},
        {"ShapeReferencePoint",
         [](CDialogWorld& w) -> Made {
             auto dialog = std::make_unique<CShapeRefPointDlg>(w.m_app);
             dialog->m_particleType = &w.m_particleType;
             return dialog;
         }},
        {"ShapeUsage",
         [](CDialogWorld& w) -> Made {
             auto dialog = std::make_unique<CShapeUsageDlg>(w.m_app.m_emitterFolders);
             dialog->m_shapeToFind = &w.m_shape;
             return dialog;
         }},
        {"NewLibraryEmitterName", [](CDialogWorld&) { return NameDialog("New Library Emitter Name"); }},
        {"NewLibraryFolderName", [](CDialogWorld&) { return NameDialog("New Library Folder Name"); }},
        {"NewStageEmitterName", [](CDialogWorld&) { return NameDialog("New Stage Emitter Name"); }},
        {"About", [](CDialogWorld&) -> Made { return std::make_unique<CAboutDlg>(); }},
        {"ChooseColor", [](CDialogWorld&) -> Made { return std::make_unique<CChooseColorDlg>(); }},
        {"Contact", [](CDialogWorld&) -> Made { return std::make_unique<CContactDlg>(); }},
        {"FrameValue", [](CDialogWorld&) -> Made { return std::make_unique<CFrameValueDlg>(false); }},
        {"ImageTransparency",
         [](CDialogWorld& w) -> Made {
             // The image source returns no image.
             return std::make_unique<CImageTransparencyDlg>(w.m_layer, CImage(64, 48, CRgba{90, 90, 90, 255}),
                                                            [] { return std::optional<CImage>(); });
         }},
        {"KeyTextExport", [](CDialogWorld&) -> Made { return std::make_unique<CExportFormatDlg>(); }},
        {"KeyTextImport", [](CDialogWorld&) -> Made { return std::make_unique<CImportFormatDlg>(); }},
        {"MovieFrames", [](CDialogWorld&) { return FramesDialog(1); }},
        {"ImageSequenceFrames", [](CDialogWorld&) { return FramesDialog(0); }},
        {"PointSmoothing", [](CDialogWorld& w) -> Made { return std::make_unique<CPointSmoothingDlg>(*w.m_emitter, 0, [] {}); }},
        {"Preferences", [](CDialogWorld&) -> Made { return std::make_unique<CPreferencesDlg>(true); }},
        {"ProjectNotes", [](CDialogWorld& w) -> Made { return std::make_unique<CProjectNotesDlg>(w.m_notes, [] {}); }},
        {"ProjectSettings",
         [](CDialogWorld& w) -> Made { return std::make_unique<CProjectSettingsDlg>(w.m_stageSizes, [] {}); },
         {[](QDialog& dialog, CDialogUser& user) {
             // The cast holds because this entry's maker above makes a CProjectSettingsDlg.
             user.Click(*static_cast<CProjectSettingsDlg&>(dialog).MotionBlurBox());
         }}},
        {"ScaleGraphPoints", [](CDialogWorld&) -> Made { return std::make_unique<CScaleGraphPointsDlg>(100, true, false); }},
        {"LayerName", [](CDialogWorld&) -> Made { return std::make_unique<CLayerNameDlg>(); }},
        {"BackgroundImage", [](CDialogWorld& w) -> Made { return std::make_unique<CBackgroundImageDlg>(w.m_background); }},
        {"AviOptions",
         [](CDialogWorld& w) -> Made { return std::make_unique<CAviOptionsDlg>(w.m_aviOptions, w.m_aviFormat, w.m_aviChoices); },
         // A compressor that takes a data rate; the list is chosen from as the program's own
         // lists are, without its popup.
         {[](QDialog& dialog, CDialogUser& user) {
             dialog.findChild<QComboBox*>(QStringLiteral("compressorList"))->setCurrentText(QStringLiteral("Motion JPEG"));
             user.ClickButton(QStringLiteral("Data Rate"));
         }}},
        {"OutputOptions", [](CDialogWorld& w) -> Made { return std::make_unique<COutputOptionsDlg>(w.m_outputOptions, w.m_settings); }},
        {"GreyLineAdjustment", [](CDialogWorld& w) -> Made { return std::make_unique<CGreyLineAdjustDlg>(w.m_settings); }},
        {"TifOptions", [](CDialogWorld&) -> Made { return std::make_unique<CTifOptionsDlg>(); }},
        {"PreviewFile", [](CDialogWorld& w) -> Made { return std::make_unique<CPreviewFileDlg>(w.m_fileOptions); }},
        {"BlockerProperties", [](CDialogWorld& w) -> Made { return std::make_unique<CBlockerPropertiesDialog>(w.m_blocker); }},
        {"DeflectorProperties", [](CDialogWorld& w) -> Made { return std::make_unique<CDeflectorPropertiesDialog>(w.m_deflector); }},
    };
    // A reference to a function-local static, valid for the rest of the program.
    return makers;
}
