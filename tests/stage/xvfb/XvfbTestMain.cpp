// Test entry for the widgets that need a window system (run under Xvfb): OpenGL prepared as
// the program prepares it, in software, a QApplication on the X server, and the archived classes
// registered and dialogs kept as wide as their titles.
#include <QApplication>
#include <gtest/gtest.h>

#include "model/ArchivedClasses.h"
#include "platform/ui/DialogTitleWidth.h"
#include "stage/view/OpenGLRenderer.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    PrepareOpenGL(false);
    QApplication app(argc, argv);
    RegisterArchivedClasses();
    KeepDialogTitlesWhole();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
