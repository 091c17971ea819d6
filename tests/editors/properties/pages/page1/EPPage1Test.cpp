/*
 * Drives the Properties page (CEPPage1) of the emitter properties dialog through its widgets, then
 * checks the emitter, its library type and the dialog's tree. GiveBirth adds a particle before an
 * action, so a test can show that the action cleared the particles. Click sends a real mouse press
 * and release, for widgets such as the tint swatch that react to mouse events. EPPage1StageTest
 * builds the dialog over a stage emitter instead of a library one, to check what such an emitter
 * may not change.
 */
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

#include <array>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "editors/properties/EPPage1.h"
#include "editors/properties/EPPage2.h"
#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "model/keys/PropertyIds.h"

namespace
{

// The Properties page of the dialog on library emitter A (folder 0, emitter 0).
class EPPage1Test : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        Choose({0, 0});
    }

    // Both accessors return objects owned by m_dialog and are valid only while that dialog exists.
    CEPPage1& Page() { return *m_dialog->m_page1; }
    CEmitter& Emitter() { return *m_dialog->m_emitter; }

    // A live particle, so that a test can see the page kill them.
    void GiveBirth() { Emitter().m_particles.emplace_back(); }

    // The press carries the left button as held and the release carries none, both at local (2, 2)
    // inside the widget. sendEvent delivers each event synchronously, so the handler has run when
    // Click returns.
    static void Click(QWidget& widget)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            QMouseEvent event(type, QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&widget, &event);
        }
    }
};

TEST_F(EPPage1Test, InAndOutAreNeverBothOff)
{
    // A line offers In and Out, starting with both on.
    Page().m_btnLine->click();
    ASSERT_FALSE(Page().m_btnIn->isHidden());
    ASSERT_TRUE(Page().m_btnIn->isChecked() && Page().m_btnOut->isChecked());

    Page().m_btnOut->click();
    EXPECT_EQ(Emitter().m_emitOut, 0);
    GiveBirth();
    // With Out already off, clicking In cannot turn it off; In stays checked and the click still
    // clears the particles.
    Page().m_btnIn->click();
    EXPECT_TRUE(Page().m_btnIn->isChecked());
    EXPECT_EQ(Emitter().m_emitIn, 1);
    EXPECT_TRUE(Emitter().m_particles.empty());

    Page().m_btnOut->click();
    // With Out back on, In may go off.
    Page().m_btnIn->click();
    EXPECT_EQ(Emitter().m_emitIn, 0);
    // Now Out is the only one on, so this click leaves it checked.
    Page().m_btnOut->click();
    EXPECT_TRUE(Page().m_btnOut->isChecked());
    EXPECT_EQ(Emitter().m_emitOut, 1);
}

// Emitter A turns from a line, B from an ellipse, both at frame 40.
TEST_F(EPPage1Test, TurningToAnAreaKeysItsSizeAtFrameZeroUnlessItWasAnEllipse)
{
    struct Case
    {
        int emitter;
        // A pointer to member that picks the button for the emitter's starting shape.
        QRadioButton* CEPPage1::*radio;
        bool keyedAtZero;
    };
    for (const Case& c : {Case{0, &CEPPage1::m_btnLine, true}, Case{1, &CEPPage1::m_btnEllipse, false}})
    {
        SCOPED_TRACE(c.emitter);
        Choose({0, c.emitter});
        // The starting shape is chosen at frame 0, and the area is chosen later at frame 40.
        m_app.m_currentFrame = 0;
        (Page().*c.radio)->click();
        const float startX = Emitter().m_tracks[PROP_RADIUS_X].front()->m_value;
        const float startY = Emitter().m_tracks[PROP_RADIUS_Y].front()->m_value;
        // The starting sizes differ from the area's 50, so the frame-0 keys show which value was
        // kept.
        ASSERT_NE(startX, 50.0f);
        ASSERT_NE(startY, 50.0f);
        m_app.m_currentFrame = 40;
        GiveBirth();

        Page().m_btnArea->click();
        // From a line, frame 0 is also keyed to 50; an ellipse keeps its own size at frame 0.
        const float atZeroX = c.keyedAtZero ? 50.0f : startX;
        const float atZeroY = c.keyedAtZero ? 50.0f : startY;
        using CKeys = std::vector<std::pair<int, float>>;
        EXPECT_EQ(Keys(Emitter().m_tracks[PROP_RADIUS_X]), (CKeys{{0, atZeroX}, {40, 50.0f}}));
        EXPECT_EQ(Keys(Emitter().m_tracks[PROP_RADIUS_Y]), (CKeys{{0, atZeroY}, {40, 50.0f}}));
        EXPECT_EQ(Emitter().m_shape, EMITTER_SHAPE_AREA);
        EXPECT_EQ(Emitter().m_circle, 0);
        EXPECT_EQ(Emitter().m_radiusX, 50.0f);
        EXPECT_EQ(Emitter().m_radiusY, 50.0f);
        EXPECT_TRUE(Emitter().m_particles.empty());
        // The tree names the area's sizes; In and Out go.
        ASSERT_NE(Item({0, c.emitter, PROP_RADIUS_Y}), nullptr);
        EXPECT_EQ(Item({0, c.emitter, PROP_RADIUS_X})->text(0).toStdString(), "width");
        EXPECT_EQ(Item({0, c.emitter, PROP_RADIUS_Y})->text(0).toStdString(), "height");
        EXPECT_TRUE(Page().m_btnIn->isHidden());
        EXPECT_FALSE(Page().m_btnEmitAtPoints->isHidden());
    }
}

