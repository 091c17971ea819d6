// The pages' spin boxes and sliders in the shown dialog, with input through its window: what the
// user types, wheels or drags is stored, a value past a slider's range stays until the user
// picks another.
#include "tests/editors/properties/pages/particles/ParticlePagesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>

#include "editors/properties/EPPage1.h"
#include "editors/properties/ETPage5.h"
#include "mainwnd/dialogs/ColorPickerControls.h"
#include "model/keys/ColorPoint.h"
#include "support/WindowWaits.h"

namespace
{

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

class PageControlsInputTest : public ParticlePagesFixture
{
protected:
    QWindow* Window() { return m_dialog->windowHandle(); }

    void ShowDialog()
    {
        m_dialog->show();
        m_dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get(), kWindowWaitMs));
    }

    // The centre of a widget of the dialog, in the dialog window's coordinates, once the layouts
    // have followed the last change, as they have by the time a user aims.
    QPoint At(const QWidget& widget)
    {
        QCoreApplication::processEvents();
        return widget.mapTo(m_dialog.get(), widget.rect().center());
    }

    void Click(const QWidget& widget) { QTest::mouseClick(Window(), Qt::LeftButton, {}, At(widget)); }

    // A click on a check box's indicator: its row may be far wider than its text.
    void Click(const QCheckBox& box)
    {
        QCoreApplication::processEvents();
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, box.mapTo(m_dialog.get(), indicator.center()));
    }

    // Clicks the tab of `page` in the tab widget that holds it.
    void ClickTab(QTabWidget& sheet, QWidget& page)
    {
        auto* bar = sheet.findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        const QRect tab = bar->tabRect(sheet.indexOf(&page));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, bar->mapTo(m_dialog.get(), tab.center()));
        ASSERT_EQ(sheet.currentWidget(), &page);
    }

    // Clicks into a spin box and replaces its text by `text`.
    void TypeInto(QSpinBox& spin, const QString& text)
    {
        Click(spin);
        ASSERT_TRUE(spin.hasFocus());
        QTest::keyClick(Window(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : text)
            QTest::keyClick(Window(), c.toLatin1());
    }

    // Wheel notches over the centre of `widget`, one event each; positive turns away from the
    // user.
    void Wheel(const QWidget& widget, int notches)
    {
        const QPointF at = At(widget);
        const QPoint notch(0, notches > 0 ? kWheelNotch : -kWheelNotch);
        for (int n = 0; n < std::abs(notches); ++n)
        {
            QWheelEvent event(at, m_dialog->mapToGlobal(at), {}, notch, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(Window(), &event);
        }
    }

    // The centre of a slider's handle, in the dialog window's coordinates.
    QPoint HandleCentre(const QSlider& slider)
    {
        QCoreApplication::processEvents();
        QStyleOptionSlider option;
        option.initFrom(&slider);
        option.subControls = QStyle::SC_None;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = slider.orientation();
        option.maximum = slider.maximum();
        option.minimum = slider.minimum();
        option.tickPosition = slider.tickPosition();
        option.tickInterval = slider.tickInterval();
        option.upsideDown = slider.invertedAppearance();
        option.direction = slider.layoutDirection();
        option.sliderPosition = slider.sliderPosition();
        option.sliderValue = slider.value();
        option.singleStep = slider.singleStep();
        option.pageStep = slider.pageStep();
        const QRect handle =
            slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
        return slider.mapTo(m_dialog.get(), handle.center());
    }

    // Presses the handle of a horizontal slider, moves it by `dx` pixels in four steps and lets
    // it go; `whileDragging` runs before the release.
    void Drag(const QSlider& slider, int dx, const std::function<void()>& whileDragging)
    {
        const QPoint at = HandleCentre(slider);
        QTest::mousePress(Window(), Qt::LeftButton, {}, at);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(Window(), at + QPoint(dx * step / 4, 0));
        whileDragging();
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, at + QPoint(dx, 0));
    }
};

// Typed values are stored: the preload at OK, the specified angle at once.
TEST_F(PageControlsInputTest, TypedValuesAreStored)
{
    LibraryEmitter(1, 0).m_preloadFrames = 5000;
    Type(1, 0, 2).m_specifiedAngle = 400;
    Type(1, 0, 2).m_alignToMotion = 0;
    Type(1, 0, 2).m_randomAngle = 0;
    ShowDialog();
    ChooseType(1, 0, 2);
    ClickTab(*m_dialog->m_particlesPage->Sheet(), *m_dialog->m_behaviorPage);
    TypeInto(*m_dialog->m_behaviorPage->m_angleSpin, QStringLiteral("75"));
    EXPECT_EQ(Type(1, 0, 2).m_specifiedAngle, 75);

    ClickTab(*m_dialog->m_sheet, *m_dialog->m_page1);
    TypeInto(*m_dialog->m_page1->PreloadSpin(), QStringLiteral("250"));
    Click(*m_dialog->m_btnOk);
    EXPECT_EQ(LibraryEmitter(1, 0).m_preloadFrames, 250);
}

