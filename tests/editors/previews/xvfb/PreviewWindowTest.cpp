// The preview window and the library preview pane on an X server: what a paint, playing or
// paused, leaves in the window's framebuffer, the zoom across a resize, and the pane's pausing and focus rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTimer>
#include <QOpenGLContext>
#include <QRect>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "editors/previews/ETPreviewView.h"
#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/LibraryEmitterLoading.h"
#include "editors/previews/PreviewControls.h"
#include "mainwnd/frame/PreviewPaneRepaint.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Deflector.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "support/MenuMnemonics.h"
#include "support/WindowWaits.h"

namespace
{
// The library emitter type that every test plays; SetUp looks it up by this exact name in each
// folder of the default library.
const char* const kPlayedEffect = "Fire";

// Builds the default library into m_app for each test and records in m_effect where the played
// effect sits, so tests can load it or select it by folder and type index.
class PreviewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        // No loop breaks early, so if the name appeared in several folders the last match would
        // win; with no match m_effect keeps its {-1, -1} start.
        for (std::size_t f = 0; f < m_app.m_emitterFolders.size(); ++f)
        {
            const auto& types = m_app.m_emitterFolders[f]->m_emitterTypes;
            for (std::size_t i = 0; i < types.size(); ++i)
                if (types[i]->m_name == kPlayedEffect)
                    m_effect = {static_cast<int>(f), static_cast<int>(i)};
        }
        // A fatal failure in SetUp stops googletest from running the test body, so no test runs
        // with an effect that was not found.
        ASSERT_NE(m_effect.first, -1);
    }

    void Show(QWidget& widget, int width, int height)
    {
        // Resizing before show gives the first exposed frame the asked size; the exposure wait
        // fails the test if the server never maps the window within kWindowWaitMs.
        widget.resize(width, height);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget, kWindowWaitMs));
    }

    // The preview shown and playing the effect at the centre of its scene.
    void Play(CEmitterPreviewWnd& preview, CEmitter& emitter, int width, int height)
    {
        // The emitter is loaded and attached, and the window is marked ready and unpaused, all
        // before it is shown, so its first paint already plays; SetupProjection runs last, once a
        // valid context is confirmed.
        ASSERT_TRUE(LoadLibraryEmitterInto(m_app, emitter, m_effect.first, m_effect.second));
        preview.m_emitter = &emitter;
        preview.m_ready = 1;
        preview.m_paused = 0;
        Show(preview, width, height);
        ASSERT_TRUE(preview.context() != nullptr && preview.context()->isValid()) << "no OpenGL context";
        preview.SetupProjection();
    }

    CGlintmoteApp m_app;
    // Folder index and type index of kPlayedEffect; -1 in either means not found.
    std::pair<int, int> m_effect{-1, -1};
    // Read through the blur test's callback, which changes it between rounds of painting.
    int m_motionBlurFrames = 3;
};

namespace
{
// Pixels of `image` inside `area` that are not `colour`.
int PixelsOtherThan(const QImage& image, const QRect& area, QRgb colour)
{
    int others = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            others += image.pixel(x, y) != colour ? 1 : 0;
    return others;
}
} // namespace

