// The reference point dialog and its OpenGL view on an X server: clicks, zoom, Reset and Cancel,
// what the view draws, and particle types without a shape to show.
#include <gtest/gtest.h>

#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <memory>
#include <optional>

#include "editors/shapes/ShapeGLView.h"
#include "editors/shapes/ShapeRefPointDlg.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/WindowWaits.h"

namespace
{
// Centre of the 256 x 256 view. Clicks and moves are placed relative to it because the reference
// point counts from there.
constexpr int kCentre = 128;
// What the view shows where nothing is drawn. No byte of GreyFrame is 51, so frame pixels never
// match it.
const QRgb kBackground = qRgb(51, 51, 51);

// A grey frame 10 x 10 whose rows are 10 bytes apart: byte (column, row) = 20 + 20 row + column.
std::unique_ptr<CTexture> GreyFrame()
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = 10;
    frame->m_height = 10;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = 10;
    // Bytes run from 20 at (0,0) to 209 at (9,9), all within one byte.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            frame->m_pixels.push_back(static_cast<std::uint8_t>(20 + 20 * row + column));
    return frame;
}

class ShapeRefPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cursors are loaded before any dialog is built from m_app; the view is later expected
        // to show the cross cursor.
        m_app.LoadCursors();
        m_shape.m_frames.push_back(GreyFrame());
        m_particleType.m_shape = &m_shape;
        // The entry point is not whole, so the label shows it truncated as "3,-4". Reset and
        // Cancel must still restore 3.7 and -4.2 exactly.
        m_particleType.m_refPointX = 3.7f;
        m_particleType.m_refPointY = -4.2f;
    }

    void TearDown() override { m_particleType.m_shape = nullptr; }

    // Asserting exposure and a valid OpenGL context here makes later pixel and click failures mean
    // something other than no display or no GL.
    void Open(CShapeRefPointDlg& dialog)
    {
        dialog.m_particleType = &m_particleType;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWindowWaitMs));
        ASSERT_TRUE(dialog.m_view->context() != nullptr && dialog.m_view->context()->isValid()) << "no OpenGL context";
    }

    static void Press(CShapeRefPointDlg& dialog, const char* button)
    {
        auto* found = dialog.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    static QString Text(CShapeRefPointDlg& dialog, const char* label)
    {
        auto* found = dialog.findChild<QLabel*>(QLatin1String(label));
        // A missing label gives a text no test expects, so the comparison fails with a readable
        // value instead of dereferencing null.
        return found != nullptr ? found->text() : QStringLiteral("<no label>");
    }

    CGlintmoteApp m_app;
    CMultiTexture m_shape;
    CEmParticleType m_particleType;
    CScriptedUserInterface m_ui;
    // Built from m_ui after it and, by member order, destroyed before it.
    CCurrentUiScope m_uiScope{m_ui};
};
} // namespace

