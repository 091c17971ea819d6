/*
 * Tests the colour chooser from its pure mappings up to the dialog and the swatch that opens it.
 * HueSaturationAt and ValueAt turn a pixel into hue, saturation or value, clamped at the edges,
 * and the field and strip images are drawn with the same mapping. The dialog keeps its RGB and HSV
 * spin boxes in step, clamps typed numbers, writes the colour into a tint target while the mouse
 * drags and puts the tint back on cancel. SendMouse feeds events straight to a widget, CShownRgb
 * compares three ints by value, and Rgb turns HSV spin values into the expected RGB.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSpinBox>

#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/ColorFields.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/HueSatCtrl.h"
#include "mainwnd/dialogs/ValueStrip.h"
#include "model/drawing/ColorConversions.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{

// Moves carry no button of their own, while presses and releases report the left one; `held` tells
// which buttons are down, and sendEvent delivers the event to the widget at once.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), widget.mapToGlobal(QPointF(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Also holds HSV triples, in the order hue, saturation, value; the defaulted comparison lets
// EXPECT_EQ compare whole triples.
struct CShownRgb
{
    int red;
    int green;
    int blue;
    bool operator==(const CShownRgb&) const = default;
};

CShownRgb RgbSpins(const CChooseColorDlg& dialog)
{
    return {dialog.RedSpin()->value(), dialog.GreenSpin()->value(), dialog.BlueSpin()->value()};
}

CShownRgb HsvSpins(const CChooseColorDlg& dialog)
{
    return {dialog.HueSpin()->value(), dialog.SaturationSpin()->value(), dialog.ValueSpin()->value()};
}

CShownRgb Rgb(int hue, int saturation, int value)
{
    CShownRgb rgb{};
    // Saturation and value run 0 to 255 and are scaled to 0 to 1 by 1/255, so 255 gives 1.0.
    HsvToRgb(hue, saturation * 0.003921569f, value * 0.003921569f, rgb.red, rgb.green, rgb.blue);
    return rgb;
}

TEST(ChooseColorFields, PointsMapToHueAndSaturationLimitedAtTheEdges)
{
    struct Case
    {
        int x, y, hue, saturation;
    };
    // A 360 x 255 field maps one pixel to one pair; past the edges the ranges' ends hold.
    for (const Case& c : {Case{0, 0, 0, 255}, Case{180, 255, 180, 0}, Case{359, 1, 359, 254},
                          Case{400, 300, 360, 0}, Case{-50, -20, 0, 255}})
    {
        // A 360 by 255 field: (359, 1) gives hue 359 and saturation 255 - 1 = 254, and (400, 300)
        // is clamped to hue 360 and saturation 0, not to 359.
        const CHueSaturation picked = HueSaturationAt(c.x, c.y, 360, 255);
        EXPECT_EQ(picked.hue, c.hue) << c.x << "," << c.y;
        EXPECT_EQ(picked.saturation, c.saturation) << c.x << "," << c.y;
    }
    // Integer divisions: 99 * 360 / 200 = 178, 255 - 50 * 255 / 100 = 128.
    EXPECT_EQ(HueSaturationAt(99, 50, 200, 100).hue, 178);
    EXPECT_EQ(HueSaturationAt(99, 50, 200, 100).saturation, 128);
    // ValueAt works the same way down a strip 100 high: y 50 gives 128, y 130 past the end gives
    // 0.
    EXPECT_EQ(ValueAt(0, 100), 255);
    EXPECT_EQ(ValueAt(50, 100), 128);
    EXPECT_EQ(ValueAt(130, 100), 0);
}

TEST(ChooseColorFields, TheFieldDrawsEachPairAtItsPixelAndLeavesTheRestRed)
{
    // At twice the natural size every pair has its own pixel: x = 2 hue, y = 510 - 2 s.
    const QImage field = HueSatFieldImage(720, 510);
    for (int hue : {0, 1, 59, 60, 200, 359})
        for (int s : {1, 128, 254, 255})
        {
            const CShownRgb expected = Rgb(hue, s, 255);
            // For hue 200 and s 128 this is pixel (400, 510 - 256) = (400, 254).
            const QRgb pixel = field.pixel(hue * 720 / 360, 510 - s * 510 / 255);
            EXPECT_EQ((CShownRgb{qRed(pixel), qGreen(pixel), qBlue(pixel)}), expected) << hue << "," << s;
        }
    // Pixels no pair maps to keep the fill colour: odd x or odd y, such as (0, 509), since 510 - 2
    // s is always even.
    for (const QPoint unmapped : {QPoint(1, 0), QPoint(719, 100), QPoint(0, 509), QPoint(0, 1)})
        EXPECT_EQ(field.pixel(unmapped), qRgb(200, 0, 0)) << unmapped.x() << "," << unmapped.y();

    const QImage strip = ValueStripImage(8, 510);
    // The top row is value 255, white; y 310 is value 100 with no hue or saturation, a grey; the
    // last row maps to no value.
    EXPECT_EQ(strip.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(strip.pixel(3, 510 - 2 * 100), qRgb(Rgb(0, 0, 100).red, Rgb(0, 0, 100).green, Rgb(0, 0, 100).blue));
    EXPECT_EQ(strip.pixel(3, 509), qRgb(200, 0, 0));
}

TEST(ChooseColorDlg, WhiteKeepsATypedHueForALaterSaturation)
{
    CChooseColorDlg dialog;
    dialog.m_red = dialog.m_green = dialog.m_blue = 255;
    dialog.show();
    // White shows as hue 0, saturation 0, value 255.
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{0, 0, 255}));

    // With no saturation a new hue leaves the colour white, but the hue box keeps 200 for later.
    dialog.HueSpin()->setValue(200);
    EXPECT_EQ(RgbSpins(dialog), (CShownRgb{255, 255, 255}));
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{200, 0, 255}));

    // Hue 200 lies in the fourth sixth: red p = 0, green q = 1 - f, blue = value.
    dialog.SaturationSpin()->setValue(255);
    // With the float 1/60, 200 x 0.016666668 = 3.3333336 and f = 0.3333336; (1 - f) x 255 =
    // 169.99993, truncated to 169 rather than 170.
    const double f = 200 * static_cast<double>(0.016666668f) - 3;
    const int green = static_cast<int>(static_cast<float>(1.0 - 1.0f * f) * 255.0);
    EXPECT_EQ(RgbSpins(dialog), (CShownRgb{0, green, 255}));
    EXPECT_EQ(green, 169);
    EXPECT_EQ(dialog.Swatch()->Color(), qRgb(0, 169, 255));

    // Accepting copies the shown colour into m_red, m_green and m_blue.
    dialog.accept();
    EXPECT_EQ(dialog.m_red, 0);
    EXPECT_EQ(dialog.m_green, 169);
    EXPECT_EQ(dialog.m_blue, 255);
}

// A number typed past a box's range counts as the range's end at once, and the box shows the end
// once the entry ends; numbers in range are taken as typed.
TEST(ChooseColorDlg, NumbersTypedPastTheirRangesCountAsTheEnds)
{
    CChooseColorDlg dialog;
    dialog.m_red = 10;
    dialog.m_green = 0;
    dialog.m_blue = 0;
    // CDialogInput drives the shown dialog with typed keys, so the spin boxes go through real text
    // entry.
    CDialogInput input(dialog);
    input.Show();

    // 300 red counts as 255 at once, giving pure red: hue 0, saturation 255, value 255.
    input.TypeInto(*dialog.RedSpin(), QStringLiteral("300"));
    EXPECT_EQ(RgbSpins(dialog), (CShownRgb{255, 0, 0}));
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{0, 255, 255}));
    EXPECT_EQ(dialog.Swatch()->Color(), qRgb(255, 0, 0));
    // Tab ends the entry, and only then does the box's own text change to 255.
    input.Key(Qt::Key_Tab);
    EXPECT_EQ(dialog.RedSpin()->text(), QStringLiteral("255"));

    // At full saturation and value, hue 120 is pure green.
    input.TypeInto(*dialog.HueSpin(), QStringLiteral("120"));
    EXPECT_EQ(RgbSpins(dialog), (CShownRgb{0, 255, 0}));
    // Hue 360 converts as hue 0.
    input.TypeInto(*dialog.HueSpin(), QStringLiteral("400"));
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{360, 255, 255}));
    EXPECT_EQ(RgbSpins(dialog), (CShownRgb{255, 0, 0}));
    EXPECT_EQ(dialog.Swatch()->Color(), qRgb(255, 0, 0));

    input.TypeInto(*dialog.GreenSpin(), QStringLiteral("128"));
    // 9999 blue counts as 255; Return accepts, leaving red 255 from the hue, green 128 and blue
    // 255.
    input.TypeInto(*dialog.BlueSpin(), QStringLiteral("9999"));
    input.Key(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_red, 255);
    EXPECT_EQ(dialog.m_green, 128);
    EXPECT_EQ(dialog.m_blue, 255);
}

TEST(ChooseColorDlg, DragsFollowTheMouseAndCancelPutsTheTintBack)
{
    CGlintmoteApp app;
    CEmitter emitter;
    emitter.m_tintRed = 11;
    emitter.m_tintGreen = 22;
    emitter.m_tintBlue = 33;
    CChooseColorDlg dialog;
    // With a tint target the dialog writes each colour into the emitter as it changes.
    dialog.m_tintTarget = &emitter;
    dialog.m_red = 40;
    dialog.m_green = 80;
    dialog.m_blue = 120;
    dialog.show();
    CHueSatCtrl& field = *dialog.Field();
    CValueStrip& strip = *dialog.Strip();

    // The top-left corner gives hue 0 and full saturation, with the value kept from the starting
    // colour.
    SendMouse(field, QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
    EXPECT_EQ(dialog.HueSpin()->value(), 0);
    EXPECT_EQ(dialog.SaturationSpin()->value(), 255);
    // The value stays that of (40, 80, 120): 120 x 0.003921569 x 255 = 120.00001, truncated.
    EXPECT_EQ(dialog.ValueSpin()->value(), 120);
    EXPECT_EQ(RgbSpins(dialog), Rgb(0, 255, 120));
    EXPECT_EQ((CShownRgb{emitter.m_tintRed, emitter.m_tintGreen, emitter.m_tintBlue}), Rgb(0, 255, 120));

    // The drag goes on past the right and bottom edges.
    SendMouse(field, QEvent::MouseMove, QPoint(field.width() + 30, field.height() + 30), Qt::LeftButton);
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{360, 0, 120}));
    SendMouse(field, QEvent::MouseButtonRelease, QPoint(field.width() + 30, field.height() + 30), Qt::NoButton);
    // After the release a move with no button changes nothing; the hue stays 360.
    SendMouse(field, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton);
    EXPECT_EQ(dialog.HueSpin()->value(), 360);

    SendMouse(strip, QEvent::MouseButtonPress, QPoint(3, 0), Qt::LeftButton);
    SendMouse(strip, QEvent::MouseMove, QPoint(3, strip.height() / 2), Qt::LeftButton);
    SendMouse(strip, QEvent::MouseButtonRelease, QPoint(3, strip.height() / 2), Qt::NoButton);
    // The same mapping as ValueAt: for a strip 100 high, the middle gives 255 - 50 x 255 / 100 =
    // 128.
    const int value = 255 - strip.height() / 2 * 255 / strip.height();
    EXPECT_EQ(HsvSpins(dialog), (CShownRgb{360, 0, value}));
    EXPECT_EQ((CShownRgb{emitter.m_tintRed, emitter.m_tintGreen, emitter.m_tintBlue}), Rgb(360, 0, value));

    // Cancel puts back the tint the emitter had before the dialog opened and leaves m_red at its
    // starting 40.
    dialog.reject();
    EXPECT_EQ((CShownRgb{emitter.m_tintRed, emitter.m_tintGreen, emitter.m_tintBlue}), (CShownRgb{11, 22, 33}));
    EXPECT_EQ(dialog.m_red, 40);
}

TEST(ColorSwatch, AClickChoosesTheColourThroughTheDialog)
{
    CColorSwatch swatch;
    swatch.SetColor(qRgb(255, 255, 255));
    std::vector<CShownRgb> chosen;
    QObject::connect(&swatch, &CColorSwatch::ColorChosen,
                     [&chosen](int red, int green, int blue) { chosen.push_back({red, green, blue}); });
    CShownRgb opened{};
    bool ok = false;
    // The hook receives the dialog the click would open and returns whether it was accepted; while
    // `ok` is false it returns without accepting.
    swatch.ChooseOnClick([&](CChooseColorDlg& dialog) {
        opened = {dialog.m_red, dialog.m_green, dialog.m_blue};
        dialog.show();
        dialog.RedSpin()->setValue(10);
        dialog.BlueSpin()->setValue(30);
        if (!ok)
            return false;
        dialog.accept();
        return true;
    });

    SendMouse(swatch, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    SendMouse(swatch, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    // The dialog opens with the swatch's colour, and a declined dialog neither emits ColorChosen
    // nor changes the swatch.
    EXPECT_EQ(opened, (CShownRgb{255, 255, 255}));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(swatch.Color(), qRgb(255, 255, 255));

    ok = true;
    SendMouse(swatch, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    SendMouse(swatch, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    ASSERT_EQ(chosen.size(), 1u);
    // Green keeps 255 from the white start, since only red and blue were set.
    EXPECT_EQ(chosen[0], (CShownRgb{10, 255, 30}));
    EXPECT_EQ(swatch.Color(), qRgb(10, 255, 30));
}

}