// A wheel notch over a slider stores the next position; a drag stores on release only.
TEST_F(PageControlsInputTest, WheelAndDragOnThePagesSlidersStore)
{
    CEmParticleType& type = Type(1, 0, 2);
    type.m_linkAlphaToColor = 0;
    type.m_randomColorNoCycle = 0;
    type.m_colorCycles = 3;
    type.m_alphaCycles = 7;
    type.m_attached = 1;
    type.m_attachAmount = 0.5f;
    ShowDialog();
    ChooseType(1, 0, 2);
    ClickTab(*m_dialog->m_particlesPage->Sheet(), *m_dialog->m_colorsPage);
    CETPage5& colors = *m_dialog->m_colorsPage;
    ASSERT_TRUE(colors.m_colorRepeat->isVisible());
    ASSERT_TRUE(colors.m_alphaRepeat->isVisible());

    Wheel(*colors.m_colorRepeat, 1);
    EXPECT_EQ(type.m_colorCycles, 4);
    Wheel(*colors.m_alphaRepeat, -2);
    EXPECT_EQ(type.m_alphaCycles, 5);
    Wheel(*m_dialog->m_particlesPage->m_attachSlider, -1);
    EXPECT_NEAR(type.m_attachAmount, 0.4f, 1e-6f);

    const int before = type.m_colorCycles;
    Drag(*colors.m_colorRepeat, colors.m_colorRepeat->width() / 2, [&] {
        EXPECT_GT(colors.m_colorRepeat->sliderPosition(), before);
        EXPECT_EQ(type.m_colorCycles, before) << "stored during the drag";
    });
    EXPECT_GT(type.m_colorCycles, before);
    EXPECT_EQ(type.m_colorCycles, colors.m_colorRepeat->value());
}

// At the end of its range a slider that shows a value past it stores nothing for a wheel notch
// further on; a notch back stores the position the user then sees.
TEST_F(PageControlsInputTest, AWheelNotchAtTheEndOfTheRangeKeepsAValuePastIt)
{
    CEmParticleType& type = Type(1, 0, 2);
    type.m_randomColorNoCycle = 0;
    type.m_colorCycles = 25;
    type.m_attached = 1;
    type.m_attachAmount = 2.5f;
    ShowDialog();
    ChooseType(1, 0, 2);
    ClickTab(*m_dialog->m_particlesPage->Sheet(), *m_dialog->m_colorsPage);

    Wheel(*m_dialog->m_colorsPage->m_colorRepeat, 1);
    EXPECT_EQ(type.m_colorCycles, 25);
    Wheel(*m_dialog->m_particlesPage->m_attachSlider, 1);
    EXPECT_EQ(type.m_attachAmount, 2.5f);

    Wheel(*m_dialog->m_colorsPage->m_colorRepeat, -1);
    EXPECT_EQ(type.m_colorCycles, 9);
}

// Ticking Attached to Emitter or Apply to all passes on the amount the type holds while the
// user has not moved the slider.
TEST_F(PageControlsInputTest, AttachingKeepsAnAmountPastTheSlider)
{
    Type(1, 0, 2).m_attached = 0;
    Type(1, 0, 2).m_attachAmount = 2.5f;
    Type(1, 0, 3).m_attached = 0;
    Type(1, 0, 3).m_attachAmount = 0.3f;
    ShowDialog();
    ChooseType(1, 0, 2);
    CEPPage2& page = *m_dialog->m_particlesPage;

    Click(*page.m_btnAttached);
    EXPECT_EQ(Type(1, 0, 2).m_attached, 1);
    EXPECT_EQ(Type(1, 0, 2).m_attachAmount, 2.5f);
    Click(*page.m_btnApplyToAll);
    EXPECT_EQ(Type(1, 0, 3).m_attached, 1);
    EXPECT_EQ(Type(1, 0, 3).m_attachAmount, 2.5f);
}

// A number typed into the colour picker past its range counts as the range's end and colours the
// selected point.
TEST_F(PageControlsInputTest, APickerNumberPastItsRangeColoursTheSelectedPoint)
{
    CEmParticleType& type = Type(1, 0, 2);
    type.m_colorPoints.clear();
    type.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(10, 0, 0));
    ShowDialog();
    ChooseType(1, 0, 2);
    ClickTab(*m_dialog->m_particlesPage->Sheet(), *m_dialog->m_colorsPage);
    CColorPickerControls& picker = *m_dialog->m_colorsPage->m_picker;

    TypeInto(*picker.redSpin, QStringLiteral("300"));
    TypeInto(*picker.blueSpin, QStringLiteral("77"));
    ASSERT_EQ(type.m_colorPoints.size(), 1u);
    EXPECT_EQ(type.m_colorPoints[0]->m_red, 255);
    EXPECT_EQ(type.m_colorPoints[0]->m_blue, 77);
    // Hue 360 with full saturation and value is pure red.
    TypeInto(*picker.saturationSpin, QStringLiteral("255"));
    TypeInto(*picker.valueSpin, QStringLiteral("255"));
    TypeInto(*picker.hueSpin, QStringLiteral("400"));
    EXPECT_EQ(picker.hueSpin->value(), 360);
    EXPECT_EQ(type.m_colorPoints[0]->m_red, 255);
    EXPECT_EQ(type.m_colorPoints[0]->m_green, 0);
    EXPECT_EQ(type.m_colorPoints[0]->m_blue, 0);
}

} // namespace