// Paused, the window steps nothing: it shows the last frame it drew, across a resize at its top
// left, on the preview colour; before any frame, and once the colour changes, only the colour.
TEST_F(PreviewWindowTest, APausedPaintShowsTheLastFrameDrawnWithoutSteppingOrOnlyTheColour)
{
    const QRgb green = qRgba(10, 200, 30, 255);
    m_app.m_previewColor = {10, 200, 30};
    // Each window takes a callback; the blur test has it return its blur frame count, and here it
    // returns a constant 1.
    CEmitterPreviewWnd never(m_app, [] { return 1; });
    // Ready, but with no emitter attached and never played, so a paint has nothing to step or draw
    // and m_framesDrawn stays 0.
    never.m_ready = 1;
    Show(never, 64, 48);
    const QImage unplayed = never.grabFramebuffer();
    ASSERT_EQ(unplayed.size(), QSize(64, 48));
    EXPECT_EQ(PixelsOtherThan(unplayed, unplayed.rect(), green), 0);
    EXPECT_EQ(never.m_framesDrawn, 0);

    CEmitterPreviewWnd preview(m_app, [] { return 1; });
    CEmitter emitter;
    Play(preview, emitter, 128, 96);
    QImage last;
    // Each grabFramebuffer paints once; while playing that draws and steps one frame, so after 30
    // grabs `last` holds the 30th frame.
    for (int i = 0; i < 30; ++i)
        last = preview.grabFramebuffer();
    // More than 20 pixels off the background shows particles in the frame, so the later equality
    // checks compare a real frame and not a plain fill.
    ASSERT_GT(PixelsOtherThan(last, last.rect(), green), 20) << "no particles to keep";
    preview.m_paused = 1;
    const int drawn = preview.m_framesDrawn;
    const int frame = preview.m_frame;
    EXPECT_EQ(preview.grabFramebuffer(), last);

    // Growing from 128 by 96 to 160 by 120 leaves the old frame in the top-left 128 by 96 block,
    // and the strips x 128 to 159 and y 96 to 119 must be plain green.
    preview.resize(160, 120);
    QCoreApplication::processEvents();
    const QImage resized = preview.grabFramebuffer();
    ASSERT_EQ(resized.size(), QSize(160, 120));
    EXPECT_EQ(resized.copy(last.rect()), last);
    EXPECT_EQ(PixelsOtherThan(resized, QRect(128, 0, 32, 120), green), 0);
    EXPECT_EQ(PixelsOtherThan(resized, QRect(0, 96, 160, 24), green), 0);
    // Neither the resize nor the grabs may draw or step: both counters stay where pausing left
    // them.
    EXPECT_EQ(preview.m_framesDrawn, drawn);
    EXPECT_EQ(preview.m_frame, frame);

    // Changed while still paused; the next paint is checked for the new red alone, with no pixel
    // left from the kept frame.
    m_app.m_previewColor = {200, 10, 30};
    const QImage recoloured = preview.grabFramebuffer();
    EXPECT_EQ(PixelsOtherThan(recoloured, recoloured.rect(), qRgba(200, 10, 30, 255)), 0);
}

TEST_F(PreviewWindowTest, PlayingPaintDrawsParticlesOverAnOpaqueWindow)
{
    // A black background lets any pixel with a non-zero colour channel count as lit.
    m_app.m_previewColor = {0, 0, 0};
    CEmitterPreviewWnd preview(m_app, [] { return 1; });
    CEmitter emitter;
    Play(preview, emitter, 128, 128);
    const int drawn = preview.m_framesDrawn;
    QImage image;
    for (int i = 0; i < 30; ++i)
        image = preview.grabFramebuffer();
    EXPECT_EQ(preview.m_framesDrawn, drawn + 30);
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = image.pixel(x, y);
            // Every pixel must be fully opaque, particles included, so no blend leaves the
            // framebuffer partly transparent.
            ASSERT_EQ(qAlpha(pixel), 255) << x << ", " << y;
            lit += (qRed(pixel) | qGreen(pixel) | qBlue(pixel)) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
}

TEST_F(PreviewWindowTest, AWindowShownBeforeItIsReadyGetsItsTexturesAtItsFirstReadyPaint)
{
    m_app.m_previewColor = {0, 0, 0};
    CEmitterPreviewWnd preview(m_app, [] { return 1; });
    Show(preview, 96, 96);
    ASSERT_TRUE(preview.context() != nullptr && preview.context()->isValid()) << "no OpenGL context";
    // A paint while not ready and with no emitter must not load the library's shape textures; the
    // empty list checks it.
    preview.grabFramebuffer();
    EXPECT_TRUE(m_app.m_shapeTextures.m_libAlphaTextures.empty());

    CEmitter emitter;
    ASSERT_TRUE(LoadLibraryEmitterInto(m_app, emitter, m_effect.first, m_effect.second));
    preview.m_emitter = &emitter;
    preview.m_ready = 1;
    preview.m_paused = 0;
    // The same steps as Play, but taken after the window is already shown and has painted once.
    preview.SetupProjection();
    QImage image;
    for (int i = 0; i < 30; ++i)
        image = preview.grabFramebuffer();
    EXPECT_FALSE(m_app.m_shapeTextures.m_libAlphaTextures.empty());
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 20);
}

