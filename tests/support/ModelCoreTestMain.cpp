// Test entry for display-free tests of the model and the folders above it: a QCoreApplication
// for the Qt services they use, and the archived classes registered as the program does.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "model/ArchivedClasses.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterArchivedClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
