// The designer as a user meets it on an X11 desktop with a window manager, driven by the mouse
// and keyboard of the X server: the Emitter Properties dialog, opened from the library pane and
// for an emitter of the stage, is drawn on the screen and takes the main window's clicks away
// while it is open; an emitter dragged onto a folder of the library pane lands in that folder,
// and the mouse works on after the drop. Both emitter previews show the stage's placing cursor,
// and the library preview, paused, keeps its picture when its pane is resized; Project Settings
// pauses it and leaves the stage's picture as it was; Play pauses it on its last frame, and so
// do a menu of the menu bar and Select Mode; Stop lets it play the emitter chosen while playing.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <X11/keysym.h>

#include <exception>
#include <functional>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/LibraryEmitters.h"

namespace
{
constexpr const char* kDesignerProjectFileName = "Campfire.spf";
const std::string kStageDialogTitle = "Emitter Properties";

// A click the main window must not take shows its effect within a frame or two; this is many.
constexpr int kNoReactionMs = 3000;
// Grabs in a row, 50 ms apart, that show an area unchanged before it counts as settled.
constexpr int kQuietGrabs = 10;
// A row's selection is wider than this; a toolbar picture is not.
constexpr int kMinSelectionWidth = 40;
// The menu bar's top rows show little but the window background.
constexpr int kMenuBarRows = 16;
// The dialog's window manager frame: title bar and borders around its own window.
constexpr int kFrameMargin = 32;
// The drag moves the pointer this far per step, as a hand's move arrives in several events.
constexpr int kDragStep = 3;

// A drawn dialog shows the window background around its controls, in many colours; one left
// black shows none. Its bottom right holds OK and Cancel: background with dark text and frames.
constexpr double kMinDialogBackground = 0.08;
constexpr int kMinDialogColours = 40;
constexpr int kButtonRowHeight = 40;
constexpr double kMinButtonRowBackground = 0.3;
constexpr int kMinButtonRowDarkPixels = 40;

// The rows at the start, with the window's settings below: the library pane shows the "Fire and
// Smoke" folder open with its Fire emitter selected, then Smoke, then the closed "Sparkle"
// folder; the project tree shows the layer with its Offset track selected, then Angle, then the
// layer's Fire emitter.
enum LibraryRow
{
    kFireAndSmokeFolderRow,
    kFireEmitterRow,
    kSmokeEmitterRow,
    kSparkleFolderRow,
};
enum ProjectRow
{
    kLayerRow,
    kOffsetRow,
    kAngleRow,
    kStageFireRow,
};

// An item view's rows on the screen, known from the bar under its selected row: every row is
// as high as the bar.
struct CRows
{
    QRect selection;
    int selectedRow = 0;

    int Top(int row) const { return selection.top() + (row - selectedRow) * selection.height(); }
    QPoint At(int row) const
    {
        return QPoint(selection.left() + selection.width() * 3 / 4, Top(row) + selection.height() / 2);
    }
    QRect Span(int first, int last) const
    {
        return QRect(selection.left(), Top(first), selection.width(), (last - first + 1) * selection.height());
    }
};

// The selections of the library pane (the right-most bar) and of the project tree (the other
// bar in the same colour), in screen coordinates.
struct CSelections
{
    std::optional<QRect> library;
    std::optional<QRect> project;
};

CSelections FindSelections(const QImage& window, const QPoint& origin)
{
    const std::vector<QRect> bars = SelectionBars(window, kMinSelectionWidth);
    CSelections found;
    for (const QRect& bar : bars)
        if (!found.library || bar.left() > found.library->left())
            found.library = bar;
    if (!found.library)
        return found;
    const QRgb highlight = window.pixel(found.library->topLeft());
    for (const QRect& bar : bars)
        if (bar.left() < found.library->left() && window.pixel(bar.topLeft()) == highlight)
            found.project = bar;
    found.library = found.library->translated(origin);
    if (found.project)
        found.project = found.project->translated(origin);
    return found;
}

// The previews' background in the tests of the previews: grey, which the stage, its border
// aside, does not show.
constexpr QRgb kPreviewGrey = qRgb(128, 128, 128);
constexpr int kGreyPreviewColorSel = 2;
// A preview's background shows in rows of at least this many pixels.
constexpr int kMinPreviewRun = 60;
// The flames of a preview cover far more pixels than this.
constexpr int kMinFlamePixels = 200;
// How far the splitter between the stage and the library panes is dragged to the left.
constexpr int kSplitterDrag = 80;
// Long enough for a cursor to follow the pointer into another window.
constexpr int kCursorMs = 3000;
// From the Play button's centre into the frame box beside it.
constexpr int kFrameBoxOffset = 40;
// A point on the menu bar's first title, "File", from the window's top left.
constexpr QPoint kFileMenuTitle{16, 10};

// The preview inside `within`, in the coordinates of `shot`: the most rows that show the
// preview grey from one column to another, at least kMinPreviewRun pixels wide; rows crossed by
// flames and the frames of other controls drawn in the same grey do not count.
std::optional<QRect> PreviewArea(const QImage& shot, const QRect& within)
{
    struct CSpan
    {
        QRect rows;
        int count = 0;
    };
    std::map<std::pair<int, int>, CSpan> spans;
    const QRect inside = within.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right();) {
            int end = x;
            while (end <= inside.right() && (shot.pixel(end, y) & RGB_MASK) == (kPreviewGrey & RGB_MASK))
                ++end;
            if (end - x >= kMinPreviewRun) {
                CSpan& span = spans[{x, end}];
                span.rows |= QRect(x, y, end - x, 1);
                ++span.count;
            }
            x = end + 1;
        }
    const CSpan* most = nullptr;
    for (const auto& [columns, span] : spans)
        if (!most || span.count > most->count)
            most = &span;
    if (!most)
        return std::nullopt;
    return most->rows;
}