TEST_F(PreviewWindowTest, BlurredPaintLeavesTheStageBlurWeight)
{
    // Capturing this lets the loop below change m_motionBlurFrames between rounds, and the window
    // reads the new count through the callback.
    CEmitterPreviewWnd preview(m_app, [this] { return m_motionBlurFrames; });
    CEmitter emitter;
    Play(preview, emitter, 64, 64);
    preview.m_motionBlur = 1;
    // After five blurred paints with 3 blur frames, and five more with 0, the stage's weight must
    // still read exactly 0.5.
    m_app.m_motionBlurStep = 0.5f;
    for (int frames : {3, 0})
    {
        m_motionBlurFrames = frames;
        for (int i = 0; i < 5; ++i)
            preview.grabFramebuffer();
        EXPECT_EQ(m_app.m_motionBlurStep, 0.5f) << frames << " blur frames";
    }
}

TEST_F(PreviewWindowTest, ZoomHoldsAcrossAResize)
{
    CEmitterPreviewWnd preview(m_app, [] { return 1; });
    CPreviewControls controls(m_app, preview);
    CEmitter emitter;
    // At 400 by 200 and then 400 % zoom the scene is a quarter of the window, 100 by 50, with the
    // emitter centred at 50, 25.
    Play(preview, emitter, 400, 200);
    ASSERT_TRUE(controls.RunCommand(ID_PREVIEW_ZOOM_400));
    EXPECT_EQ(preview.m_sceneWidth, 100);
    EXPECT_EQ(preview.m_sceneHeight, 50);
    EXPECT_FLOAT_EQ(emitter.m_x, 50.0f);
    EXPECT_FLOAT_EQ(emitter.m_y, 25.0f);

    // Doubling the window to 800 by 400 at the same zoom doubles the scene to 200 by 100 but
    // leaves the emitter at 50, 25.
    preview.resize(800, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.width() == 800; }, kWindowWaitMs));
    EXPECT_EQ(preview.m_sceneWidth, 200);
    EXPECT_EQ(preview.m_sceneHeight, 100);
    // The press at window point 200, 100 is scene point 200 / 4, 100 / 4 = 50, 25, the emitter's
    // own place, so pressing alone moves nothing.
    QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_FLOAT_EQ(emitter.m_x, 50.0f);
    EXPECT_FLOAT_EQ(emitter.m_y, 25.0f);
    // Moving 8 window pixels right moves the emitter 8 / 4 = 2 scene units at 400 %, from 50 to
    // 52.
    QTest::mouseMove(&preview, QPoint(208, 100));
    EXPECT_FLOAT_EQ(emitter.m_x, 52.0f);
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, QPoint(208, 100));
    EXPECT_EQ(preview.m_dragging, 0);

    // The zoomed scene fills the window: the emitter drawn at the scene's centre lights the
    // window's centre.
    m_app.m_previewColor = {0, 0, 0};
    preview.SetupProjection();
    QImage image;
    for (int i = 0; i < 30; ++i)
        image = preview.grabFramebuffer();
    // Starting left at the width and right at -1 makes left > right when nothing is lit, so the
    // ASSERT_LE below fails.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(left, right);
    // The lit columns' midpoint, halved in integers, must lie within 120 pixels of x = 400, half
    // the 800-pixel width.
    EXPECT_NEAR((left + right) / 2, 400, 120);
}