// A line gets its two points back, an area its 50 by 50; the tree's items stay the same objects.
TEST_F(EPPage1Test, ChoosingTheSameShapeResetsItsGeometryButNotTheTree)
{
    Page().m_btnLine->click();
    Emitter().m_linePoints[0]->m_x = 5.0f;
    Emitter().m_linePoints.pop_back();
    // The text marks the item, so a rebuilt tree would show up as lost text.
    Item({0, 0, PROP_ANGLE})->setText(0, "marked");
    GiveBirth();
    // Choosing the line again restores both points at -40 and 40, even though one point was
    // removed.
    Page().m_btnLine->click();
    ASSERT_EQ(Emitter().m_linePoints.size(), 2u);
    EXPECT_EQ(Emitter().m_linePoints[0]->m_x, -40.0f);
    EXPECT_EQ(Emitter().m_linePoints[1]->m_x, 40.0f);
    EXPECT_TRUE(Emitter().m_particles.empty());

    Page().m_btnArea->click();
    Emitter().m_radiusX = 70.0f;
    Item({0, 0, PROP_RADIUS_X})->setText(0, "marked");
    Item({0, 0, PROP_RADIUS_Y})->setText(0, "marked");
    GiveBirth();
    // Choosing the area again resets the width to 50 but keeps the same tree items, as the marked
    // texts show.
    Page().m_btnArea->click();
    EXPECT_EQ(Emitter().m_radiusX, 50.0f);
    EXPECT_TRUE(Emitter().m_particles.empty());
    EXPECT_EQ(Item({0, 0, PROP_RADIUS_X})->text(0).toStdString(), "marked");
    EXPECT_EQ(Item({0, 0, PROP_RADIUS_Y})->text(0).toStdString(), "marked");
    EXPECT_EQ(Item({0, 0, PROP_ANGLE})->text(0).toStdString(), "marked");
}

// A circle chosen as an ellipse again gets two radii, and the tree two radius items.
TEST_F(EPPage1Test, AnEllipseChosenAgainLeavesTheCircleWithTwoRadiusItems)
{
    // The first Ellipse click gives a circle with a single radius item; the second click turns it
    // into an ellipse with two.
    Page().m_btnEllipse->click();
    ASSERT_EQ(Emitter().m_circle, 1);
    ASSERT_EQ(Item({0, 0, PROP_RADIUS_Y}), nullptr);
    Page().m_btnEllipse->click();
    EXPECT_EQ(Emitter().m_circle, 0);
    ASSERT_NE(Item({0, 0, PROP_RADIUS_Y}), nullptr);
    EXPECT_EQ(Item({0, 0, PROP_RADIUS_X})->text(0).toStdString(), "x radius");
}