TEST_F(ShapeRefPointTest, ClicksSetThePointInFramePixelsFromTheCentreAtTheZoom)
{
    CShapeRefPointDlg dialog(m_app);
    Open(dialog);
    EXPECT_EQ(Text(dialog, "shapeSizeText"), QStringLiteral("10 x 10"));
    EXPECT_EQ(Text(dialog, "referencePointText"), QStringLiteral("3,-4"));
    EXPECT_EQ(dialog.m_view->cursor().shape(), Qt::CrossCursor);

    // A click on the centre itself sets the point to (0,0).
    QTest::mouseClick(dialog.m_view, Qt::LeftButton, {}, QPoint(kCentre, kCentre));
    EXPECT_EQ(m_particleType.m_refPointX, 0.0f);
    EXPECT_EQ(m_particleType.m_refPointY, 0.0f);
    EXPECT_EQ(Text(dialog, "referencePointText"), QStringLiteral("0,0"));

    Press(dialog, "zoomInButton");
    // One zoom-in step multiplies by 1.5. Each zoom-out step multiplies by 2/3, so two give 1.5 *
    // 4/9, about 0.667.
    EXPECT_EQ(dialog.m_view->m_zoom, 1.5f);
    // 30 pixels right and 15 up at zoom 1.5: (30 / 1.5, -15 / 1.5).
    QTest::mouseClick(dialog.m_view, Qt::LeftButton, {}, QPoint(kCentre + 30, kCentre - 15));
    EXPECT_EQ(m_particleType.m_refPointX, 20.0f);
    EXPECT_EQ(m_particleType.m_refPointY, -10.0f);
    EXPECT_EQ(Text(dialog, "referencePointText"), QStringLiteral("20,-10"));
    // A right click leaves the point where the last left click put it.
    QTest::mouseClick(dialog.m_view, Qt::RightButton, {}, QPoint(kCentre, kCentre));
    EXPECT_EQ(m_particleType.m_refPointX, 20.0f);

    Press(dialog, "zoomOutButton");
    Press(dialog, "zoomOutButton");
    EXPECT_FLOAT_EQ(dialog.m_view->m_zoom, 1.5f * 2.0f / 3.0f * 2.0f / 3.0f);

    // Reset puts back zoom 1 and the point the dialog opened with, both on the particle type and
    // in the view's own m_refX.
    Press(dialog, "resetButton");
    EXPECT_EQ(dialog.m_view->m_zoom, 1.0f);
    EXPECT_EQ(m_particleType.m_refPointX, 3.7f);
    EXPECT_EQ(m_particleType.m_refPointY, -4.2f);
    EXPECT_EQ(dialog.m_view->m_refX, 3.7f);
    EXPECT_EQ(Text(dialog, "referencePointText"), QStringLiteral("3,-4"));

    Press(dialog, "centerButton");
    EXPECT_EQ(m_particleType.m_refPointX, 0.0f);
    EXPECT_EQ(m_particleType.m_refPointY, 0.0f);
    EXPECT_EQ(Text(dialog, "referencePointText"), QStringLiteral("0,0"));
    // Nothing in the whole sequence showed a message through the scripted interface.
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(ShapeRefPointTest, CancelPutsBackTheEntryPointAndOkKeepsTheNewOne)
{
    {
        CShapeRefPointDlg dialog(m_app);
        Open(dialog);
        // At zoom 1 a click 7 right and 9 down gives (7,9), so y grows downwards, matching the -15
        // that gave -10 above.
        QTest::mouseClick(dialog.m_view, Qt::LeftButton, {}, QPoint(kCentre + 7, kCentre + 9));
        ASSERT_EQ(m_particleType.m_refPointX, 7.0f);
        // The braces destroy this dialog before the second one opens on the same particle type.
        dialog.reject();
        EXPECT_EQ(m_particleType.m_refPointX, 3.7f);
        EXPECT_EQ(m_particleType.m_refPointY, -4.2f);
    }
    CShapeRefPointDlg dialog(m_app);
    Open(dialog);
    QTest::mouseClick(dialog.m_view, Qt::LeftButton, {}, QPoint(kCentre + 7, kCentre + 9));
    dialog.accept();
    EXPECT_EQ(m_particleType.m_refPointX, 7.0f);
    EXPECT_EQ(m_particleType.m_refPointY, 9.0f);
}

TEST_F(ShapeRefPointTest, MovingTheMouseShowsTheFramePointUnderIt)
{
    CShapeRefPointDlg dialog(m_app);
    Open(dialog);
    // Before any mouse move the label holds a single space.
    EXPECT_EQ(Text(dialog, "mousePositionText"), QStringLiteral(" "));
    Press(dialog, "zoomInButton");
    // (-45 / 1.5, 31 / 1.5) = (-30, 20.67): truncated towards 0.
    QTest::mouseMove(dialog.m_view, QPoint(kCentre - 45, kCentre + 31));
    // The label follows the move asynchronously, so the check retries until the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(Text(dialog, "mousePositionText"), QStringLiteral("-30,20"), kWindowWaitMs);
}

TEST_F(ShapeRefPointTest, TheViewShowsAGreyFrameRowForRowWithTheRedPoint)
{
    // At zoom 1, (20,20) lands at kCentre + 20 on both axes, outside the frame, where only the red
    // point can colour the pixel.
    m_particleType.m_refPointX = 20.0f;
    m_particleType.m_refPointY = 20.0f;
    CShapeRefPointDlg dialog(m_app);
    Open(dialog);
    const QImage image = dialog.m_view->grabFramebuffer();
    ASSERT_EQ(image.size(), QSize(256, 256));
    // The 10 x 10 frame sits at 123..132; an alpha byte V shows as grey V.
    for (int row = 0; row < 10; ++row)
    {
        for (int column = 0; column < 10; ++column)
        {
            const int v = 20 + 20 * row + column;
            // Frame column 0 and row 0 land at kCentre - 5 = 123, and rows are not flipped: row r
            // of the bytes is pixel row 123 + r.
            ASSERT_EQ(image.pixel(kCentre - 5 + column, kCentre - 5 + row), qRgb(v, v, v)) << column << ", " << row;
        }
    }
    // 122 and 133 are the first pixels beside the frame on each side, so the frame is drawn
    // exactly 10 pixels wide.
    EXPECT_EQ(image.pixel(kCentre - 6, kCentre), kBackground);
    EXPECT_EQ(image.pixel(kCentre + 5, kCentre), kBackground);
    EXPECT_EQ(image.pixel(kCentre, kCentre + 5), kBackground);
    EXPECT_EQ(image.pixel(0, 0), kBackground);
    EXPECT_EQ(image.pixel(kCentre + 20, kCentre + 20), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(kCentre, kCentre)), 255);
}