// Pane tests start with the played effect selected in the library, so a pane plays it from its
// first show.
class PreviewPaneTest : public PreviewWindowTest
{
protected:
    void SetUp() override
    {
        PreviewWindowTest::SetUp();
        m_app.m_selectedLibraryFolder = m_effect.first;
        m_app.m_selectedLibraryEmitter = m_effect.second;
    }
};

TEST_F(PreviewPaneTest, PlaysTheSelectedEmitterFromTheFirstShowAndSuspendsOnce)
{
    CETPreviewView pane(m_app, [] { return 1; });
    Show(pane, 200, 150);
    const CEmitterGroup& folder = *m_app.m_emitterFolders[static_cast<std::size_t>(m_effect.first)];
    EXPECT_TRUE(pane.IsPlaying());
    EXPECT_EQ(pane.Preview().m_emitter, &pane.Emitter());
    EXPECT_EQ(pane.Emitter().m_emitterType, folder.m_emitterTypes[static_cast<std::size_t>(m_effect.second)].get());
    EXPECT_EQ(pane.Preview().geometry(), pane.rect());
    // The 200 by 150 pane places the emitter at its centre, 100, 75.
    EXPECT_FLOAT_EQ(pane.Emitter().m_x, 100.0f);
    EXPECT_FLOAT_EQ(pane.Emitter().m_y, 75.0f);
    // Frames keep being drawn with no grabs, so the pane paints on its own while playing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Preview().m_framesDrawn > 2; }, kWindowWaitMs));

    // SuspendPreview returns 1 when it paused a playing preview; a second call finds it paused and
    // returns 0.
    EXPECT_EQ(pane.SuspendPreview(), 1);
    EXPECT_EQ(pane.SuspendPreview(), 0);
    EXPECT_EQ(pane.Preview().m_paused, 1);

    // While m_app.m_playing is set, ResumePreview leaves the pane stopped; once cleared, the same
    // call restarts it.
    m_app.m_playing = 1;
    pane.ResumePreview();
    EXPECT_FALSE(pane.IsPlaying());
    m_app.m_playing = 0;
    pane.ResumePreview();
    EXPECT_TRUE(pane.IsPlaying());
    EXPECT_EQ(pane.Preview().m_paused, 0);

    // After ShutDownPreview there is nothing to suspend, and resuming no longer starts it.
    pane.ShutDownPreview();
    EXPECT_EQ(pane.SuspendPreview(), 0);
    pane.ResumePreview();
    EXPECT_FALSE(pane.IsPlaying());
}

// A command that changes the preview colour while the pane is paused repaints the pane: the
// screen then shows the new colour alone, not the last frame drawn on the old one.
TEST_F(PreviewPaneTest, APausedPaneShowsANewPreviewColourAtOnce)
{
    m_app.m_previewColor = {10, 200, 30};
    CETPreviewView pane(m_app, [] { return 1; });
    Show(pane, 200, 150);
    // More than 10 drawn frames means green frames have been drawn before pausing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.Preview().m_framesDrawn > 10; }, kWindowWaitMs));
    ASSERT_EQ(pane.SuspendPreview(), 1);

    m_app.m_previewColor = {200, 10, 30};
    RepaintPreviewPane(pane);
    const QRect area(pane.mapToGlobal(QPoint(0, 0)), pane.size());
    int others = -1;
    const bool recoloured = QTest::qWaitFor(
        [&] {
            // The screen, not the framebuffer, is read, so the check covers what was presented; it
            // is grabbed again on each poll until the pane's area is all red or the wait ends.
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            others = PixelsOtherThan(screen, area, qRgba(200, 10, 30, 255));
            return others == 0;
        },
        kWindowWaitMs);
    EXPECT_TRUE(recoloured) << others << " pixels of the pane are not the new colour";
}