// Pixels of `area` that are not a grey: the flames.
int FlamePixels(const QImage& shot, const QRect& area)
{
    int flames = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            flames += qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel) ? 1 : 0;
        }
    return flames;
}

class DesignerWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // A window wider than the dialog by the left panes and the library pane, so that both
        // show beside it.
        CSettingsStore settings(SettingsFile());
        settings.WriteInt("Settings", "x1", 0);
        settings.WriteInt("Settings", "y1", 0);
        settings.WriteInt("Settings", "x2", 1260);
        settings.WriteInt("Settings", "y2", 960);
        settings.WriteInt("Settings", "leftPanesWidth", 240);
        settings.WriteInt("Settings", "upperMiddlePaneWidth", 700);
        settings.Sync();
        ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kDesignerProjectFileName));
    }

    // Starts the program with the project and finds its rows on the screen.
    void StartDesigner()
    {
        StartProgram({m_projectFile});
        const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kDesignerProjectFileName) + " - Sparvane");
        ASSERT_TRUE(frame);
        m_frame = *frame;
        m_window = m_x.ScreenRect(m_frame);
        CSelections selections;
        const bool found = WaitFor(
            [&] {
                const QImage window = m_x.Grab(m_window);
                m_windowBackground = MostCommonColour(window, QRect(0, 0, window.width(), kMenuBarRows));
                selections = FindSelections(window, m_window.topLeft());
                return selections.library && selections.project;
            },
            kStepMs);
        ASSERT_TRUE(found) << "no selected row in the library pane or the project tree\n" << Output();
        m_library = CRows{*selections.library, kFireEmitterRow};
        m_project = CRows{*selections.project, kOffsetRow};
    }

    // Whether the library pane's selection shows on `row`.
    bool LibrarySelectionOn(int row)
    {
        const std::optional<QRect> selection = FindSelections(m_x.Grab(m_window), m_window.topLeft()).library;
        return selection && selection->top() == m_library.Top(row);
    }

    // Expects the window's area drawn: the window background, many colours and the buttons.
    void ExpectDrawn(xcb_window_t dialog, const std::string& what)
    {
        const QRect area = m_x.ScreenRect(dialog);
        CDrawnArea whole;
        CDrawnArea buttons;
        const bool drawn = WaitFor(
            [&] {
                const QImage shot = m_x.Grab(area);
                whole = MeasureDrawnArea(shot, shot.rect(), m_windowBackground);
                const QRect buttonRow(shot.width() / 2, shot.height() - kButtonRowHeight, shot.width() / 2,
                                      kButtonRowHeight);
                buttons = MeasureDrawnArea(shot, buttonRow, m_windowBackground);
                return whole.background >= kMinDialogBackground && whole.distinctColours >= kMinDialogColours &&
                       buttons.background >= kMinButtonRowBackground && buttons.darkPixels >= kMinButtonRowDarkPixels;
            },
            kStepMs);
        if (!drawn)
            SaveScreen(what);
        EXPECT_TRUE(drawn) << what << " is not drawn on the screen: " << whole.background * 100
                           << "% window background, " << whole.distinctColours << " colours; its button row "
                           << buttons.background * 100 << "% background, " << buttons.darkPixels << " dark pixels";
    }

    // The place of `at` must be the main window's, not the dialog's.
    static void AssertBeside(const QPoint& at, const QRect& dialog, const char* what)
    {
        ASSERT_FALSE(dialog.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin).contains(at))
            << "the dialog covers " << what << " at " << at.x() << "," << at.y();
    }

    void CloseDialog(xcb_window_t dialog, const char* what)
    {
        m_x.RequestClose(dialog);
        EXPECT_TRUE(WaitFor([&] { return !m_x.IsViewable(dialog); }, kStepMs)) << what << " stays open\n" << Output();
    }

    xcb_window_t m_frame = 0;
    QRect m_window;
    QRgb m_windowBackground = 0;
    CRows m_library;
    CRows m_project;
};

} // namespace

