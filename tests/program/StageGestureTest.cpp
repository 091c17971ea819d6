// The stage's Alt gestures on an X11 desktop whose window manager takes Alt+click and Alt+drag
// for itself (openbox moves the window with them): Shift+click, which the window manager leaves
// to the program, switches an ellipse emitter's circle on its radius handle and a Point
// emitter's key between straight and smooth handles, and the saved project has both. A drag of
// an object with the button held keeps Del and Ctrl+S from the half-dragged project.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>

#include <X11/keysym.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "platform/settings/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "tests/support/LibraryEmitters.h"

namespace
{
constexpr const char* kHandlesProjectFileName = "Handles.spf";
// Small enough to show whole in the stage pane at zoom 1.
constexpr int kHandlesStageWidth = 320;
constexpr int kHandlesStageHeight = 240;
// Stage points: an ellipse emitter of radii 50 and 25, its X radius handle 50 to its right, and
// a Point emitter with one straight key.
constexpr int kEllipseX = -70;
constexpr float kEllipseRadiusX = 50.0f;
constexpr float kEllipseRadiusY = 25.0f;
constexpr int kPointX = 80;
// A selected row is wider than this; a toolbar picture is not.
constexpr int kMinTreeRowWidth = 40;

// `x` and `y` as the emitter's place, keyed at frame 0.
void PlaceAt(CEmitter& emitter, float x, float y)
{
    emitter.m_x = x;
    emitter.m_y = y;
    emitter.m_positionKeys.clear();
    emitter.SetPositionKey(0, x, y);
}

std::vector<std::uint8_t> HandlesProject()
{
    CGlintmoteApp app;
    BuildDefaultLibrary(app);
    CStageContent stage;
    CGlintmoteDoc doc(app);
    doc.AttachStage(&stage, nullptr);
    doc.DeleteContents();
    app.m_bgColor = kCampfireBackground;
    stage.m_stageWidth = kHandlesStageWidth;
    stage.m_stageHeight = kHandlesStageHeight;
    const auto [folder, index] = FindLibraryEmitter(app, "Fire");
    if (!folder)
        return {};
    CLayer& layer = *stage.m_layers.front();

    CEmitter& ellipse = AddLibraryEmitter(app, *folder, index, layer, 0.0f, 0.0f);
    PlaceAt(ellipse, kEllipseX, 0.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_circle = 0;
    ellipse.m_radiusX = kEllipseRadiusX;
    ellipse.m_radiusY = kEllipseRadiusY;
    for (const auto& [id, radius] : {std::pair{PROP_RADIUS_X, kEllipseRadiusX}, {PROP_RADIUS_Y, kEllipseRadiusY}}) {
        CDataTrack& track = ellipse.m_tracks[static_cast<std::size_t>(id)];
        track.clear();
        SetValueKey(track, 0, radius);
    }

    CEmitter& point = AddLibraryEmitter(app, *folder, index, layer, 0.0f, 0.0f);
    PlaceAt(point, kPointX, 0.0f);
    point.m_shape = EMITTER_SHAPE_POINT;
    return doc.SaveToBytes();
}

// The project in the file, or none while it does not load.
struct CSavedHandles
{
    int circle = 0;
    float radiusY = 0.0f;
    int pointKeyLinear = 1;
    // The Point emitter's first position key.
    float pointX = 0.0f;
    float pointY = 0.0f;
};

std::optional<CSavedHandles> ReadHandles(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    CGlintmoteApp app;
    CStageContent stage;
    CGlintmoteDoc doc(app);
    doc.AttachStage(&stage, nullptr);
    try {
        if (doc.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())) ==
            CControlledDocument::LoadResult::Refused)
            return std::nullopt;
    }
    catch (const std::exception&) {
        return std::nullopt;
    }
    // The file holds the two emitters of the project and no mouse emitter.
    const CLayer& layer = *stage.m_layers.front();
    const CEmitter* ellipse = nullptr;
    const CEmitter* point = nullptr;
    for (const auto& emitter : layer.m_emitters)
        (emitter->m_shape == EMITTER_SHAPE_ELLIPSE ? ellipse : point) = emitter.get();
    if (layer.m_emitters.size() != 2 || !ellipse || !point || point->m_positionKeys.empty())
        return std::nullopt;
    const CKey& pointKey = *point->m_positionKeys.front();
    return CSavedHandles{ellipse->m_circle, ellipse->m_radiusY, pointKey.m_linear, pointKey.m_x, pointKey.m_y};
}

