// Program entry: the application object's start-up, the event loop, then its shutdown.
#include <QApplication>
#include <QMainWindow>
#include <QStandardPaths>

#include "model/ArchivedClasses.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ImageFileSupport.h"
#include "platform/QtUserInterface.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "stage/view/GlintmoteView.h"
#include "stage/view/OpenGLRenderer.h"

int main(int argc, char** argv)
{
    RegisterArchivedClasses();
    PrepareOpenGL(UseHardwareOpenGL(CSettingsStore()));
    QApplication qtApp(argc, argv);
    QApplication::setOrganizationName("Corvath");
    QApplication::setApplicationName("Sparvane");

    CQtUserInterface ui;
    SetCurrentUi(&ui);
    CSettingsStore settings;
    CGlintmoteApp app;

    QMainWindow mainWindow;
    CStartupContext context;
    context.executablePath = QCoreApplication::applicationFilePath().toStdString();
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        context.arguments.push_back(arguments[i].toStdString());
    context.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    context.settings = &settings;
    context.checkImageSupport = LoadImageFileSupport;
    context.createMainWindow = [&]() {
        mainWindow.setWindowTitle("Untitled - Sparvane");
        mainWindow.resize(1024, 720);
        mainWindow.setCentralWidget(new CGlintmoteView(app));
        ui.SetParentWidget(&mainWindow);
        mainWindow.show();
        return true;
    };

    if (!app.InitInstance(context))
        return 0;
    const int result = QApplication::exec();
    app.SaveSettings();
    app.ExitInstance();
    SetCurrentUi(nullptr);
    return result;
}
