/*
 * Drives the layer list widget through synthetic mouse and wheel events, its context menu and
 * direct calls, and checks the stage layers and the host call log that follow. SetUp builds the
 * view over the fixture's stage and host. It replaces the name dialog with a lambda that records
 * each offered name and returns m_enteredName, where an empty optional stands for Cancel. Click
 * points come from CLayerRowLayout, fetched again after a resize, scroll or layer change because
 * row positions depend on them. The last test runs CLayerNameDlg alone, closing its modal loop
 * from a zero-delay timer.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include "mainwnd/layers/LayerNameDlg.h"
#include "mainwnd/layers/LayersView.h"
#include "tests/mainwnd/layers/LayersFixture.h"

using Strings = std::vector<std::string>;

class LayersViewTest : public LayersFixture
{
protected:
    void SetUp() override
    {
        LayersFixture::SetUp();
        m_view = std::make_unique<CLayersView>(m_app);
        m_view->SetHost(m_host);
        m_view->SetNameDialog([this](const std::string& name) {
            m_offeredNames.push_back(name);
            return m_enteredName;
        });
        m_view->resize(220, 400);
        m_view->show();
        // Showing the view may already call the host; clearing the log leaves each test only the
        // calls it causes.
        m_host.m_calls.clear();
    }
    void TearDown() override
    {
        m_view.reset();
        LayersFixture::TearDown();
    }

    void Send(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QWidget* viewport = m_view->viewport();
        // The event's button is always the left one, while `buttons` is the held state after the
        // event, so a release passes NoButton.
        QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    void Click(QPoint point)
    {
        Send(QEvent::MouseButtonPress, point, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
    // As the window system delivers it: a click, then the double click in place of the second press.
    void DoubleClick(QPoint point)
    {
        Click(point);
        Send(QEvent::MouseButtonDblClick, point, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
    void Wheel(int delta)
    {
        // 120 units of angle delta make one wheel notch; the pixel delta is empty, so the view
        // sees only the angle delta.
        QWheelEvent event(QPointF(50, 50), m_view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view->viewport(), &event);
    }
    QPoint IconCentre(int layer, int icon) const
    {
        const CLayerRowLayout layout = m_view->Layout();
        // Points 8 px in from the icon's top-left corner, on the strip of the given layer's row.
        return {layout.IconLeft(icon) + 8, layout.IconStripTop(layer) + 8};
    }
    QAction* MenuAction(QMenu& menu, int command)
    {
        // Commands are matched by the int stored in each action's data(); an absent command
        // records a non-fatal failure and yields nullptr.
        for (QAction* action : menu.actions())
            if (action->data().toInt() == command)
                return action;
        ADD_FAILURE() << "no command " << command;
        return nullptr;
    }

    std::unique_ptr<CLayersView> m_view;
    std::vector<std::string> m_offeredNames;
    std::optional<std::string> m_enteredName;
};

TEST_F(LayersViewTest, ClickChoosesARowOrFlipsTheSwitchUnderIt)
{
    const CLayerRowLayout layout = m_view->Layout();
    // Choosing row 0 reports the tree selection before the redraw, in that order.
    Click({180, layout.RowOrigin(0) + 1});
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_EQ(m_host.m_calls, (Strings{"tree layer 0", "redraw"}));

    // A switch on another row flips without choosing that row.
    m_host.m_calls.clear();
    Click(IconCentre(2, 2));
    EXPECT_EQ(m_stage.m_currentLayer, 0);
    EXPECT_EQ(Layer(2).m_showParticles, 0);
    EXPECT_EQ(m_host.m_calls, (Strings{"redraw"}));

    // Layer 1 gets a keyed pixel first; icon 0 then turns its colour keys on and marks the project
    // modified once.
    LoadKeyedPixel(Layer(1));
    Click(IconCentre(1, 0));
    EXPECT_EQ(Layer(1).m_colorKeysOn, 1);
    EXPECT_EQ(m_host.Count("modified"), 1);
}

TEST_F(LayersViewTest, WithOneLayerAClickChangesNothing)
{
    m_stage.m_layers.resize(1);
    m_stage.m_currentLayer = 0;
    // The layout must be refreshed after shrinking to one layer, or the click would be placed by
    // the old three-row layout.
    m_view->UpdateScrollSizes();
    Click({180, m_view->Layout().RowOrigin(0) + 1});
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayersViewTest, DoubleClickBelowTheRowsAddsALayerOfferedForRenaming)
{
    m_enteredName = "Clouds";
    const CLayerRowLayout layout = m_view->Layout();
    // Below the last row there is no layer; with three layers the new one is offered as "Layer 3",
    // appended and made current.
    DoubleClick({100, layout.TotalHeight() + 10});

    EXPECT_EQ(m_offeredNames, (Strings{"Layer 3"}));
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky", "Clouds"}));
    EXPECT_EQ(m_stage.m_currentLayer, 3);
    EXPECT_EQ(m_host.Count("modified"), 1);

    // Cancel keeps the offered name.
    m_enteredName.reset();
    DoubleClick({100, m_view->Layout().TotalHeight() + 10});
    EXPECT_EQ(Layer(4).m_name, "Layer 4");
}

TEST_F(LayersViewTest, DoubleClickOnTheNameRenamesOnTheThumbnailLoadsTheBackground)
{
    const CLayerRowLayout layout = m_view->Layout();
    m_enteredName = "Haze";
    DoubleClick({100, layout.RowOrigin(1) + 2});
    EXPECT_EQ(m_offeredNames, (Strings{"Middle"}));
    EXPECT_EQ(Layer(1).m_name, "Haze");
    EXPECT_EQ(m_host.Count("rebuild tree"), 1);
    EXPECT_EQ(m_host.Count("modified"), 1);

    // At x = 10 the point is on the thumbnail, which loads a background and offers no name.
    DoubleClick({10, layout.RowOrigin(1) + 20});
    EXPECT_EQ(m_host.Count("load background"), 1);
    EXPECT_EQ(m_offeredNames.size(), 1u);
}

TEST_F(LayersViewTest, ANameWithoutAVisibleCharacterIsRefused)
{
    const CLayerRowLayout layout = m_view->Layout();
    // Both the empty name and the all-space name are refused, so no modification is reported.
    for (const char* blank : {"", "  "})
    {
        m_enteredName = blank;
        DoubleClick({100, layout.RowOrigin(1) + 2});
        EXPECT_EQ(Layer(1).m_name, "Middle") << '"' << blank << '"';
    }
    EXPECT_EQ(m_host.Count("modified"), 0);

    // A new layer keeps the name it was offered with.
    m_enteredName = " ";
    DoubleClick({100, layout.TotalHeight() + 10});
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky", "Layer 3"}));

    // Spaces around a visible character are part of the name.
    m_enteredName = " Fog ";
    DoubleClick({100, m_view->Layout().RowOrigin(3) + 2});
    EXPECT_EQ(Layer(3).m_name, " Fog ");
}

TEST_F(LayersViewTest, ContextMenuGreysWhatCannotBeDoneAndTicksTheModes)
{
    // With one layer nothing can be deleted or moved, but a new layer can still be added.
    m_stage.m_layers.resize(1);
    m_stage.m_currentLayer = 0;
    LoadKeyedPixel(Layer(0));

    std::unique_ptr<QMenu> menu = m_view->CreateContextMenu();
    EXPECT_EQ(MenuAction(*menu, CLayersView::kCommandDeleteLayer)->text(), "&Delete Layer");
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandDeleteLayer)->isEnabled());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandMoveUp)->isEnabled());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandMoveDown)->isEnabled());
    EXPECT_TRUE(MenuAction(*menu, CLayersView::kCommandNewLayer)->isEnabled());
    EXPECT_TRUE(MenuAction(*menu, CLayersView::kCommandBackgroundImage)->isChecked());
    // No transparency dialog yet.
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandTransparency)->isEnabled());
    EXPECT_TRUE(MenuAction(*menu, CLayersView::kCommandCurrentObjectsOnly)->isChecked());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandCurrentParticlesOnly)->isChecked());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandCurrentBgOnly)->isChecked());
    EXPECT_TRUE(MenuAction(*menu, CLayersView::kCommandAllObjectsOnTop)->isChecked());

    // The menu is a snapshot: a freshly created menu is needed to see the toggled mode.
    MenuAction(*menu, CLayersView::kCommandAllObjectsOnTop)->trigger();
    EXPECT_EQ(m_host.Count("objects in layers"), 1);
    EXPECT_FALSE(MenuAction(*m_view->CreateContextMenu(), CLayersView::kCommandAllObjectsOnTop)->isChecked());
}

TEST_F(LayersViewTest, MenuMovesAndDeletesTheCurrentLayer)
{
    std::unique_ptr<QMenu> menu = m_view->CreateContextMenu();
    // From current layer 1, "up" swaps it with layer 2, so higher indexes are higher rows, and the
    // current index follows the moved layer.
    MenuAction(*menu, CLayersView::kCommandMoveUp)->trigger();
    EXPECT_EQ(Names(), (Strings{"Ground", "Sky", "Middle"}));
    EXPECT_EQ(m_stage.m_currentLayer, 2);

    // The delete asks for confirmation; the queued Yes lets it go ahead, and current falls back to
    // index 1.
    m_ui.QueueAnswer(Answer::Yes);
    MenuAction(*m_view->CreateContextMenu(), CLayersView::kCommandDeleteLayer)->trigger();
    EXPECT_EQ(Names(), (Strings{"Ground", "Sky"}));
    EXPECT_EQ(m_stage.m_currentLayer, 1);
}

TEST_F(LayersViewTest, WhileTheStageEditsPointsNoOtherLayerIsChosenOrAdded)
{
    // While the stage edits points, row clicks and adding are ignored, current stays at the
    // fixture's layer 1, and the menu greys every structural command.
    m_host.m_mouseEdit = true;
    const CLayerRowLayout layout = m_view->Layout();
    Click({180, layout.RowOrigin(0) + 1});
    DoubleClick({100, layout.TotalHeight() + 10});
    EXPECT_EQ(m_stage.m_currentLayer, 1);
    EXPECT_EQ(Names(), (Strings{"Ground", "Middle", "Sky"}));
    EXPECT_TRUE(m_offeredNames.empty());

    std::unique_ptr<QMenu> menu = m_view->CreateContextMenu();
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandNewLayer)->isEnabled());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandDeleteLayer)->isEnabled());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandMoveUp)->isEnabled());
    EXPECT_FALSE(MenuAction(*menu, CLayersView::kCommandMoveDown)->isEnabled());
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(LayersViewTest, WheelScrollsALineForEachNotch)
{
    // Twelve layers in a 120 px view need a scroll range of over two lines, a line being half a
    // row.
    for (int i = 0; i < 9; ++i)
        m_stage.m_layers.emplace_back(std::make_unique<CLayer>());
    m_view->resize(220, 120);
    m_view->UpdateScrollSizes();
    QScrollBar* bar = m_view->verticalScrollBar();
    const int line = m_view->Layout().RowHeight() / 2;
    ASSERT_GT(bar->maximum(), 2 * line);

    // A half notch alone does not scroll; the second half completes a notch and scrolls one line
    // down, since a negative delta moves the value up.
    Wheel(-60);
    EXPECT_EQ(bar->value(), 0);
    Wheel(-60);
    EXPECT_EQ(bar->value(), line);
    Wheel(-120);
    EXPECT_EQ(bar->value(), 2 * line);
    Wheel(+120);
    EXPECT_EQ(bar->value(), line);

    // Rows are hit where they are shown: the second row from the top is now under y = line.
    Click({200, m_view->Layout().RowHeight() + 5 - line});
    EXPECT_EQ(m_stage.m_currentLayer, 10);
}

TEST_F(LayersViewTest, AtTheDefaultColumnWidthEveryIconShowsBesideTheScrollBar)
{
    // Enough layers for the scroll bar, on the stage shape with the widest thumbnail.
    for (int i = 0; i < 5; ++i)
        m_stage.m_layers.emplace_back(std::make_unique<CLayer>());
    // Events are processed before and after UpdateScrollSizes so the vertical bar's appearance and
    // the viewport width settle before measuring.
    m_stage.m_stageWidth = 720;
    m_stage.m_stageHeight = 486;
    m_view->resize(150, 200);
    QApplication::processEvents();
    m_view->UpdateScrollSizes();
    QApplication::processEvents();

    ASSERT_TRUE(m_view->verticalScrollBar()->isVisible());
    const CLayerRowLayout layout = m_view->Layout();
    const int lastIcon = CLayerRowLayout::kIconCount - 1;
    EXPECT_LE(layout.IconLeft(lastIcon) + CLayerRowLayout::kIconSize, m_view->viewport()->width());
    EXPECT_EQ(m_view->horizontalScrollBar()->maximum(), 0);

    // The background switch of the top row is drawn: its frame shows on the white row.
    const QImage image = m_view->viewport()->grab().toImage();
    // The top row belongs to the last layer; more than 20 non-white pixels in its last icon box
    // show the frame was drawn.
    const int top = layout.IconStripTop(layout.LayerCount() - 1);
    int inkPixels = 0;
    for (int y = top; y < top + CLayerRowLayout::kIconSize; ++y)
        for (int x = layout.IconLeft(lastIcon); x < layout.IconLeft(lastIcon) + CLayerRowLayout::kIconSize; ++x)
            inkPixels += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(inkPixels, 20);
}

TEST_F(LayersViewTest, ANewLayersRowIsScrolledIntoView)
{
    for (int i = 0; i < 7; ++i)
        m_stage.m_layers.emplace_back(std::make_unique<CLayer>());
    m_view->resize(220, 150);
    m_view->UpdateScrollSizes();
    QScrollBar* bar = m_view->verticalScrollBar();
    // At the maximum the bottom rows are shown; adding a layer puts its row at the top, so the
    // view must scroll back to 0.
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);

    // The new layer is the last one, whose row is at the top.
    m_enteredName = "Rain";
    m_view->RunCommand(CLayersView::kCommandNewLayer);
    ASSERT_EQ(m_stage.m_layers.back()->m_name, "Rain");
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(LayersViewTest, FrameInformationEndsInsideThePane)
{
    CLayer& sky = Layer(2);
    // Twelve files starting at frame 4998 are shown as "12 @ 4999". Its rightmost dark pixel must
    // fall within 4 px left of the right margin, so the text is right-aligned and not clipped.
    for (int i = 0; i < 12; ++i)
        sky.m_imageFiles.push_back("s" + std::to_string(i));
    sky.m_imageCount = 12;
    sky.m_imageStartFrame = 4998;
    const QImage image = m_view->viewport()->grab().toImage();

    const CLayerRowLayout layout = m_view->Layout();
    const int width = m_view->viewport()->width();
    int rightmostInk = -1;
    for (int y = layout.FileLineTop(2); y < layout.FileLineTop(2) + layout.TextHeight(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                rightmostInk = std::max(rightmostInk, x);
    // "12 @ 4999" ends at the right margin, measured with the font it is drawn in.
    EXPECT_LT(rightmostInk, width - CLayerRowLayout::kMargin);
    EXPECT_GE(rightmostInk, width - CLayerRowLayout::kMargin - 4);
}

TEST_F(LayersViewTest, SelectLayerRowAppliesTheModes)
{
    // Choosing row 2 applies the fixture's modes, leaving objects shown on the current layer only;
    // row 7 does not exist and is ignored.
    m_view->SelectLayerRow(2);
    EXPECT_EQ(m_stage.m_currentLayer, 2);
    EXPECT_EQ((std::vector<int>{Layer(0).m_showObjects, Layer(1).m_showObjects, Layer(2).m_showObjects}),
              (std::vector<int>{0, 0, 1}));
    m_view->SelectLayerRow(7);
    EXPECT_EQ(m_stage.m_currentLayer, 2);
}

TEST_F(LayersViewTest, RowsShowTheThumbnailUprightAndTheCurrentRowTinted)
{
    // Sky's thumbnail (56 x 42 for the 320 x 240 stage), stored bottom row first: a blue bottom
    // row under red rows.
    CLayer& sky = Layer(2);
    sky.m_imageFiles = {"plate.png"};
    sky.m_imageCount = 1;
    sky.m_combinedWidth = 56;
    sky.m_combinedHeight = 42;
    // Pixels are RGBA, four bytes each; the first stored row (y = 0) is blue and ends up at the
    // bottom when drawn upright.
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 56; ++x)
            sky.m_combinedPixels.insert(sky.m_combinedPixels.end(),
                                        {std::uint8_t(y == 0 ? 0 : 255), 0, std::uint8_t(y == 0 ? 255 : 0), 255});
    const QImage image = m_view->viewport()->grab().toImage();
    const CLayerRowLayout layout = m_view->Layout();

    const int top = layout.RowOrigin(2);
    // The thumbnail starts at x = 4, so its last column is 59 and x = 60 is row background.
    EXPECT_EQ(image.pixelColor(4, top), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(59, top + 41), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(60, top + 41), QColor(Qt::white));
    // Layer 1 (current) is tinted over the full width; without a background its thumbnail is grey.
    EXPECT_EQ(image.pixelColor(image.width() - 1, layout.RowOrigin(1) - 3), QColor(255, 210, 210));
    EXPECT_EQ(image.pixelColor(4, layout.RowOrigin(1)), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(image.width() - 1, layout.RowOrigin(0)), QColor(Qt::white));
}

TEST(LayerNameDlgTest, ShowsTheNameAndReturnsTheEnteredOneOnOkOnly)
{
    CLayerNameDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Layer Name");
    dialog.m_name = "Layer 2";
    QString shown;
    // exec() blocks in a modal loop; the zero-delay timer runs inside it, reads the shown name,
    // edits it and closes the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.NameEdit()->text();
        dialog.NameEdit()->setText("Mist");
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(shown, "Layer 2");
    EXPECT_EQ(dialog.m_name, "Mist");

    // Reject discards the typed "Fog", so m_name keeps the last accepted name.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.NameEdit()->setText("Fog");
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(dialog.m_name, "Mist");
}