// The project tree's selected row: of the bars in the library pane's selection colour, the one
// left of the library pane's.
std::optional<QRect> ProjectTreeSelection(const QImage& shot)
{
    const std::vector<QRect> bars = SelectionBars(shot, kMinTreeRowWidth);
    std::optional<QRect> library;
    for (const QRect& bar : bars)
        if (!library || bar.left() > library->left())
            library = bar;
    if (!library)
        return std::nullopt;
    for (const QRect& bar : bars)
        if (bar.left() < library->left() && shot.pixel(bar.topLeft()) == shot.pixel(library->topLeft()))
            return bar;
    return std::nullopt;
}

class StageGestureTest : public ProgramTest
{
protected:
    // Starts the program on the project, chooses its first emitter in the project tree and puts
    // the stage in select mode; the stage's origin on the screen.
    std::optional<QPoint> OpenInSelectMode()
    {
        StartProgram({m_projectFile});
        m_frame = WaitForMainWindow(std::string(kHandlesProjectFileName) + " - Sparvane");
        if (!m_frame)
            return std::nullopt;
        const QRect window = m_x.ScreenRect(*m_frame);
        const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
        QRect stage;
        std::optional<QRect> offsetRow;
        if (!WaitFor(
                [&] {
                    const QImage shot = m_x.Grab(window);
                    stage = StageCoverage(shot, background).stage;
                    offsetRow = ProjectTreeSelection(shot);
                    return offsetRow && stage.width() >= kHandlesStageWidth && stage.height() >= kHandlesStageHeight;
                },
                kStepMs)) {
            ADD_FAILURE() << "no selected row in the project tree or no whole stage\n" << Output();
            return std::nullopt;
        }
        // The tree starts on the layer's Offset, where clicks on the stage key the layer's offset;
        // its first emitter, two rows below, takes the clicks back to the objects.
        const QPoint emitterRow = window.topLeft() + QPoint(offsetRow->left() + offsetRow->width() * 3 / 4,
                                                            offsetRow->top() + offsetRow->height() * 5 / 2);
        m_x.Click(emitterRow.x(), emitterRow.y());
        // Once the tree shows it chosen, the window has the keyboard too.
        if (!WaitFor(
                [&] {
                    const std::optional<QRect> chosen = ProjectTreeSelection(m_x.Grab(window));
                    return chosen && chosen->top() == offsetRow->top() + 2 * offsetRow->height();
                },
                kStepMs)) {
            ADD_FAILURE() << "a click on the project tree's first emitter does not choose it\n" << Output();
            return std::nullopt;
        }
        // Select mode, from its key: clicks on the stage select rather than place.
        WaitFor([&] { return m_x.ActiveWindow() == m_frame; }, kStepMs);
        if (!m_x.Key(XK_a)) {
            ADD_FAILURE() << "the keyboard has no A key";
            return std::nullopt;
        }
        m_window = window;
        // The view's centre is the stage's origin.
        return window.topLeft() + stage.topLeft() + QPoint(stage.width() / 2, stage.height() / 2);
    }

    void Close()
    {
        m_x.RequestClose(*m_frame);
        ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
        EXPECT_EQ(m_program.exitCode(), 0) << Output();
    }

    std::optional<xcb_window_t> m_frame;
    QRect m_window;

    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CSettingsStore settings(SettingsFile());
        settings.WriteInt("Settings", "x1", 0);
        settings.WriteInt("Settings", "y1", 0);
        settings.WriteInt("Settings", "x2", 1260);
        settings.WriteInt("Settings", "y2", 960);
        // The library preview plays on black: only the stage shows the project's background.
        settings.WriteInt("Settings", "PreviewColorSel", 1);
        settings.Sync();
        const std::vector<std::uint8_t> project = HandlesProject();
        ASSERT_FALSE(project.empty()) << "the default library has no Fire emitter";
        m_projectFile = WriteFile(kHandlesProjectFileName, project);
    }
};

} // namespace