TEST_F(ShapeRefPointTest, ParticleTypesWithoutAFrameToShowDrawOnlyThePoint)
{
    CMultiTexture noFrames;
    CMultiTexture emptyFrame;
    emptyFrame.m_frames.push_back(std::make_unique<CTexture>());
    // Three cases: no shape, a shape with no frames, and one default frame. Only the default frame
    // gives a size text, "0 x 0"; the other two leave it empty.
    for (CMultiTexture* shape : {static_cast<CMultiTexture*>(nullptr), &noFrames, &emptyFrame})
    {
        m_particleType.m_shape = shape;
        CShapeRefPointDlg dialog(m_app);
        Open(dialog);
        const QImage image = dialog.m_view->grabFramebuffer();
        // Pixels 3 away from the centre stay background, so no frame was drawn.
        EXPECT_EQ(image.pixel(kCentre - 3, kCentre - 3), kBackground);
        EXPECT_EQ(image.pixel(kCentre + 3, kCentre + 3), kBackground);
        EXPECT_EQ(Text(dialog, "shapeSizeText"), shape == &emptyFrame ? QStringLiteral("0 x 0") : QString());
    }
    // Letting queued events run means a message posted after painting would show up in Shown
    // before the check.
    QTest::qWait(0);
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(ShapeRefPointTest, AFrameWithoutItsPixelsIsReportedAfterThePaintAndShowsNothing)
{
    // The 10 x 10 frame needs 100 bytes but keeps only 50.
    m_shape.m_frames[0]->m_pixels.resize(50);
    CShapeRefPointDlg dialog(m_app);
    Open(dialog);
    const QImage image = dialog.m_view->grabFramebuffer();
    EXPECT_EQ(image.pixel(kCentre - 3, kCentre - 3), kBackground);
    // The message arrives after the paint rather than during it, so the test waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(m_ui.Texts().size(), std::size_t{1}, kWindowWaitMs);
    EXPECT_EQ(m_ui.Texts()[0], "Error creating texture");
}

TEST_F(ShapeRefPointTest, TheViewDeletesItsTextureWhenItGoes)
{
    // The optional lets the dialog be destroyed in the middle of the test by reset() while the
    // fixture lives on.
    std::optional<CShapeRefPointDlg> dialog(std::in_place, m_app);
    Open(*dialog);
    dialog->m_view->grabFramebuffer();
    // The view's context must share with the global share context, so another context in that
    // group sees the same texture names.
    ASSERT_TRUE(dialog->m_view->context()->shareGroup() == QOpenGLContext::globalShareContext()->shareGroup());

    const GLuint texture = dialog->m_view->TextureName();
    ASSERT_NE(texture, 0u);

    // The second context needs a surface to be made current before it can query GL.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    other.setShareContext(QOpenGLContext::globalShareContext());
    ASSERT_TRUE(other.create());
    // Each query makes the other context current and releases it, so the view's context is left
    // alone between checks.
    auto textureExists = [&] {
        other.makeCurrent(&surface);
        const bool exists = other.functions()->glIsTexture(texture) == GL_TRUE;
        other.doneCurrent();
        return exists;
    };
    ASSERT_TRUE(textureExists());
    dialog.reset();
    // Once the dialog is gone, the name the view held no longer refers to a texture.
    EXPECT_FALSE(textureExists());
}