TEST_F(DesignerWindowTest, EmitterPropertiesIsDrawnAndModalFromTheLibraryAndForAStageEmitter)
{
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    const std::string editorTitle = std::string("Emitter Properties in Library: \"") + kLibraryName + "\"";

    // A double click on the library's Fire emitter opens the library editor.
    const QPoint libraryFire = m_library.At(kFireEmitterRow);
    m_x.DoubleClick(libraryFire.x(), libraryFire.y());
    std::optional<xcb_window_t> editor;
    ASSERT_TRUE(WaitFor([&] { return (editor = WindowTitled(editorTitle)).has_value(); }, kStepMs))
        << "no window titled " << editorTitle << "\n" << Output();
    ExpectDrawn(*editor, "the library editor");
    CloseDialog(*editor, "the library editor");

    // The stage's Fire emitter, chosen in the project tree, opens its dialog with Alt+Enter.
    const QPoint stageFire = m_project.At(kStageFireRow);
    m_x.Click(stageFire.x(), stageFire.y());
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<QRect> selection = FindSelections(m_x.Grab(m_window), m_window.topLeft()).project;
            return selection && selection->top() == m_project.Top(kStageFireRow);
        },
        kStepMs))
        << "a click on the project tree's Fire emitter does not select it\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Return, {XK_Alt_L})) << "the keyboard has no Alt or Return key";
    std::optional<xcb_window_t> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = WindowTitled(kStageDialogTitle)).has_value(); }, kStepMs))
        << "no window titled " << kStageDialogTitle << "\n" << Output();
    ExpectDrawn(*dialog, "the stage emitter's dialog");

    // While it is open the main window takes no clicks: the project tree keeps its selection,
    // and the library pane opens no second dialog.
    const QRect dialogArea = m_x.ScreenRect(*dialog);
    const QPoint offset = m_project.At(kOffsetRow);
    ASSERT_NO_FATAL_FAILURE(AssertBeside(offset, dialogArea, "the project tree"));
    const QRect projectRows = m_project.Span(kLayerRow, kStageFireRow);
    // The rows as they settle once the dialog has taken the focus from the window behind it.
    QImage projectBefore;
    int quietGrabs = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage now = m_x.Grab(projectRows);
            const bool same = !projectBefore.isNull() && ChangedPixels(projectBefore, now, now.rect()) == 0;
            quietGrabs = same ? quietGrabs + 1 : 0;
            projectBefore = now;
            return quietGrabs >= kQuietGrabs;
        },
        kStepMs))
        << "the project tree behind the dialog keeps changing\n" << Output();
    m_x.Click(offset.x(), offset.y());
    EXPECT_FALSE(WaitFor([&] { return ChangedPixels(projectBefore, m_x.Grab(projectRows), projectBefore.rect()) > 0; },
                         kNoReactionMs))
        << "a click on the project tree behind the dialog changed its selection";

    const QPoint librarySmoke(m_library.selection.right() - kMinSelectionWidth / 2, m_library.At(kSmokeEmitterRow).y());
    ASSERT_NO_FATAL_FAILURE(AssertBeside(librarySmoke, dialogArea, "the library pane"));
    m_x.DoubleClick(librarySmoke.x(), librarySmoke.y());
    EXPECT_FALSE(WaitFor([&] { return WindowTitled(editorTitle).has_value(); }, kNoReactionMs))
        << "a double click in the library pane behind the dialog opened the library editor over it";
    if (HasFailure())
        return;
    CloseDialog(*dialog, "the stage emitter's dialog");
}

