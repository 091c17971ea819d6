// Test entry for widget tests of the model's users: a QApplication on the offscreen platform
// unless another is set (test discovery runs the program outside CTest's environment too), and
// the archived classes registered and dialogs kept as wide as their titles, as the program does.
#include <QApplication>
#include <gtest/gtest.h>

#include "model/ArchivedClasses.h"
#include "platform/ui/DialogTitleWidth.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterArchivedClasses();
    KeepDialogTitlesWhole();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