TEST_F(StageGestureTest, ShiftClickDoesWhatAltClickDoesWhereTheWindowManagerTakesAlt)
{
    const std::optional<CSavedHandles> written = ReadHandles(m_projectFile);
    ASSERT_TRUE(written && written->circle == 0 && written->pointKeyLinear == 1);
    const std::optional<QPoint> origin = OpenInSelectMode();
    ASSERT_TRUE(origin);
    const QPoint radiusHandle = *origin + QPoint(kEllipseX + static_cast<int>(kEllipseRadiusX), 0);
    ASSERT_TRUE(m_x.Click(radiusHandle.x(), radiusHandle.y(), {XK_Shift_L})) << "the keyboard has no Shift key";
    const QPoint pointCentre = *origin + QPoint(kPointX, 0);
    ASSERT_TRUE(m_x.Click(pointCentre.x(), pointCentre.y(), {XK_Shift_L}));
    ASSERT_TRUE(m_x.Key(XK_s, {XK_Control_L})) << "the keyboard has no Ctrl or S key";

    std::optional<CSavedHandles> saved;
    const bool edited = WaitFor(
        [&] {
            saved = ReadHandles(m_projectFile);
            return saved && saved->circle == 1;
        },
        kStepMs);
    ASSERT_TRUE(saved) << "the saved project does not load\n" << Output();
    EXPECT_TRUE(edited) << "Shift+click on the ellipse's radius handle did not make it a circle\n" << Output();
    EXPECT_EQ(saved->radiusY, kEllipseRadiusX);
    EXPECT_EQ(saved->pointKeyLinear, 0) << "Shift+click on the Point emitter did not make its key smooth";
    Close();
}

// An object dragged with the left button held is an edit under way: Del deletes nothing and
// Ctrl+S writes nothing until the button comes up; Ctrl+S then writes where the drag ended.
TEST_F(StageGestureTest, DelAndCtrlSWaitForTheEndOfADrag)
{
    const std::optional<CSavedHandles> written = ReadHandles(m_projectFile);
    ASSERT_TRUE(written && written->pointX == kPointX && written->pointY == 0.0f);
    const std::optional<QPoint> origin = OpenInSelectMode();
    ASSERT_TRUE(origin);
    const QPoint pointCentre = *origin + QPoint(kPointX, 0);
    const QPoint dragged = pointCentre + QPoint(30, 20);
    m_x.MoveTo(pointCentre.x(), pointCentre.y());
    const QImage before = m_x.Grab(m_window);
    m_x.Press(pointCentre.x(), pointCentre.y());
    m_x.MoveTo(pointCentre.x() + 10, pointCentre.y() + 5);
    m_x.MoveTo(dragged.x(), dragged.y());
    // The keys come once the emitter is seen to follow the button.
    const QRect whereItGoes(dragged - m_window.topLeft() - QPoint(10, 10), QSize(20, 20));
    ASSERT_TRUE(WaitFor([&] { return ChangedPixels(before, m_x.Grab(m_window), whereItGoes) > 0; }, kStepMs))
        << "the Point emitter does not follow the drag\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Delete)) << "the keyboard has no Del key";
    ASSERT_TRUE(m_x.Key(XK_s, {XK_Control_L}));
    std::optional<CSavedHandles> midway;
    EXPECT_FALSE(WaitFor(
        [&] {
            midway = ReadHandles(m_projectFile);
            return !midway || midway->pointX != kPointX || midway->pointY != 0.0f;
        },
        2000))
        << "Ctrl+S wrote the project in the middle of the drag: "
        << (midway ? "the Point emitter at " + std::to_string(midway->pointX) : std::string("it does not load"))
        << "\n" << Output();
    m_x.Release(dragged.x(), dragged.y());

    ASSERT_TRUE(m_x.Key(XK_s, {XK_Control_L}));
    std::optional<CSavedHandles> saved;
    EXPECT_TRUE(WaitFor(
        [&] {
            saved = ReadHandles(m_projectFile);
            return saved && saved->pointX != kPointX;
        },
        kStepMs))
        << "the project was not saved with both emitters after the drag: "
        << (saved ? "the Point emitter stayed at " + std::to_string(saved->pointX) : std::string("it does not load"))
        << "\n" << Output();
    if (saved) {
        // The press and the release are mapped alike: at most the rounding of the stage's centre.
        EXPECT_NEAR(saved->pointX, kPointX + 30.0f, 1.0f);
        EXPECT_NEAR(saved->pointY, 20.0f, 1.0f);
    }
    Close();
}