TEST_F(DesignerWindowTest, AnEmitterDraggedOntoALibraryFolderMovesThereAndTheMouseWorksOn)
{
    ASSERT_NO_FATAL_FAILURE(StartDesigner());

    // Smoke, pressed and dragged down onto the Sparkle folder, then let go.
    const QPoint smoke = m_library.At(kSmokeEmitterRow);
    const QPoint sparkle = m_library.At(kSparkleFolderRow);
    m_x.Press(smoke.x(), smoke.y());
    for (int y = smoke.y() + kDragStep; y < sparkle.y(); y += kDragStep)
        m_x.MoveTo(smoke.x(), y);
    m_x.MoveTo(sparkle.x(), sparkle.y());
    m_x.Release(sparkle.x(), sparkle.y());

    // The next click chooses the Fire emitter: the mouse is free again.
    const QPoint fire = m_library.At(kFireEmitterRow);
    EXPECT_TRUE(WaitFor([&] { return !LibrarySelectionOn(kFireEmitterRow); }, kStepMs))
        << "the press on Smoke leaves the selection on the Fire emitter\n" << Output();
    m_x.Click(fire.x(), fire.y());
    EXPECT_TRUE(WaitFor([&] { return LibrarySelectionOn(kFireEmitterRow); }, kStepMs))
        << "a click on the Fire emitter after the drop does not select it\n" << Output();

    // Closed, the program saves the library with Smoke at the top of Sparkle.
    m_x.RequestClose(m_frame);
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
    EXPECT_EQ(m_program.exitCode(), 0) << Output();
    CGlintmoteApp saved;
    try {
        CArchive archive = OpenArchiveFile(LibraryFile());
        saved.SerializeLibrary(archive);
    }
    catch (const std::exception& error) {
        FAIL() << "the saved library does not load: " << error.what();
    }
    const auto [folder, index] = FindLibraryEmitter(saved, "Smoke");
    ASSERT_NE(folder, nullptr) << "the saved library has no Smoke emitter";
    EXPECT_EQ(folder->m_name, "Sparkle") << "Smoke did not move into the folder it was dropped on";
    EXPECT_EQ(index, 0u) << "Smoke is not at the top of the folder it was dropped on";
    EXPECT_EQ(folder->m_emitters.size(), folder->m_emitterTypes.size());
}

