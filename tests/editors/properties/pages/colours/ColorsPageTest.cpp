/*
 * Tests the colours page, which edits a particle type's colour and transparency gradients through
 * two strips, picker number boxes, repeat sliders, a link button and a strip menu. Mouse events
 * are sent straight to the strip widgets, so no window needs showing. Each test builds a type with
 * two colour and two transparency points, then loads it with the link flag on or off. Questions go
 * to a scripted user interface, whose queued answers and recorded texts the tests use. The last
 * test runs the page inside the whole emitter dialog.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <memory>

#include "editors/properties/ETPage5.h"
#include "editors/properties/GradientStatic.h"
#include "editors/properties/pages/colours/GradientStripTesting.h"
#include "editors/properties/dialog/EmitterDialogFixture.h"
#include "model/keys/AlphaPoint.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pair;

namespace
{

// Sends one synthetic mouse event to the widget at x, with y fixed at 5 because only the
// horizontal place on a strip matters.
void SendMouse(QWidget* widget, QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(x, 5);
    // A release holds no buttons, while a press or move holds the one given.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, int x)
{
    SendMouse(widget, QEvent::MouseButtonPress, x);
    SendMouse(widget, QEvent::MouseButtonRelease, x);
}

// Lists the type's transparency points as (byte, position) pairs in stored order, so they can be
// matched element by element.
std::vector<std::pair<int, float>> AlphaPoints(const CEmParticleType& type)
{
    std::vector<std::pair<int, float>> points;
    for (const auto& point : type.m_alphaPoints)
        points.emplace_back(point->m_alpha, point->m_position);
    return points;
}

// Finds an action by its exact text, mnemonic ampersand included; gives nullptr when none matches.
QAction* Action(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class ColorsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 300-px strips: colour (10, 200, 30) at 0.0 and (90, 20, 250) at 0.6; transparency
        // 255 at 0.0 and 40 at 0.8.
        m_type.m_colorPoints.clear();
        m_type.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(10, 200, 30))->m_position = 0.0f;
        m_type.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(90, 20, 250))->m_position = 0.6f;
        m_type.m_alphaPoints.clear();
        m_type.m_alphaPoints.emplace_back(std::make_unique<CAlphaPoint>(255))->m_position = 0.0f;
        m_type.m_alphaPoints.emplace_back(std::make_unique<CAlphaPoint>(40))->m_position = 0.8f;
        // The two repeat counts differ, so a link is seen copying the colour count over the
        // transparency one.
        m_type.m_colorCycles = 2;
        m_type.m_alphaCycles = 5;
    }

    void Load(int linked)
    {
        // The link flag is set before the type is handed to the page, so the page loads it already
        // linked or unlinked.
        m_type.m_linkAlphaToColor = linked;
        m_page.SetParticleType(&m_type);
    }

    CGlintmoteApp m_app;
    CScriptedUserInterface m_ui;
    // Members are built in declaration order, so the scripted interface exists before the scope
    // takes it.
    CCurrentUiScope m_uiScope{m_ui};
    CEmParticleType m_type;
    CETPage5 m_page{m_app};
};

} // namespace

TEST_F(ColorsPage, BothStripsShareTheirLeftEdgeAndWidth)
{
    // Activating the layout sets the strips' geometry without showing the page.
    m_page.layout()->activate();
    EXPECT_EQ(m_page.m_colorStrip->geometry().left(), m_page.m_alphaStrip->geometry().left());
    EXPECT_EQ(m_page.m_colorStrip->width(), m_page.m_alphaStrip->width());
    EXPECT_EQ(m_page.m_alphaStrip->m_points.m_width, m_page.m_alphaStrip->width());
}

TEST_F(ColorsPage, LinkedInsertsFollowOnTheTransparencyStripAndTakeTheLargestByteOnRelease)
{
    Load(1);
    // A press at x 60 of 300 px inserts a colour point at 0.2; while linked, a transparency point
    // is added to follow it, and it becomes the selected one.
    SendMouse(m_page.m_colorStrip, QEvent::MouseButtonPress, 60);
    EXPECT_EQ(m_page.m_alphaStrip->m_points.m_points.size(), 3u);
    EXPECT_EQ(m_page.m_alphaStrip->m_points.m_selected, 1);
    SendMouse(m_page.m_colorStrip, QEvent::MouseMove, 90);
    SendMouse(m_page.m_colorStrip, QEvent::MouseButtonRelease, 90);

    ASSERT_EQ(m_type.m_colorPoints.size(), 3u);
    EXPECT_FLOAT_EQ(m_type.m_colorPoints[1]->m_position, 0.3f);
    // On release the drag has moved the new point to 90/300 = 0.3, and each transparency point
    // takes the largest byte of its colour: 200 from (10, 200, 30) and 250 from (90, 20, 250).
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(200, 0.0f), Pair(200, FloatEq(0.3f)), Pair(250, 0.6f)));
    EXPECT_EQ(m_type.m_alphaCycles, 2);

    m_page.OnColorRepeatChosen(7);
    EXPECT_EQ(m_type.m_alphaCycles, 7);

    // Unlinking keeps the transparency points as they were, and later colour repeats no longer
    // reach the transparency count.
    m_page.m_btnLink->click();
    EXPECT_EQ(m_type.m_linkAlphaToColor, 0);
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(200, 0.0f), Pair(200, FloatEq(0.3f)), Pair(250, 0.6f)));
    m_page.OnColorRepeatChosen(3);
    EXPECT_EQ(m_type.m_alphaCycles, 7);
}

TEST_F(ColorsPage, WithLinkOnANumberBoxRebuildsTheTransparencyAtOnce)
{
    Load(1);
    // x 180 of 300 px is 0.6, the second colour point, so the picker shows its red of 90.
    Click(m_page.m_colorStrip, 180);
    ASSERT_EQ(m_page.m_colorStrip->m_points.m_selected, 1);
    EXPECT_EQ(m_page.m_picker->redSpin->value(), 90);
    m_page.m_picker->greenSpin->setValue(251);
    EXPECT_EQ(m_type.m_colorPoints[1]->m_green, 251);
    // Its largest byte is now the green of 251, so the linked transparency point changes at once.
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(200, 0.0f), Pair(251, 0.6f)));
}

TEST_F(ColorsPage, ATransparencyStripPressEditsItOnlyWhileUnlinked)
{
    Load(1);
    // At 120/300 = 0.4 nothing is inserted, since a linked transparency strip takes no edits.
    Click(m_page.m_alphaStrip, 120);
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(255, 0.0f), Pair(40, 0.8f)));

    Load(0);
    // 240/300 = 0.8 selects the second transparency point, which puts the picker in transparency
    // mode with its byte of 40.
    Click(m_page.m_alphaStrip, 240);
    EXPECT_TRUE(m_page.m_btnAlphaMode->isChecked());
    EXPECT_EQ(m_page.m_picker->valueSpin->value(), 40);
    m_page.m_picker->valueSpin->setValue(99);
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(255, 0.0f), Pair(99, 0.8f)));
}

TEST_F(ColorsPage, ControlsFollowSelectionLinkAndRandomColour)
{
    Load(0);
    EXPECT_TRUE(m_page.m_btnDeleteColor->isHidden());
    EXPECT_FALSE(m_page.m_alphaRepeat->isHidden());
    Click(m_page.m_colorStrip, 180);
    Click(m_page.m_alphaStrip, 240);
    EXPECT_FALSE(m_page.m_btnDeleteColor->isHidden());
    EXPECT_FALSE(m_page.m_btnDeleteAlpha->isHidden());

    m_page.m_btnLink->click();
    EXPECT_TRUE(m_page.m_btnDeleteAlpha->isHidden());
    EXPECT_TRUE(m_page.m_alphaRepeat->isHidden());
    EXPECT_TRUE(m_page.m_btnAlphaMode->isHidden());
    m_page.m_btnRandomColor->click();
    EXPECT_EQ(m_type.m_randomColorNoCycle, 1);
    EXPECT_TRUE(m_page.m_colorRepeat->isHidden());
}

TEST_F(ColorsPage, DeletingAPointAsksUnlessConfirmationIsSkipped)
{
    Load(0);
    Click(m_page.m_colorStrip, 180);
    // The queued No keeps both points; the recorded text shows the question was asked.
    m_ui.QueueAnswer(Answer::No);
    m_page.m_btnDeleteColor->click();
    EXPECT_EQ(m_type.m_colorPoints.size(), 2u);
    EXPECT_THAT(m_ui.Texts(), ElementsAre("Delete this Color?"));

    // With confirmation skipped, the point is deleted without a question, and the selection falls
    // back to the first point.
    m_app.m_skipDeleteConfirm = 1;
    m_page.m_btnDeleteColor->click();
    EXPECT_EQ(m_type.m_colorPoints.size(), 1u);
    EXPECT_EQ(m_page.m_colorStrip->m_points.m_selected, 0);
    EXPECT_TRUE(m_page.m_btnDeleteColor->isHidden());
}

TEST_F(ColorsPage, TheMenuOffersPastesOnlyOnTheStripKindCopiedFromAndMirrorsTheType)
{
    Load(0);
    // The copy is made after a transparency-strip menu was built, so paste is offered on
    // transparency strips and not on colour ones.
    m_page.CreateStripMenu(true);
    m_page.OnCopyGradient();
    std::unique_ptr<QMenu> onColor = m_page.CreateStripMenu(false);
    EXPECT_FALSE(Action(*onColor, "P&aste Gradient")->isEnabled());
    EXPECT_FALSE(Action(*onColor, "&Paste Selected Color")->isEnabled());
    std::unique_ptr<QMenu> onAlpha = m_page.CreateStripMenu(true);
    EXPECT_TRUE(Action(*onAlpha, "P&aste Gradient")->isEnabled());

    // Mirroring here swaps the two bytes while the positions stay 0.0 and 0.8, and it puts the
    // picker in transparency mode.
    Action(*onAlpha, "&Mirror")->trigger();
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(40, 0.0f), Pair(255, 0.8f)));
    EXPECT_TRUE(m_page.m_btnAlphaMode->isChecked());
}

TEST_F(ColorsPage, ResetOnALinkedColourStripLeavesOneLinkedPoint)
{
    Load(1);
    // The queued Yes answers "Delete all points?"; the first colour point survives, so its green
    // of 200 becomes the one linked transparency byte.
    m_ui.QueueAnswer(Answer::Yes);
    std::unique_ptr<QMenu> menu = m_page.CreateStripMenu(false);
    Action(*menu, "&Reset")->trigger();
    ASSERT_EQ(m_type.m_colorPoints.size(), 1u);
    EXPECT_EQ(m_type.m_colorPoints[0]->m_green, 200);
    EXPECT_THAT(AlphaPoints(m_type), ElementsAre(Pair(200, 0.0f)));
    EXPECT_THAT(m_ui.Texts(), ElementsAre("Delete all points?"));
}

TEST_F(ColorsPage, RepeatSlidersStoreOnAStepOrAtTheEndOfADragOnly)
{
    Load(0);
    // A single step adds one to the stored count, taking 2 to 3.
    m_page.m_colorRepeat->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(m_type.m_colorCycles, 3);
    // While the slider is held down, a new position is not stored; letting go stores 9.
    m_page.m_alphaRepeat->setSliderDown(true);
    m_page.m_alphaRepeat->setSliderPosition(9);
    EXPECT_EQ(m_type.m_alphaCycles, 5);
    m_page.m_alphaRepeat->setSliderDown(false);
    EXPECT_EQ(m_type.m_alphaCycles, 9);
}

class ColorsPageInDialog : public EmitterDialogFixture
{
};

TEST_F(ColorsPageInDialog, ShowingAParticleTypeLoadsItsGradientsIntoTheStrips)
{
    // P2 of the library emitter at (1, 0) is given its own gradient, so that choosing it in the
    // tree can be seen loading that gradient into the strips.
    CEmParticleType& p2 = *LibraryType(1, 0).m_particleTypes[2];
    p2.m_colorPoints.clear();
    p2.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(1, 2, 3));
    p2.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(4, 5, 6))->m_position = 0.25f;
    p2.m_colorCycles = 6;
    Choose({1, 0, 10002});
    ASSERT_NE(m_dialog->m_colorsPage->m_particleType, nullptr);
    EXPECT_EQ(m_dialog->m_colorsPage->m_particleType->m_name, "P2");
    EXPECT_THAT(Positions(m_dialog->m_colorsPage->m_colorStrip->m_points), ElementsAre(0.0f, 0.25f));
    EXPECT_EQ(m_dialog->m_colorsPage->m_colorRepeat->value(), 6);
}
