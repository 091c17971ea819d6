// The program's window as it starts: the six panes at the saved sizes, or at their defaults on
// the first start, once the window is shown with the real views in its panes; sizes that do not
// fit are shared out so that every pane keeps a usable size.
#include <gtest/gtest.h>

#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>
#include <vector>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "support/WindowWaits.h"

namespace
{
using CSavedValues = std::vector<std::pair<const char*, int>>;

// What a start finds saved, and the window and pane sizes it must show.
struct CLayoutCase
{
    const char* name;
    CSavedValues saved;
    QSize clientSize;
    int leftPanesWidth;
    int upperMiddlePaneWidth;
    int upperLeftPaneHeight;
    int upperMiddlePaneHeight;
    int upperRightPaneHeight;
};

const CLayoutCase kLayoutCases[] = {
    {"FirstStart", {}, {800, 600}, 150, 450, 200, 300, 150},
    {"SavedLayout",
     {{"x1", 40}, {"y1", 30}, {"x2", 1040}, {"y2", 830}, {"leftPanesWidth", 170}, {"upperMiddlePaneWidth", 380},
      {"upperLeftPaneHeight", 210}, {"upperMiddlePaneHeight", 260}, {"upperRightPaneHeight", 140}},
     {1000, 800}, 170, 380, 210, 260, 140},
    {"AllToolbarsFloating",
     {{"x1", 10}, {"y1", 20}, {"x2", 910}, {"y2", 720}, {"leftPanesWidth", 160}, {"upperMiddlePaneWidth", 400},
      {"upperLeftPaneHeight", 220}, {"upperMiddlePaneHeight", 280}, {"upperRightPaneHeight", 130},
      {"allFloating", 1}},
     {900, 700}, 160, 400, 220, 280, 130},
};

class MainWindowStartTest : public ::testing::Test
{
protected:
    // Starts the window as the program does, with these values saved.
    void Start(const CSavedValues& saved)
    {
        for (const auto& [key, value] : saved)
            m_settings.WriteInt("Settings", key, value);
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }

    // The frame with the saved layout, then the views, then the show.
    void OpenWindow()
    {
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        ShowMainFrame(*m_window->frame, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window->frame.get(), kWindowWaitMs));
        m_main = qobject_cast<QSplitter*>(m_window->frame->centralWidget());
        ASSERT_NE(m_main, nullptr);
    }

    // The sizes of the splitter's panes.
    static std::vector<int> Sizes(const QSplitter* splitter)
    {
        const QList<int> sizes = splitter->sizes();
        return {sizes.begin(), sizes.end()};
    }

    const QSplitter* Column(int column) const { return qobject_cast<QSplitter*>(m_main->widget(column)); }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CMainWindow> m_window;
    QSplitter* m_main = nullptr;
};

class MainWindowLayoutTest : public MainWindowStartTest, public ::testing::WithParamInterface<CLayoutCase>
{
};
}

INSTANTIATE_TEST_SUITE_P(Starts, MainWindowLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<CLayoutCase>& info) { return info.param.name; });

TEST_P(MainWindowLayoutTest, EveryPaneHasItsSizeAndTheLastOfEachSplitterTheRest)
{
    Start(GetParam().saved);
    const CLayoutCase& c = GetParam();
    EXPECT_EQ(m_window->frame->geometry().size(), c.clientSize);
    // The panes fill the window's width: no dock area beside them.
    EXPECT_EQ(m_main->width(), c.clientSize.width());

    const int handle = m_main->handleWidth();
    EXPECT_EQ(Sizes(m_main), (std::vector<int>{c.leftPanesWidth, c.upperMiddlePaneWidth,
                                               m_main->width() - c.leftPanesWidth - c.upperMiddlePaneWidth - 2 * handle}));
    const int columnHeight = m_main->height();
    EXPECT_EQ(Sizes(Column(0)), (std::vector<int>{c.upperLeftPaneHeight, columnHeight - c.upperLeftPaneHeight - handle}));
    EXPECT_EQ(Sizes(Column(1)),
              (std::vector<int>{c.upperMiddlePaneHeight, columnHeight - c.upperMiddlePaneHeight - handle}));
    EXPECT_EQ(Sizes(Column(2)), (std::vector<int>{c.upperRightPaneHeight, columnHeight - c.upperRightPaneHeight - handle}));
    // The graph under the stage keeps a usable height.
    EXPECT_GT(Sizes(Column(1)).back(), 100);
}

// Sizes saved by a larger window than this one: every pane keeps 100 pixels, a few rows of a
// tree or the graph with its axis; the stage's column is served first and takes the rest of the
// width, and the upper pane of each column the rest of its height. The close saves what the
// window shows, and the next start finds it as the first left it.
TEST_F(MainWindowStartTest, SavedSizesThatDoNotFitAreSharedOutSoThatEveryPaneKeepsAUsableSize)
{
    Start({{"x1", 40}, {"y1", 30}, {"x2", 840}, {"y2", 630}, {"leftPanesWidth", 32767}, {"upperMiddlePaneWidth", 32767},
           {"upperLeftPaneHeight", 32767}, {"upperMiddlePaneHeight", 32767}, {"upperRightPaneHeight", 32767}});
    constexpr int kLeast = 100;
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        ASSERT_EQ(m_window->frame->geometry().size(), QSize(800, 600));
        const int handle = m_main->handleWidth();
        const int stageColumn = m_main->width() - 2 * kLeast - 2 * handle;
        const int upperRow = m_main->height() - kLeast - handle;
        EXPECT_EQ(Sizes(m_main), (std::vector<int>{kLeast, stageColumn, kLeast}));
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_EQ(Sizes(Column(column)), (std::vector<int>{upperRow, kLeast})) << column;
        }
        ASSERT_TRUE(m_window->frame->close());
        m_window.reset();
        const CSavedValues saved = {{"leftPanesWidth", kLeast},         {"upperMiddlePaneWidth", stageColumn},
                                    {"upperLeftPaneHeight", upperRow},  {"upperMiddlePaneHeight", upperRow},
                                    {"upperRightPaneHeight", upperRow}};
        for (const auto& [key, value] : saved)
            EXPECT_EQ(m_settings.GetInt("Settings", key, -1), value) << key;
        if (start == 1)
        {
            ASSERT_NO_FATAL_FAILURE(OpenWindow());
        }
    }
}