namespace
{
class DesignerPreviewTest : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        DesignerWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CSettingsStore settings(SettingsFile());
        settings.WriteInt("Settings", "PreviewColorSel", kGreyPreviewColorSel);
        settings.Sync();
    }

    // The library preview on the screen: the grey area right of the stage, above the library
    // pane's rows.
    std::optional<QRect> LibraryPreview()
    {
        const QImage window = m_x.Grab(m_window);
        const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
        const QRect stage = StageCoverage(window, background).stage;
        const QRect rightOfStage(stage.right() + 1, 0, window.width() - stage.right() - 1,
                                 m_library.selection.top() - m_window.top());
        const std::optional<QRect> area = PreviewArea(window, rightOfStage);
        return area ? std::optional<QRect>(area->translated(m_window.topLeft())) : std::nullopt;
    }

    // Starts the designer and waits until the library preview plays flames; `preview` is where
    // it shows.
    void StartDesignerWithPreviewPlaying(std::optional<QRect>& preview)
    {
        ASSERT_NO_FATAL_FAILURE(StartDesigner());
        ASSERT_TRUE(WaitFor(
            [&] {
                preview = LibraryPreview();
                return preview &&
                       FlamePixels(m_x.Grab(*preview), QRect(QPoint(0, 0), preview->size())) >= kMinFlamePixels;
            },
            kStepMs))
            << "the library preview plays no flames\n" << Output();
    }

    // The cursor shown once the pointer rests at `at`: the first that differs from `before`,
    // or the one shown when none does within kCursorMs.
    std::optional<CCursorPicture> CursorAt(const QPoint& at, const std::optional<CCursorPicture>& before)
    {
        m_x.MoveTo(at.x(), at.y());
        std::optional<CCursorPicture> shown;
        WaitFor([&] { return (shown = m_x.ShownCursor()) && shown != before; }, kCursorMs);
        return shown;
    }

    // Whether `area` shows another picture from one grab to the next.
    bool Plays(const QRect& area)
    {
        QImage before = m_x.Grab(area);
        return WaitFor(
            [&] {
                const QImage now = m_x.Grab(area);
                const bool changed = ChangedPixels(before, now, now.rect()) > 0;
                before = now;
                return changed;
            },
            kStepMs);
    }

    // Smoke, then Fire, chosen in the library pane; once the selection shows on Fire, the library
    // preview plays Fire from its start, and the test waits for its flames.
    void ChooseFireAndWaitUntilThePreviewPlays(const QRect& preview)
    {
        for (const int row : {kSmokeEmitterRow, kFireEmitterRow}) {
            const QPoint at = m_library.At(row);
            m_x.Click(at.x(), at.y());
            ASSERT_TRUE(WaitFor([&] { return LibrarySelectionOn(row); }, kStepMs))
                << "a click on a library emitter does not select it\n" << Output();
        }
        ASSERT_TRUE(WaitFor(
            [&] { return FlamePixels(m_x.Grab(preview), QRect(QPoint(0, 0), preview.size())) >= kMinFlamePixels; },
            kStepMs))
            << "the library preview plays no flames after a click on Fire\n" << Output();
        ASSERT_TRUE(Plays(preview)) << "the library preview does not play after a click on Fire\n" << Output();
    }

    // Expects the library preview to stand still showing flames.
    void ExpectPausedWithFlames(const QRect& preview, const std::string& when)
    {
        QImage paused;
        ASSERT_TRUE(Settles(preview, paused)) << "the library preview keeps playing " << when;
        EXPECT_GE(FlamePixels(paused, paused.rect()), kMinFlamePixels)
            << "the paused library preview shows no flames " << when;
    }

    // Whether `area` keeps showing the same picture for kQuietGrabs grabs in a row; `picture`
    // is that picture.
    bool Settles(const QRect& area, QImage& picture)
    {
        int quietGrabs = 0;
        picture = QImage();
        return WaitFor(
            [&] {
                const QImage now = m_x.Grab(area);
                const bool same = !picture.isNull() && ChangedPixels(picture, now, now.rect()) == 0;
                quietGrabs = same ? quietGrabs + 1 : 0;
                picture = now;
                return quietGrabs >= kQuietGrabs;
            },
            kStepMs);
    }
};
} // namespace

