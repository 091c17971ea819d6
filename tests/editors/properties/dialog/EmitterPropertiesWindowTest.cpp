// The dialog in a real window on an X server, met as the user meets it: shown modal over a
// parent window, read from the screen, clicked and typed into through its window.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "editors/properties/ETPage2.h"
#include "editors/shapes/DragTreeCtrl.h"
#include "mainwnd/dialogs/FrameValueDlg.h"
#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "model/drawing/TextureGroup.h"
#include "model/keys/PropertyIds.h"
#include "support/WindowWaits.h"
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

namespace
{

// Records the dialog's native window as it is when the dialog is first shown.
class CFirstShowRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_seen)
        {
            auto* widget = static_cast<QWidget*>(watched);
            m_seen = true;
            m_winId = widget->internalWinId();
            m_window = widget->windowHandle();
        }
        return false;
    }

    bool m_seen = false;
    WId m_winId = 0;
    QWindow* m_window = nullptr;
};

class EmitterPropertiesWindowTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        // A parent window with a button, a tree and the keys N and F of its own, as the
        // program's window has behind the dialog.
        m_parent = std::make_unique<QWidget>();
        for (Qt::Key key : {Qt::Key_N, Qt::Key_F})
        {
            auto* action = new QAction(m_parent.get());
            action->setShortcut(QKeySequence(key));
            QObject::connect(action, &QAction::triggered, [this] { ++m_parentKeys; });
            m_parent->addAction(action);
        }
        m_parent->setGeometry(40, 40, 400, 300);
        m_parentButton = new QPushButton(QStringLiteral("Behind"), m_parent.get());
        QObject::connect(m_parentButton, &QPushButton::clicked, [this] { ++m_parentClicks; });
        m_parentTree = new QTreeWidget(m_parent.get());
        m_parentTree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("first")}));
        m_parentTree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("second")}));
        m_parentTree->setCurrentItem(m_parentTree->topLevelItem(0));
        auto* layout = new QVBoxLayout(m_parent.get());
        layout->addWidget(m_parentButton);
        layout->addWidget(m_parentTree);
        m_parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get(), kWindowWaitMs));

        m_dialog = std::make_unique<CEmitterPropertiesDlg>(m_app, nullptr, CEmitterDialogHooks{}, m_parent.get());
        m_dialog->installEventFilter(&m_firstShow);
    }
    void TearDown() override
    {
        m_dialog.reset();
        m_parent.reset();
        EmitterDialogFixture::TearDown();
    }

    // Runs the dialog as the program does (exec) and `body` once it is up; then closes it.
    void RunModal(const std::function<void()>& body)
    {
        QTimer::singleShot(0, m_dialog.get(), [&] {
            body();
            m_dialog->reject();
        });
        m_dialog->exec();
    }

    // Shows the dialog without a modal loop, active and with its preview playing.
    void ShowActive()
    {
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), kWindowWaitMs));
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get(), kWindowWaitMs));
    }

    void WaitForPreviewPlaying()
    {
        ASSERT_NE(m_dialog->m_preview, nullptr) << "no OpenGL preview";
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->m_preview->m_framesDrawn > 0; }, kWindowWaitMs));
    }

    // The dialog's point `at` (in its own coordinates) as the screen shows it.
    static QRgb ScreenPixel(const QWidget& window, QPoint at)
    {
        const QPoint global = window.mapToGlobal(at);
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.pixel(global);
    }

    // A click of the left button through the dialog's window at the centre of the tree's item.
    void ClickTreeItem(QTreeWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        Tree().scrollToItem(item);
        const QPoint centre = Tree().viewport()->mapTo(m_dialog.get(), Tree().visualItemRect(item).center());
        QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, {}, centre);
        ASSERT_EQ(Tree().currentItem(), item);
    }

    // Types `key` into the dialog's window; the number dialog it opens is answered with `number`
    // and Enter. True when such a dialog came.
    bool TypeKeyAnsweringNumber(Qt::Key key, const char* number)
    {
        bool asked = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<CFrameValueDlg*>(QApplication::activeModalWidget());
            if (!prompt || !prompt->isVisible() || asked)
                return;
            asked = true;
            // Keys typed before the prompt's edit has the focus would be lost.
            if (!QTest::qWaitFor([prompt] { return prompt->isAncestorOf(QApplication::focusWidget()); }, kWindowWaitMs))
                return;
            for (const char* c = number; *c; ++c)
                QTest::keyClick(prompt->windowHandle(), static_cast<Qt::Key>(*c));
            QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
        });
        answer.start();
        QTest::keyClick(m_dialog->windowHandle(), key);
        QTest::qWait(200);
        return asked;
    }

    std::unique_ptr<QWidget> m_parent;
    QPushButton* m_parentButton = nullptr;
    QTreeWidget* m_parentTree = nullptr;
    int m_parentClicks = 0;
    int m_parentKeys = 0;
    CFirstShowRecorder m_firstShow;
};

