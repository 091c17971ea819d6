// The Deflector Properties dialog: shows the settings, writes slider and check box changes at
// once, takes the name on OK and puts the settings back on Cancel.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "stage/properties/DeflectorPropertiesDialog.h"

namespace
{

// The starting values are chosen so that each slider shows a different scale: bounce 1.0, hits
// 0.5, thickness 6.0, and visible off.
class DeflectorPropertiesDialogTest : public ::testing::Test
{
protected:
    DeflectorPropertiesDialogTest()
    {
        m_deflector.m_name = "Wall";
        m_deflector.m_bounce = 1.0f;
        m_deflector.m_hits = 0.5f;
        m_deflector.m_thickness = 6.0f;
        m_deflector.m_visible = 0;
        m_dialog = std::make_unique<CDeflectorPropertiesDialog>(m_deflector);
    }

    // Looks a control up by object name and records a non-fatal failure naming it when it is
    // absent, so one test can report several missing controls.
    template <class Widget>
    Widget* Find(const char* name)
    {
        auto* widget = m_dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Moves every control away from the deflector's settings.
    void ChangeEverything()
    {
        // 30 is the bounce slider's maximum, as ShowsTheSettings checks.
        Find<QSlider>("bounceSlider")->setValue(30);
        Find<QSlider>("hitsSlider")->setValue(30);
        Find<QSlider>("thicknessSlider")->setValue(30);
        Find<QCheckBox>("visibleCheck")->click();
        Find<QLineEdit>("nameEdit")->setText(QStringLiteral("Floor"));
    }

    CGlintmoteApp m_app;
    CDeflector m_deflector;
    std::unique_ptr<CDeflectorPropertiesDialog> m_dialog;
};

} // namespace

TEST_F(DeflectorPropertiesDialogTest, ShowsTheSettings)
{
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Deflector Properties"));
    EXPECT_EQ(Find<QLineEdit>("nameEdit")->text(), QStringLiteral("Wall"));
    EXPECT_FALSE(Find<QCheckBox>("visibleCheck")->isChecked());
    // The scales differ per slider: bounce 1.0 shows as 15 (value / 15), hits 0.5 shows as 15
    // (value / 30), and thickness 6.0 shows as 2 (value x 3).
    EXPECT_EQ(Find<QSlider>("bounceSlider")->value(), 15);
    EXPECT_EQ(Find<QSlider>("hitsSlider")->value(), 15);
    EXPECT_EQ(Find<QSlider>("thicknessSlider")->value(), 2);
    EXPECT_EQ(Find<QSlider>("bounceSlider")->maximum(), 30);
}

TEST_F(DeflectorPropertiesDialogTest, ControlsWriteAtOnceAndOkTakesTheName)
{
    int changes = 0;
    // Counts every settingsChanged the dialog emits while the controls move.
    QObject::connect(m_dialog.get(), &CDeflectorPropertiesDialog::settingsChanged, [&changes]() { ++changes; });
    ChangeEverything();
    // The three sliders and the check box each emit once, and editing the name emits nothing.
    EXPECT_EQ(changes, 4);
    // Each slider at 30 gives bounce 30 / 15 = 2.0, hits 30 / 30 = 1.0 and thickness 30 x 3 = 90.
    EXPECT_EQ(m_deflector.m_bounce, 2.0f);
    EXPECT_EQ(m_deflector.m_hits, 1.0f);
    EXPECT_EQ(m_deflector.m_thickness, 90.0f);
    EXPECT_EQ(m_deflector.m_visible, 1);
    // The name edit alone waits for OK.
    EXPECT_EQ(m_deflector.m_name, "Wall");

    // OK copies the name and keeps the values the sliders already wrote.
    m_dialog->accept();
    EXPECT_EQ(m_deflector.m_name, "Floor");
    EXPECT_EQ(m_deflector.m_bounce, 2.0f);
}

TEST_F(DeflectorPropertiesDialogTest, CancelPutsTheSettingsBackAndKeepsTheName)
{
    ChangeEverything();
    // Cancel writes back the values the deflector had when the dialog was built, and the name was
    // never written.
    m_dialog->reject();
    EXPECT_EQ(m_deflector.m_bounce, 1.0f);
    EXPECT_EQ(m_deflector.m_hits, 0.5f);
    EXPECT_EQ(m_deflector.m_thickness, 6.0f);
    EXPECT_EQ(m_deflector.m_visible, 0);
    EXPECT_EQ(m_deflector.m_name, "Wall");
}