// Where the emitter can be dragged, both previews show the cursor that places emitters on the
// stage, not the arrow of the panes around them.
TEST_F(DesignerPreviewTest, BothPreviewsShowTheStagePlacingCursor)
{
    ASSERT_NO_FATAL_FAILURE(StartDesigner());
    std::optional<QRect> libraryPreview;
    ASSERT_TRUE(WaitFor([&] { return (libraryPreview = LibraryPreview()).has_value(); }, kStepMs))
        << "no grey library preview right of the stage\n" << Output();

    // The project tree's arrow, then the stage's placing cursor, once the layer's emitter is
    // chosen in place of the layer's Offset, whose cursor moves the layer.
    const QPoint stageFire = m_project.At(kStageFireRow);
    m_x.Click(stageFire.x(), stageFire.y());
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<QRect> selection = FindSelections(m_x.Grab(m_window), m_window.topLeft()).project;
            return selection && selection->top() == m_project.Top(kStageFireRow);
        },
        kStepMs))
        << "a click on the project tree's Fire emitter does not select it\n" << Output();
    const std::optional<CCursorPicture> arrow = CursorAt(m_project.At(kLayerRow), std::nullopt);
    ASSERT_TRUE(arrow) << "the X server shows no cursor picture";
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
    const QRect stage = StageCoverage(m_x.Grab(m_window), background).stage.translated(m_window.topLeft());
    const QPoint stageCorner = stage.topLeft() + QPoint(10, 10);
    const std::optional<CCursorPicture> placing = CursorAt(stageCorner, arrow);
    ASSERT_TRUE(placing && *placing != *arrow) << "the stage shows the project tree's cursor";

    CursorAt(m_project.At(kLayerRow), placing);
    const std::optional<CCursorPicture> overLibraryPreview = CursorAt(libraryPreview->center(), arrow);
    EXPECT_TRUE(overLibraryPreview && *overLibraryPreview == *placing)
        << "the library preview does not show the stage's placing cursor";

    // The library editor's preview: the grey area of the dialog.
    const std::string editorTitle = std::string("Emitter Properties in Library: \"") + kLibraryName + "\"";
    const QPoint libraryFire = m_library.At(kFireEmitterRow);
    m_x.DoubleClick(libraryFire.x(), libraryFire.y());
    std::optional<xcb_window_t> editor;
    ASSERT_TRUE(WaitFor([&] { return (editor = WindowTitled(editorTitle)).has_value(); }, kStepMs))
        << "no window titled " << editorTitle << "\n" << Output();
    ExpectDrawn(*editor, "the library editor");
    const QRect editorArea = m_x.ScreenRect(*editor);
    std::optional<QRect> editorPreview;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage shot = m_x.Grab(editorArea);
            editorPreview = PreviewArea(shot, shot.rect());
            return editorPreview.has_value();
        },
        kStepMs))
        << "no grey preview in the library editor\n" << Output();
    const QPoint editorPreviewCorner = editorPreview->translated(editorArea.topLeft()).topLeft() + QPoint(10, 10);
    const std::optional<CCursorPicture> overEditorPreview = CursorAt(editorPreviewCorner, arrow);
    EXPECT_TRUE(overEditorPreview && *overEditorPreview == *placing)
        << "the library editor's preview does not show the stage's placing cursor";
    CloseDialog(*editor, "the library editor");
}

// Paused by a click on the project tree, the library preview shows its last frame, standing
// still; widened by the splitter, it shows the same frame at its top left, on grey.
TEST_F(DesignerPreviewTest, APausedLibraryPreviewKeepsItsPictureWhenItsPaneIsResized)
{
    std::optional<QRect> preview;
    ASSERT_NO_FATAL_FAILURE(StartDesignerWithPreviewPlaying(preview));

    const QPoint angle = m_project.At(kAngleRow);
    m_x.Click(angle.x(), angle.y());
    QImage paused;
    ASSERT_TRUE(Settles(*preview, paused)) << "the library preview keeps playing after a click on the project tree";
    const int flames = FlamePixels(paused, paused.rect());
    ASSERT_GE(flames, kMinFlamePixels) << "the paused library preview shows no flames";

    // The splitter lies in the gap between the stage and the preview.
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
    const QRect stage = StageCoverage(m_x.Grab(m_window), background).stage.translated(m_window.topLeft());
    const QPoint splitter((stage.right() + preview->left() + 1) / 2, preview->center().y());
    m_x.Press(splitter.x(), splitter.y());
    for (int x = splitter.x() - kDragStep; x > splitter.x() - kSplitterDrag; x -= kDragStep)
        m_x.MoveTo(x, splitter.y());
    m_x.Release(splitter.x() - kSplitterDrag, splitter.y());

    // The pane may still be laid out after the preview first shows wider: the rectangle is
    // taken once it stays where it is.
    std::optional<QRect> widened;
    int quietGrabs = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<QRect> now = LibraryPreview();
            const bool wider = now && now->left() < preview->left() - kSplitterDrag / 2;
            quietGrabs = wider && now == widened ? quietGrabs + 1 : 0;
            widened = now;
            return quietGrabs >= kQuietGrabs;
        },
        kStepMs))
        << "the splitter drag did not widen the library preview\n" << Output();
    QImage after;
    ASSERT_TRUE(Settles(*widened, after)) << "the resized library preview does not stand still";
    ASSERT_EQ(LibraryPreview(), widened) << "the library preview moved while it was read";
    EXPECT_EQ(ChangedPixels(paused, after, paused.rect()), 0)
        << "the resized preview does not show its paused frame at its top left: " << FlamePixels(after, after.rect())
        << " flame pixels where there were " << flames;
}