TEST_F(PreviewPaneTest, TakingTheFocusPlaysAgainUnlessItCameFromTheLibraryPane)
{
    // The widgets are children of `window` and are deleted with it; the layout stacks them top to
    // bottom.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    auto* library = new QWidget(&window);
    auto* libraryTree = new QLineEdit(library);
    auto* pane = new CETPreviewView(m_app, [] { return 1; }, &window);
    pane->SetLibraryPane(library);
    layout->addWidget(elsewhere);
    layout->addWidget(library);
    layout->addWidget(pane);
    Show(window, 200, 300);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));

    // Both the library widget and a widget inside it must count as coming from the library pane.
    for (QWidget* from : {static_cast<QWidget*>(libraryTree), static_cast<QWidget*>(library)})
    {
        from->setFocus();
        // Suspending before each focus change makes any resume show up in IsPlaying.
        pane->SuspendPreview();
        pane->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), pane);
        EXPECT_FALSE(pane->IsPlaying());
    }
    // Coming from a widget outside the library, the same focus change plays again.
    elsewhere->setFocus();
    pane->setFocus();
    EXPECT_TRUE(pane->IsPlaying());
}

TEST_F(PreviewPaneTest, ZoomAndEdgesPlaceTheBorderForTheScene)
{
    CETPreviewView pane(m_app, [] { return 1; });
    Show(pane, 200, 100);
    CPreviewControls& controls = pane.Controls();
    ASSERT_NE(controls.Border(), nullptr);
    EXPECT_EQ(pane.Emitter().m_layer, controls.Layer());
    EXPECT_EQ(controls.Border()->m_hits, 0.0f);
    // Turning Edges on sets the border's m_hits from 0 to 1.
    ASSERT_TRUE(controls.RunCommand(ID_PREVIEW_EDGES));
    EXPECT_EQ(controls.Border()->m_hits, 1.0f);

    ASSERT_TRUE(controls.RunCommand(ID_PREVIEW_ZOOM_400 - 1)); // 300 %
    // At 300 % the 200 by 100 pane gives a scene of 200 / 3 = 66 by 100 / 3 = 33 in whole units.
    EXPECT_EQ(pane.Preview().m_sceneWidth, 66);
    EXPECT_EQ(pane.Preview().m_sceneHeight, 33);
    const CDeflector& border = *controls.Border();
    // The border's centre takes integer halves, 66 / 2 = 33 and 33 / 2 = 16, while its third point
    // holds 33 and 16.5, the height halved without truncation.
    EXPECT_FLOAT_EQ(border.m_x, 33.0f);
    EXPECT_FLOAT_EQ(border.m_y, 16.0f);
    ASSERT_EQ(border.m_points.size(), 5u);
    EXPECT_FLOAT_EQ(border.m_points[2]->m_x, 33.0f);
    EXPECT_FLOAT_EQ(border.m_points[2]->m_y, 16.5f);
    EXPECT_TRUE(pane.Emitter().m_particles.empty());

    // A resize keeps the zoom and remakes the border, with Edges still on.
    pane.resize(300, 150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.width() == 300; }, kWindowWaitMs));
    // 300 / 3 = 100 wide; the emitter moves to the new centre 50, 25 (150 / 3 = 50 high, halved),
    // and the border's third point to x = 50.
    EXPECT_EQ(pane.Preview().m_sceneWidth, 100);
    EXPECT_FLOAT_EQ(pane.Emitter().m_x, 50.0f);
    EXPECT_FLOAT_EQ(pane.Emitter().m_y, 25.0f);
    EXPECT_EQ(controls.Border()->m_hits, 1.0f);
    EXPECT_FLOAT_EQ(controls.Border()->m_points[2]->m_x, 50.0f);
}
} // namespace

