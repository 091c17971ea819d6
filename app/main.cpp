// Program entry: the application object's start-up, the event loop, then its shutdown.
#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include <memory>
#include <optional>

#include "editors/exchange/LibraryExchangeWindow.h"
#include "editors/library/EmitterTypeView.h"
#include "editors/previews/ETPreviewView.h"
#include "editors/properties/StageEmitterDialogRunner.h"
#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/HandedOverFiles.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/ArchivedClasses.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/ImageFileSupport.h"
#include "platform/settings/InstanceHandOver.h"
#include "platform/ui/AccessibleContextMenus.h"
#include "platform/ui/DialogTitleWidth.h"
#include "platform/ui/QtUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Ui.h"
#include "stage/view/GlintmoteView.h"
#include "stage/view/OpenGLRenderer.h"

namespace
{
// The library preview in the main window's preview pane, reached through the frame's hooks.
void AttachLibraryPreview(CGlintmoteApp& app, CMainWindow& window)
{
    CGlintmoteView& stage = *window.view;
    auto* preview = new CETPreviewView(app, [&stage] { return stage.Content().m_motionBlurFrames; });
    window.frame->SetPaneWidget(FramePane::Preview, preview);
    window.frame->SetPreviewHooks([preview] { return preview->SuspendPreview() != 0; },
                                  [preview] { return std::optional<unsigned>(preview->TakeFramesDrawn()); },
                                  [preview] { preview->ShutDownPreview(); }, [preview] { preview->PlaybackStopped(); });
}

// The library pane beside the preview, which it drives; its focus does not reload the preview.
void AttachLibraryPane(CGlintmoteApp& app, CMainWindow& window, std::unique_ptr<CPreviewPaneLink>& previewLink)
{
    auto* preview = static_cast<CETPreviewView*>(window.frame->PaneWidget(FramePane::Preview));
    previewLink = std::make_unique<CPreviewPaneLink>(*preview, app);
    CLibraryPaneLinks links;
    links.preview = previewLink.get();
    links.libraryModified = &window.frame->m_libraryModified;
    auto* pane = new CEmitterTypeView(app, std::move(links));
    window.frame->SetPaneWidget(FramePane::Library, pane);
    preview->SetLibraryPane(pane);
    window.SetLibrarySaveAs([pane] { return pane->OnSaveLibraryAs(); });
    pane->FillTree();
}

// The library editor, which the library pane opens, and the exchange of emitters between the
// stage and the library.
std::unique_ptr<CLibraryExchangeWindow> AttachLibraryExchange(CGlintmoteApp& app, CMainWindow& window)
{
    auto* preview = static_cast<CETPreviewView*>(window.frame->PaneWidget(FramePane::Preview));
    auto* pane = static_cast<CEmitterTypeView*>(window.frame->PaneWidget(FramePane::Library));
    auto exchange = std::make_unique<CLibraryExchangeWindow>(app, window, *preview, [pane] { pane->FillTree(); });
    pane->SetLibraryEditor([editor = exchange.get()] { editor->EditStyleLibrary(); });
    window.panes.SetLibraryExchangeCommands([editor = exchange.get()] { editor->AddToLibrary(); },
                                            [editor = exchange.get()] { editor->ReplaceEmitter(); });
    return exchange;
}
// Qt picks Wayland on a Wayland desktop, where no program may move the pointer; the stage's
// point and shape commands put the pointer on what they edit, so the program runs on X
// (XWayland there) whenever an X display is at hand and no platform was chosen.
void PreferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

int main(int argc, char** argv)
{
    RegisterArchivedClasses();
    PrepareOpenGL(UseHardwareOpenGL(CSettingsStore()));
    PreferX11();
    QApplication qtApp(argc, argv);
    MakeContextMenusAccessible();
    KeepDialogTitlesWhole();
    QApplication::setOrganizationName("Corvath");
    QApplication::setApplicationName("Sparvane");
    QGuiApplication::setDesktopFileName("sparvane");
    QApplication::setWindowIcon(QIcon(":/icons/sparvane.svg"));

    CQtUserInterface ui;
    SetCurrentUi(&ui);
    CSettingsStore settings;
    CGlintmoteApp app;

    // These outlive the window whose panes use them.
    std::unique_ptr<CPreviewPaneLink> previewLink;
    std::unique_ptr<CLibraryExchangeWindow> libraryExchange;
    std::unique_ptr<CMainWindow> mainWindow;
    CStartupContext context;
    context.executablePath = QCoreApplication::applicationFilePath().toStdString();
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        context.arguments.push_back(arguments[i].toStdString());
    context.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    context.settings = &settings;
    context.checkImageSupport = LoadImageFileSupport;
    context.createMainWindow = [&]() {
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(app, settings);
        if (!frame)
            return false;
        ui.SetParentWidget(frame.get());
        mainWindow = std::make_unique<CMainWindow>(app, settings, std::move(frame));
        // Floating toolbars and other windows left open do not keep the program running.
        QObject::connect(mainWindow->frame.get(), &CMainFrame::Closed, &qtApp, [] { QCoreApplication::exit(0); });
        AttachLibraryPreview(app, *mainWindow);
        AttachLibraryPane(app, *mainWindow, previewLink);
        libraryExchange = AttachLibraryExchange(app, *mainWindow);
        mainWindow->SetEmitterDialogRunner(std::make_unique<CStageEmitterDialogRunner>(app, *mainWindow));
        ShowMainFrame(*mainWindow->frame, true);
        return true;
    };

    if (!app.InitInstance(context))
        return app.ExitCode();
    auto handedOverFiles = std::make_unique<CHandedOverFiles>(*mainWindow->frame, mainWindow->document);
    if (CInstanceServer* server = app.InstanceServer())
        server->SetHandler([&handedOverFiles] { return handedOverFiles->TakesRequests(); },
                           [&handedOverFiles](const std::string& path) { handedOverFiles->Take(path); });
    const int result = QApplication::exec();
    app.StopInstanceServer();
    handedOverFiles.reset();
    app.SaveSettings();
    mainWindow.reset();
    app.ExitInstance();
    SetCurrentUi(nullptr);
    return result;
}