// Project Settings pauses the playing library preview, which stands still while the dialog is
// open, and the stage beside the dialog keeps the picture it showed before.
TEST_F(DesignerPreviewTest, WhileProjectSettingsIsOpenTheStageKeepsItsPictureAndThePreviewStandsStill)
{
    std::optional<QRect> preview;
    ASSERT_NO_FATAL_FAILURE(StartDesignerWithPreviewPlaying(preview));
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
    const QRect stage = StageCoverage(m_x.Grab(m_window), background).stage.translated(m_window.topLeft());
    QImage stageBefore;
    ASSERT_TRUE(Settles(stage, stageBefore)) << "the stopped stage does not stand still";

    // A toolbar button takes no focus, which would pause the preview by itself.
    const std::optional<QPoint> button = FindButtonPicture(m_x.Grab(m_window), ButtonPicture::ProjectSettings);
    ASSERT_TRUE(button) << "no Project Settings button on the screen";
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == m_frame; }, kStepMs)) << Output();
    m_x.Click(m_window.x() + button->x(), m_window.y() + button->y());
    std::optional<xcb_window_t> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = WindowTitled("Project Settings")).has_value(); }, kStepMs))
        << "the Project Settings button opens no dialog\n" << Output();
    ExpectDrawn(*dialog, "Project Settings");

    // The dialog opens over the middle of the window: the stage's left part shows beside it.
    const QRect dialogFrame = m_x.ScreenRect(*dialog).marginsAdded(m_x.FrameExtents(*dialog));
    const QRect besideDialog(stage.left(), stage.top(), dialogFrame.left() - stage.left(), stage.height());
    ASSERT_GT(besideDialog.width(), 0) << "the dialog covers the whole stage";
    QImage stageUnderDialog;
    ASSERT_TRUE(Settles(besideDialog, stageUnderDialog)) << "the stage does not stand still under the dialog";
    EXPECT_EQ(ChangedPixels(stageBefore.copy(besideDialog.translated(-stage.topLeft())), stageUnderDialog,
                            stageUnderDialog.rect()),
              0)
        << "the stage beside Project Settings does not show what it showed before";

    ASSERT_FALSE(dialogFrame.intersects(*preview)) << "the dialog covers the library preview";
    QImage pausedPreview;
    EXPECT_TRUE(Settles(*preview, pausedPreview)) << "the library preview plays on behind Project Settings";
    CloseDialog(*dialog, "Project Settings");
}

// Play pauses the library preview on the last frame it drew, whichever way Play comes and
// wherever the focus was: the preview stands still showing flames while the project plays and
// after Stop.
TEST_F(DesignerPreviewTest, PlayPausesTheLibraryPreviewOnItsLastFrame)
{
    std::optional<QRect> preview;
    ASSERT_NO_FATAL_FAILURE(StartDesignerWithPreviewPlaying(preview));
    const std::optional<QPoint> playButton = FindButtonPicture(m_x.Grab(m_window), ButtonPicture::Play);
    ASSERT_TRUE(playButton) << "no Play button on the screen";
    const QPoint play = m_window.topLeft() + *playButton;
    // The frame box follows the Play button on the Playback bar, past a separator.
    const QPoint frameBox = play + QPoint(kFrameBoxOffset, 0);

    enum class Way { Space, CtrlSpace, Button };
    const auto press = [&](Way way) {
        switch (way) {
        case Way::Space: return m_x.Key(XK_space);
        case Way::CtrlSpace: return m_x.Key(XK_space, {XK_Control_L});
        case Way::Button: m_x.Click(play.x(), play.y()); return true;
        }
        return false;
    };
    const struct
    {
        const char* name;
        bool clickFrameBox;
        Way way;
    } cases[] = {
        {"Space", false, Way::Space},
        {"Ctrl+Space", false, Way::CtrlSpace},
        {"the Play button", false, Way::Button},
        {"Ctrl+Space from the frame box", true, Way::CtrlSpace},
        {"the Play button after a click into the frame box", true, Way::Button},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_NO_FATAL_FAILURE(ChooseFireAndWaitUntilThePreviewPlays(*preview));
        if (each.clickFrameBox) {
            // As a user does, the test goes on once the box shows that it has the keyboard: a
            // click that comes on the heels of the one into the box can be lost to the window.
            const QRect box(frameBox - QPoint(kFrameBoxOffset / 2, kFrameBoxOffset / 4),
                            QSize(kFrameBoxOffset, kFrameBoxOffset / 2));
            const QImage unfocused = m_x.Grab(box);
            m_x.Click(frameBox.x(), frameBox.y());
            ASSERT_TRUE(WaitFor([&] { return ChangedPixels(unfocused, m_x.Grab(box), unfocused.rect()) > 0; }, kStepMs))
                << "a click into the frame box does not give it the keyboard\n" << Output();
        }
        ASSERT_TRUE(press(each.way)) << "the keyboard has no Space or Ctrl key";
        ASSERT_NO_FATAL_FAILURE(ExpectPausedWithFlames(*preview, "while the project plays"));
        ASSERT_TRUE(press(each.way));
        ASSERT_NO_FATAL_FAILURE(ExpectPausedWithFlames(*preview, "after Stop"));
    }
}