TEST_F(EmitterPropertiesWindowTest, ShownModalItKeepsItsNativeWindowAndBlocksTheWindowBehindIt)
{
    RunModal([&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), kWindowWaitMs));
        WaitForPreviewPlaying();
        ASSERT_TRUE(m_firstShow.m_seen);
        EXPECT_EQ(m_dialog->internalWinId(), m_firstShow.m_winId);
        EXPECT_EQ(m_dialog->windowHandle(), m_firstShow.m_window);
        EXPECT_EQ(QGuiApplication::modalWindow(), m_dialog->windowHandle());

        QWindow* behind = m_parent->windowHandle();
        QTest::mouseClick(behind, Qt::LeftButton, {}, m_parentButton->geometry().center());
        const QRect second = m_parentTree->visualItemRect(m_parentTree->topLevelItem(1));
        QTest::mouseClick(behind, Qt::LeftButton, {}, m_parentTree->viewport()->mapTo(m_parent.get(), second.center()));
        QTest::qWait(100);
        EXPECT_EQ(m_parentClicks, 0);
        EXPECT_EQ(m_parentTree->currentItem(), m_parentTree->topLevelItem(0));
    });
}

// Read from the X screen, the dialog shows its own colours: the window colour between its
// buttons and the button colour inside OK.
TEST_F(EmitterPropertiesWindowTest, TheScreenShowsTheDialogDrawn)
{
    RunModal([&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), kWindowWaitMs));
        WaitForPreviewPlaying();
        const QRect ok = m_dialog->m_btnOk->geometry();
        const QPoint between(ok.left() - 12, ok.center().y());
        const QPoint insideOk(ok.left() + 4, ok.center().y());
        const QRgb window = m_dialog->palette().color(QPalette::Window).rgb();
        const QRgb button = m_dialog->m_btnOk->palette().color(QPalette::Button).rgb();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(*m_dialog, between) == window; }, 5000))
            << std::hex << ScreenPixel(*m_dialog, between) << " in place of " << window;
        const QRgb okPixel = ScreenPixel(*m_dialog, insideOk);
        EXPECT_NE(qRgb(0, 0, 0), okPixel);
        EXPECT_LE(std::abs(qGray(okPixel) - qGray(button)), 24) << std::hex << okPixel << " for " << button;
    });
}

TEST_F(EmitterPropertiesWindowTest, NAndFTypedIntoTheWindowAskForAValueAndAFrameForTheChosenProperty)
{
    ShowActive();
    WaitForPreviewPlaying();

    // The emitter's size, a percentage: 40 is stored as 0.4 at the current frame.
    ClickTreeItem(Item({0, 0, PROP_SIZE}));
    ASSERT_TRUE(TypeKeyAnsweringNumber(Qt::Key_N, "40"));
    EXPECT_EQ(Keys(m_dialog->m_emitter->m_tracks[PROP_SIZE]), (std::vector<std::pair<int, float>>{{0, 0.4f}}));
    // Frame numbers count from 1.
    ASSERT_TRUE(TypeKeyAnsweringNumber(Qt::Key_F, "25"));
    EXPECT_EQ(m_app.m_currentFrame, 24);

    // A particle type's visibility (percent) goes into the particle type of the library emitter.
    ClickTreeItem(Item({0, 0, 10000 + 1, PROP_PT_VISIBILITY}));
    ASSERT_TRUE(TypeKeyAnsweringNumber(Qt::Key_N, "60"));
    const CDataTrack& visibility = *LibraryType(0, 0).m_particleTypes[1]->ValueTrack(PROP_PT_VISIBILITY);
    EXPECT_EQ(Keys(visibility).back(), (std::pair<int, float>{24, 0.6f}));
    ASSERT_TRUE(TypeKeyAnsweringNumber(Qt::Key_F, "7"));
    EXPECT_EQ(m_app.m_currentFrame, 6);
    EXPECT_EQ(m_parentKeys, 0);
}