TEST_F(EPPage1Test, EmitAtPointsStoresTheSpinsOrZero)
{
    Page().m_btnLine->click();
    ASSERT_TRUE(Page().m_pointsSpin->isHidden());
    // Turning this on stores 1 and shows the points spin; a line has no rows spin.
    Page().m_btnEmitAtPoints->click();
    EXPECT_EQ(Emitter().m_emitAtPoints, 1);
    EXPECT_FALSE(Page().m_pointsSpin->isHidden());
    EXPECT_TRUE(Page().m_rowsSpin->isHidden());
    Page().m_pointsSpin->setValue(12);
    EXPECT_EQ(Emitter().m_emitAtPoints, 12);

    // An area adds the rows spin and its label, with the rows starting at 1.
    Page().m_btnArea->click();
    EXPECT_EQ(Emitter().m_emitAtPointsRows, 1);
    EXPECT_FALSE(Page().m_rowsSpin->isHidden());
    EXPECT_FALSE(Page().m_byText->isHidden());
    Page().m_rowsSpin->setValue(3);
    EXPECT_EQ(Emitter().m_emitAtPointsRows, 3);

    GiveBirth();
    // Turning it off stores 0, hides both spins and clears the particles.
    Page().m_btnEmitAtPoints->click();
    EXPECT_EQ(Emitter().m_emitAtPoints, 0);
    EXPECT_TRUE(Page().m_pointsSpin->isHidden());
    EXPECT_TRUE(Page().m_rowsSpin->isHidden());
    EXPECT_TRUE(Emitter().m_particles.empty());

    // A point keeps its count but offers nothing.
    Page().m_btnEmitAtPoints->click();
    Page().m_btnPoint->click();
    // The stored count of 12 survives the switch to a point, but the page's own flag is off.
    EXPECT_EQ(Emitter().m_emitAtPoints, 12);
    EXPECT_EQ(Page().m_emitAtPointsOn, 0);
    EXPECT_FALSE(Page().m_pointNote->isHidden());
    for (QWidget* hidden : std::initializer_list<QWidget*>{Page().m_btnEmitAtPoints, Page().m_btnIn, Page().m_btnOut,
                                                           Page().m_pointsSpin, Page().m_rowsSpin})
        EXPECT_TRUE(hidden->isHidden());
}

TEST_F(EPPage1Test, TheEmitterTypeSettingsActOnTheLibraryType)
{
    // Oldest in front stays hidden until Keep in order is on.
    EXPECT_TRUE(Page().m_btnOldestInFront->isHidden());
    Page().m_btnKeepInOrder->click();
    // These settings are written to library type (0, 0), not to the dialog's emitter.
    EXPECT_EQ(LibraryType(0, 0).m_keepInOrder, 1);
    EXPECT_FALSE(Page().m_btnOldestInFront->isHidden());
    // Oldest in back is the choice shown by default.
    EXPECT_TRUE(Page().m_btnOldestInBack->isChecked());
    Page().m_btnOldestInFront->click();
    EXPECT_EQ(LibraryType(0, 0).m_oldestInFront, 1);
    Page().m_btnOldNumberCalc->click();
    EXPECT_EQ(LibraryType(0, 0).m_oldNumberMethod, 1);

    // B's settings come into the controls with B.
    Choose({0, 1});
    EXPECT_FALSE(Page().m_btnKeepInOrder->isChecked());
    EXPECT_TRUE(Page().m_btnOldestInFront->isHidden());
    Choose({0, 0});
    EXPECT_TRUE(Page().m_btnKeepInOrder->isChecked());
    EXPECT_TRUE(Page().m_btnOldestInFront->isChecked());
    EXPECT_TRUE(Page().m_btnOldNumberCalc->isChecked());
}