// An emitter chosen in the library pane while the project plays is what the library preview
// plays once Stop comes with the keyboard still in the pane: Smoke's grey puffs, on the move, in
// place of the flames that Play left standing.
TEST_F(DesignerPreviewTest, OnceThePlayingProjectStopsTheLibraryPreviewPlaysTheEmitterChosenMeanwhile)
{
    std::optional<QRect> preview;
    ASSERT_NO_FATAL_FAILURE(StartDesignerWithPreviewPlaying(preview));
    ASSERT_NO_FATAL_FAILURE(ChooseFireAndWaitUntilThePreviewPlays(*preview));
    ASSERT_TRUE(m_x.Key(XK_space)) << "the keyboard has no Space key";
    ASSERT_NO_FATAL_FAILURE(ExpectPausedWithFlames(*preview, "while the project plays"));

    const QPoint smoke = m_library.At(kSmokeEmitterRow);
    m_x.Click(smoke.x(), smoke.y());
    ASSERT_TRUE(WaitFor([&] { return LibrarySelectionOn(kSmokeEmitterRow); }, kStepMs))
        << "a click on Smoke while the project plays does not select it\n" << Output();
    ASSERT_NO_FATAL_FAILURE(ExpectPausedWithFlames(*preview, "after a click on Smoke while the project plays"));

    ASSERT_TRUE(m_x.Key(XK_space));
    // Smoke's puffs are greys, drawn on the preview's grey.
    int flames = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            flames = FlamePixels(m_x.Grab(*preview), QRect(QPoint(0, 0), preview->size()));
            return flames < kMinFlamePixels / 10;
        },
        kStepMs))
        << "after Stop the library preview still shows " << flames << " pixels of Fire's flames\n" << Output();
    EXPECT_TRUE(Plays(*preview)) << "after Stop the library preview stands still\n" << Output();
    EXPECT_TRUE(LibrarySelectionOn(kSmokeEmitterRow)) << "Stop moved the library pane's selection";
}

// Opening a menu of the menu bar and Select Mode, by its key or its button, pause the library
// preview.
TEST_F(DesignerPreviewTest, AMenuOfTheMenuBarAndSelectModePauseTheLibraryPreview)
{
    std::optional<QRect> preview;
    ASSERT_NO_FATAL_FAILURE(StartDesignerWithPreviewPlaying(preview));
    const QImage window = m_x.Grab(m_window);
    // The Select Mode button follows the Project Settings button; the arrow of its picture would
    // match within other pictures further left.
    const std::optional<QPoint> projectSettings = FindButtonPicture(window, ButtonPicture::ProjectSettings);
    ASSERT_TRUE(projectSettings) << "no Project Settings button on the screen";
    const std::optional<QPoint> selectButton = FindButtonPicture(
        window, ButtonPicture::Select, QRect(projectSettings->x() + 1, 0, window.width(), window.height()));
    ASSERT_TRUE(selectButton) << "no Select Mode button on the screen";
    const QPoint select = m_window.topLeft() + *selectButton;
    const QPoint fileMenu = m_window.topLeft() + kFileMenuTitle;

    // The menu comes last: it stays open.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"the A key", [&] { m_x.Key(XK_a); }},
        {"the Select Mode button", [&] { m_x.Click(select.x(), select.y()); }},
        {"the File menu", [&] { m_x.Click(fileMenu.x(), fileMenu.y()); }},
    };
    for (const auto& [name, begin] : cases) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(ChooseFireAndWaitUntilThePreviewPlays(*preview));
        begin();
        QImage paused;
        EXPECT_TRUE(Settles(*preview, paused)) << "the library preview plays on after " << name;
    }
}
