#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "mainwnd/frame/PaneLayout.h"
#include "platform/settings/SettingsStore.h"

namespace
{
class PaneLayoutTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CScreenLimits m_screen{1280, 1024, 32, 32};
};
}

TEST_F(PaneLayoutTest, NothingSavedGivesFirstRunDefaults)
{
    const CPaneLayout layout = ReadPaneLayout(m_settings, m_screen);
    EXPECT_TRUE(layout.firstRun);
    EXPECT_EQ(layout.flags, 0);
    EXPECT_EQ(layout.showCmd, 1);
    EXPECT_EQ(layout.x1, 0);
    EXPECT_EQ(layout.y1, 0);
    EXPECT_EQ(layout.x2, 800);
    EXPECT_EQ(layout.y2, 600);
    EXPECT_EQ(layout.leftPanesWidth, 150);
    EXPECT_EQ(layout.upperMiddlePaneWidth, 450);
    EXPECT_EQ(layout.upperLeftPaneHeight, 200);
    EXPECT_EQ(layout.upperMiddlePaneHeight, 300);
    EXPECT_EQ(layout.upperRightPaneHeight, 150);
    EXPECT_EQ(layout.allFloating, 0);
}

TEST_F(PaneLayoutTest, SavedValuesAreClamped)
{
    m_settings.WriteInt("Settings", "showCmd", 2);
    m_settings.WriteInt("Settings", "x1", 5000);
    m_settings.WriteInt("Settings", "y1", -40);
    m_settings.WriteInt("Settings", "x2", 9000);
    m_settings.WriteInt("Settings", "upperMiddlePaneWidth", 3);
    m_settings.WriteInt("Settings", "upperMiddlePaneHeight", -20);
    m_settings.WriteInt("Settings", "leftPanesWidth", 4);
    m_settings.WriteInt("Settings", "allFloating", 2);
    const CPaneLayout layout = ReadPaneLayout(m_settings, m_screen);
    EXPECT_FALSE(layout.firstRun);
    EXPECT_EQ(layout.showCmd, 1);               // minimised opens normal
    EXPECT_EQ(layout.x1, 1280 - 32);            // pulled back on screen
    EXPECT_EQ(layout.y1, 0);
    EXPECT_EQ(layout.x2, 9000);                 // taken as read
    EXPECT_EQ(layout.upperMiddlePaneWidth, 10);
    EXPECT_EQ(layout.upperMiddlePaneHeight, 10);
    EXPECT_EQ(layout.leftPanesWidth, 4);        // only the middle pane has a floor
    EXPECT_EQ(layout.allFloating, 0);           // floating only when exactly 1
}

TEST_F(PaneLayoutTest, RoundTripThroughTheSettingsFile)
{
    CPaneLayout saved;
    saved.flags = 2;
    saved.showCmd = 3;
    saved.x1 = 11;
    saved.y1 = 12;
    saved.x2 = 913;
    saved.y2 = 714;
    saved.leftPanesWidth = 121;
    saved.upperMiddlePaneWidth = 522;
    saved.upperLeftPaneHeight = 233;
    saved.upperMiddlePaneHeight = 344;
    saved.upperRightPaneHeight = 155;
    saved.allFloating = 1;
    WritePaneLayout(m_settings, saved);
    m_settings.Sync();

    CSettingsStore reopened((m_dir.path() + "/settings.ini").toStdString());
    const CPaneLayout read = ReadPaneLayout(reopened, m_screen);
    EXPECT_FALSE(read.firstRun);
    EXPECT_EQ(read.flags, 2);
    EXPECT_EQ(read.showCmd, 3);
    EXPECT_EQ(read.x1, 11);
    EXPECT_EQ(read.y1, 12);
    EXPECT_EQ(read.x2, 913);
    EXPECT_EQ(read.y2, 714);
    EXPECT_EQ(read.leftPanesWidth, 121);
    EXPECT_EQ(read.upperMiddlePaneWidth, 522);
    EXPECT_EQ(read.upperLeftPaneHeight, 233);
    EXPECT_EQ(read.upperMiddlePaneHeight, 344);
    EXPECT_EQ(read.upperRightPaneHeight, 155);
    EXPECT_EQ(read.allFloating, 1);
}