// The tint follows the picker while it is open; Cancel puts it back, OK keeps it with its hue.
TEST_F(EPPage1Test, TheTintFollowsThePickerLiveAndCancelRestoresIt)
{
    Emitter().m_tintRed = 10;
    Emitter().m_tintGreen = 20;
    Emitter().m_tintBlue = 30;
    // Reloads the controls so the swatch shows the tint set just above.
    Page().LoadControls();
    ASSERT_EQ(Page().m_tintSwatch->Color(), qRgb(10, 20, 30));

    bool ok = false;
    std::array<int, 3> seenLive{};
    // The callback stands in for running the picker. It sets the spins while the picker is open,
    // records the emitter's tint at that moment, and then closes the picker with OK or Cancel
    // depending on ok.
    Page().ChooseTintWith([&](CChooseColorDlg& dialog) {
        dialog.show();
        dialog.RedSpin()->setValue(0);
        dialog.GreenSpin()->setValue(0);
        dialog.BlueSpin()->setValue(255);
        // This snapshot is taken before the picker closes, so it shows the live update.
        seenLive = {Emitter().m_tintRed, Emitter().m_tintGreen, Emitter().m_tintBlue};
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        return ok;
    });

    // The press and release on the swatch open the picker through the callback.
    Click(*Page().m_tintSwatch);
    EXPECT_EQ(seenLive, (std::array<int, 3>{0, 0, 255}));
    // Cancel puts back 10, 20, 30 in the emitter and on the swatch.
    EXPECT_EQ((std::array<int, 3>{Emitter().m_tintRed, Emitter().m_tintGreen, Emitter().m_tintBlue}),
              (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(Page().m_tintSwatch->Color(), qRgb(10, 20, 30));

    ok = true;
    GiveBirth();
    Click(*Page().m_tintSwatch);
    EXPECT_EQ((std::array<int, 3>{Emitter().m_tintRed, Emitter().m_tintGreen, Emitter().m_tintBlue}),
              (std::array<int, 3>{0, 0, 255}));
    // Pure blue: hue 240 degrees, full saturation on the 0..255 scale.
    EXPECT_EQ(Emitter().m_tintHue, 240);
    // An OK from the picker also stores the hue and saturation of the chosen colour.
    EXPECT_EQ(Emitter().m_tintSaturation, 255);
    EXPECT_EQ(Page().m_tintSwatch->Color(), qRgb(0, 0, 255));
    EXPECT_TRUE(Emitter().m_particles.empty());
}

// The user going back to Properties with a particle type selected moves the tree to its emitter;
// the dialog's own page changes do not.
TEST_F(EPPage1Test, BringingPropertiesForwardSelectsTheEmitterItem)
{
    Choose({0, 0, PROP_SIZE});
    // Id 10001 selects a particle type, which puts the particles page in front.
    Choose({0, 0, 10001});
    ASSERT_EQ(m_dialog->m_sheet->currentWidget(), static_cast<QWidget*>(m_dialog->m_particlesPage));
    // The user bringing Properties forward moves the tree to the emitter and clears the particle
    // type selection to -1.
    m_dialog->m_sheet->setCurrentWidget(&Page());
    EXPECT_EQ(Tree().currentItem(), Item({0, 0}));
    EXPECT_EQ(m_dialog->m_selParticleType, -1);

    // The dialog brings the page forward for B's property: the tree stays there.
    Choose({0, 0, 10000});
    // Here the dialog itself brings the page forward, so the tree stays on B's property.
    Choose({0, 1, PROP_SIZE});
    EXPECT_EQ(Tree().currentItem(), Item({0, 1, PROP_SIZE}));
}

class EPPage1StageTest : public EmitterDialogFixture
{
protected:
    void SetUp() override
    {
        EmitterDialogFixture::SetUp();
        // The fixture's dialog is dropped, so a new one can be built over the stage emitter.
        m_dialog.reset();
        // Zero marks the dialog as editing a stage emitter rather than a library emitter.
        m_app.m_editingLibraryEmitter = 0;
        // The stage emitter's type comes from library folder 1, emitter 0.
        m_stageEmitter.m_emitterType = &LibraryType(1, 0);
        m_stageEmitter.m_layerRelative = 1;
        m_stageEmitter.m_preloadFrames = 25;
        m_stageEmitter.m_shape = EMITTER_SHAPE_ELLIPSE;
        m_dialog = std::make_unique<CEmitterPropertiesDlg>(m_app, &m_stageEmitter);
        m_dialog->m_initialising = 0;
    }

    CEmitter m_stageEmitter;
};

TEST_F(EPPage1StageTest, AStageEmitterKeepsItsShapeAndItsPreload)
{
    CEPPage1& page = *m_dialog->m_page1;
    EXPECT_TRUE(page.m_btnEllipse->isChecked());
    // A stage emitter's shape buttons are all disabled, and the ellipse stays checked.
    for (QRadioButton* radio : {page.m_btnPoint, page.m_btnLine, page.m_btnEllipse, page.m_btnArea})
        EXPECT_FALSE(radio->isEnabled());
    EXPECT_EQ(page.PreloadSpin()->value(), 25);

    // OK stores 25 back as the preload frames.
    m_dialog->accept();
    EXPECT_EQ(m_stageEmitter.m_preloadFrames, 25);
}

TEST_F(EPPage1Test, ALibraryEmitterMayChangeItsShape)
{
    for (QRadioButton* radio : {Page().m_btnPoint, Page().m_btnLine, Page().m_btnEllipse, Page().m_btnArea})
        EXPECT_TRUE(radio->isEnabled());
    // Library emitter A starts as a point, with every shape button enabled.
    EXPECT_TRUE(Page().m_btnPoint->isChecked());
}

} // namespace