// A shape's label typed in the Change Shape page takes N and F as letters, while a property is
// chosen whose graph would otherwise take them.
TEST_F(EmitterPropertiesWindowTest, NAndFTypedIntoAShapeLabelAreText)
{
    auto folder = std::make_unique<CTextureGroup>();
    folder->m_shapes.emplace_back(std::make_unique<CMultiTexture>())->m_name = "x";
    m_app.m_shapeFolders.push_back(std::move(folder));
    m_dialog->m_shapePage->FillShapeTree();
    ShowActive();
    ClickTreeItem(Item({0, 0, 10000 + 1, PROP_PT_VISIBILITY}));
    ASSERT_EQ(m_app.m_graphPropertyId, PROP_PT_VISIBILITY);

    m_dialog->m_particleSheet->setCurrentWidget(m_dialog->m_shapePage);
    CDragTreeCtrl& shapes = *m_dialog->m_shapePage->m_tree;
    QTreeWidgetItem* shape = shapes.topLevelItem(0)->child(0);
    shapes.topLevelItem(0)->setExpanded(true);
    const QPoint centre = shapes.viewport()->mapTo(m_dialog.get(), shapes.visualItemRect(shape).center());
    QTest::mouseClick(m_dialog->windowHandle(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(shapes.currentItem(), shape);

    bool asked = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* prompt = qobject_cast<CFrameValueDlg*>(QApplication::activeModalWidget()))
        {
            asked = true;
            prompt->reject();
        }
    });
    watch.start();
    QTest::keyClick(m_dialog->windowHandle(), Qt::Key_F2);
    QTest::keyClick(m_dialog->windowHandle(), 'N');
    QTest::keyClick(m_dialog->windowHandle(), 'f');
    QTest::keyClick(m_dialog->windowHandle(), Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_FALSE(asked);
    EXPECT_EQ(m_app.m_shapeFolders[0]->m_shapes[0]->m_name, "Nf");
}

// The dialog is laid out once: choosing folders, emitters, particle types and pages leaves its
// size as it was first shown; before anything is graphed the graphs' scroll bars are hidden.
TEST_F(EmitterPropertiesWindowTest, TheDialogKeepsItsSizeWhateverItShows)
{
    ShowActive();
    EXPECT_FALSE(m_dialog->m_page1->FrameBar()->isVisible());
    EXPECT_FALSE(m_dialog->m_page1->ValueBar()->isVisible());
    const QSize shown = m_dialog->size();

    const std::vector<std::vector<int>> paths = {
        {0}, {0, 0}, {0, 0, PROP_SIZE}, {0, 0, 10000}, {0, 0, 10000, 101}, {0, 0, 10000, 117}, {1},
        {1, 0, 10003}, {1, 0, 10003, PROP_PT_VISIBILITY}, {0, 1, PROP_ACTIVE}, {1, 0}, {0},
    };
    for (const std::vector<int>& path : paths)
    {
        QTreeWidgetItem* item = Tree().invisibleRootItem();
        for (int data : path)
            for (int c = 0; c < item->childCount(); ++c)
                if (ItemData(item->child(c)) == data)
                {
                    item = item->child(c);
                    break;
                }
        ClickTreeItem(item);
        QTest::qWait(50);
        EXPECT_EQ(m_dialog->size(), shown) << "after choosing " << item->text(0).toStdString();
    }
    for (int page = 0; page < m_dialog->m_particleSheet->count(); ++page)
    {
        m_dialog->m_particleSheet->setCurrentIndex(page);
        QTest::qWait(50);
        EXPECT_EQ(m_dialog->size(), shown) << "with particle page " << page;
    }
}

// Labels whose text changes are wide enough for their longest text.
TEST_F(EmitterPropertiesWindowTest, TheRateLabelHoldsItsLongestText)
{
    ShowActive();
    const QFontMetrics metrics(m_dialog->m_fpsText->font());
    EXPECT_GE(m_dialog->m_fpsText->contentsRect().width(), metrics.horizontalAdvance(QStringLiteral("120.0 fps")));
}

// The "max" label at the top of a particle type's stepped graph is drawn whole: read from the
// screen, the label column's top row holds none of its ink and the rows below it do.
TEST_F(EmitterPropertiesWindowTest, TheTopValueLabelOfTheGraphIsNotCut)
{
    ShowActive();
    ClickTreeItem(Item({0, 0, 10000, PROP_PT_NUMBER}));
    CGraphCtrl& graph = m_dialog->m_behaviorPage->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph, kWindowWaitMs));
    QTest::qWait(100);
    const QPoint origin = graph.mapToGlobal(QPoint(0, 0));
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto inkInRow = [&](int y) {
        for (int x = 0; x < kGraphValueLabelRight; ++x)
            if (qGray(screen.pixel(origin.x() + x, origin.y() + y)) < 128)
                return true;
        return false;
    };
    EXPECT_FALSE(inkInRow(0));
    bool inkBelow = false;
    for (int y = 1; y < graph.fontMetrics().height() + 2; ++y)
        inkBelow = inkBelow || inkInRow(y);
    EXPECT_TRUE(inkBelow);
}

} // namespace