namespace
{
// The checked item of the menu's submenu titled `title`; empty when none.
QString CheckedIn(const QMenu& menu, const QString& title)
{
    // The title is matched with its & mnemonic; the first checked item of the first matching
    // submenu is returned.
    for (const QAction* action : menu.actions())
        if (action->menu() != nullptr && action->text() == title)
            for (const QAction* item : action->menu()->actions())
                if (item->isChecked())
                    return item->text();
    return {};
}

TEST_F(PreviewPaneTest, TheMenuPausesThePreviewTicksThePresentChoicesAndRunsTheChosenOne)
{
    CETPreviewView pane(m_app, [] { return 1; });
    Show(pane, 200, 150);
    ASSERT_TRUE(pane.IsPlaying());
    // Six seconds and colour choice 2 give the menu known choices to tick: 6 s under Repeat and
    // Grey under Color, with Zoom left at 100 %.
    pane.Preview().m_repeatSeconds = 6;
    m_app.m_previewColorSel = 2;

    int pausedInMenu = -1;
    bool discardsClosingClick = false;
    QStringList items;
    QStringList checked;
    // The menu runs its own event loop inside sendEvent; this zero timer fires inside that loop,
    // once the menu is the active popup.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open the lambda does nothing and pausedInMenu stays -1, failing the check
        // after sendEvent.
        if (menu == nullptr)
            return;
        pausedInMenu = pane.Preview().m_paused;
        // WA_NoMouseReplay keeps the click that closes the menu from reaching the widget under it.
        discardsClosingClick = menu->testAttribute(Qt::WA_NoMouseReplay);
        for (const QAction* action : menu->actions())
            items << action->text();
        checked << CheckedIn(*menu, "&Zoom") << CheckedIn(*menu, "&Repeat") << CheckedIn(*menu, "&Color");
        // E is the mnemonic of Edges; choosing it closes the menu, which lets sendEvent return.
        QTest::keyClick(menu, Qt::Key_E);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), pane.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&pane, &event);

    // Paused while the menu is open, playing again once it closes, and the chosen Edges command
    // has run.
    EXPECT_EQ(pausedInMenu, 1);
    EXPECT_TRUE(discardsClosingClick);
    EXPECT_EQ(items, (QStringList{"&Edges", "Motion &Blur", "&Zoom", "&Repeat", "&Color"}));
    EXPECT_EQ(checked, (QStringList{"&100 %", "&6 s", "&Grey"}));
    EXPECT_EQ(pane.Preview().m_paused, 0);
    EXPECT_TRUE(pane.Controls().Edges());
    EXPECT_EQ(pane.Controls().Border()->m_hits, 1.0f);
}

TEST_F(PreviewPaneTest, NoTwoEntriesOfTheMenuShareAMnemonic)
{
    CETPreviewView pane(m_app, [] { return 1; });
    Show(pane, 200, 150);
    RightClickAndCheckMnemonics(pane.windowHandle(), QPoint(10, 10), "preview");
}

TEST_F(PreviewWindowTest, ColourStageIsTheProjectBackgroundWhenChosen)
{
    CEmitterPreviewWnd preview(m_app, [] { return 1; });
    CPreviewControls controls(m_app, preview);
    // Choosing the stage colour copies the background colour at that moment: a later change to
    // m_bgColor does not reach m_previewColor.
    m_app.m_bgColor = {12, 34, 56};
    ASSERT_TRUE(controls.RunCommand(ID_PREVIEW_COLOR_STAGE));
    EXPECT_EQ(m_app.m_previewColorSel, 0);
    EXPECT_EQ(m_app.m_previewColor, (CRgbColor{12, 34, 56}));
    m_app.m_bgColor = {1, 2, 3};
    EXPECT_EQ(m_app.m_previewColor, (CRgbColor{12, 34, 56}));
    // Grey is choice 2, at 128 in each channel.
    ASSERT_TRUE(controls.RunCommand(ID_PREVIEW_COLOR_WHITE - 1)); // Grey
    EXPECT_EQ(m_app.m_previewColorSel, 2);
    EXPECT_EQ(m_app.m_previewColor, (CRgbColor{128, 128, 128}));
}
} // namespace
