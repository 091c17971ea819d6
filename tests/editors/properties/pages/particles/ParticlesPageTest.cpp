/*
 * Drives the Particles page of the properties dialog through code rather than the window. Tests
 * choose particle types in the tree, then read the page's check boxes, sliders, frame buttons and
 * shape preview, or click controls and check what they write into the library's types. Fields are
 * set through the fixture's Type before ChooseType, because the page shows a type's values when
 * that type is chosen. Clicks write to the chosen type, and the attach controls write to every
 * type of the emitter once Apply to all is ticked.
 */
#include "tests/editors/properties/pages/particles/ParticlePagesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "editors/properties/EPPage1.h"
#include "editors/shapes/ShapePreviewStatic.h"

namespace
{

class ParticlesPageTest : public ParticlePagesFixture
{
};

// P2 and P1 hold opposite flags and different slider values, so every control must change when the
// choice moves from one to the other.
TEST_F(ParticlesPageTest, ShowsTheChosenTypesFlagsAndSliders)
{
    CEmParticleType& p2 = Type(1, 0, 2);
    p2.m_intense = 1;
    p2.m_preserveColor = 0;
    p2.m_singleParticle = 1;
    p2.m_attached = 0;
    p2.m_attachAmount = 0.7f;
    p2.m_frameDelay = 18;
    p2.m_flipX = 1;
    p2.m_flipY = 0;
    p2.m_randomStartFrame = 1;
    CEmParticleType& p1 = Type(1, 0, 1);
    p1.m_intense = 0;
    p1.m_preserveColor = 1;
    p1.m_singleParticle = 0;
    p1.m_attached = 1;
    p1.m_attachAmount = 0.3f;
    p1.m_frameDelay = -1;
    p1.m_flipX = 0;
    p1.m_flipY = 1;
    p1.m_randomStartFrame = 0;

    ChooseType(1, 0, 2);
    EXPECT_TRUE(Page().m_btnIntense->isChecked());
    EXPECT_FALSE(Page().m_btnPreserve->isChecked());
    EXPECT_TRUE(Page().m_btnSingle->isChecked());
    EXPECT_FALSE(Page().m_btnAttached->isChecked());
    // Amount 0.7f shows as slider position 7, and delay 18 shows as frame-speed position 2, as
    // ParticlePageValuesTest also checks.
    EXPECT_EQ(Page().m_attachSlider->value(), 7);
    EXPECT_EQ(Page().m_frameSpeed->value(), 2);
    EXPECT_TRUE(Page().m_btnFlipX->isChecked());
    EXPECT_FALSE(Page().m_btnFlipY->isChecked());
    EXPECT_TRUE(Page().m_btnRandomStartFrame->isChecked());

    ChooseType(1, 0, 1);
    EXPECT_FALSE(Page().m_btnIntense->isChecked());
    EXPECT_TRUE(Page().m_btnPreserve->isChecked());
    EXPECT_FALSE(Page().m_btnSingle->isChecked());
    EXPECT_TRUE(Page().m_btnAttached->isChecked());
    EXPECT_EQ(Page().m_attachSlider->value(), 3);
    // Delay -1 shows as position 1, the slider's lowest.
    EXPECT_EQ(Page().m_frameSpeed->value(), 1);
    EXPECT_FALSE(Page().m_btnFlipX->isChecked());
    EXPECT_TRUE(Page().m_btnFlipY->isChecked());
    EXPECT_FALSE(Page().m_btnRandomStartFrame->isChecked());
}

// Type 1 starts unattached with its own amount, so the checks show that both its flag and its
// amount are taken from the chosen type.
TEST_F(ParticlesPageTest, ApplyToAllWritesTheAmountTheTypeHolds)
{
    Type(0, 0, 0).m_attached = 1;
    Type(0, 0, 0).m_attachAmount = 0.7f;
    Type(0, 0, 1).m_attached = 0;
    Type(0, 0, 1).m_attachAmount = 0.3f;
    ChooseType(0, 0, 0);

    Page().m_btnApplyToAll->click();
    for (int index : {0, 1})
    {
        EXPECT_EQ(Type(0, 0, index).m_attached, 1) << index;
        EXPECT_EQ(Type(0, 0, index).m_attachAmount, 0.7f) << index;
    }
}

// Ticking the box stores the flag together with the amount at the slider's position, 6 giving 0.6,
// and only for the chosen type.
TEST_F(ParticlesPageTest, AttachedToEmitterStoresTheFlagAndTheSlidersAmount)
{
    Type(0, 0, 0).m_attachAmount = 0.5f;
    Type(0, 0, 1).m_attachAmount = 0.2f;
    ChooseType(0, 0, 0);
    Page().m_attachSlider->setValue(6);

    Page().m_btnAttached->click();
    EXPECT_EQ(Type(0, 0, 0).m_attached, 1);
    EXPECT_EQ(Type(0, 0, 0).m_attachAmount, 0.6f);
    // With the flag on the slider is shown; it is hidden again once the flag is off.
    EXPECT_FALSE(Page().m_attachSlider->isHidden());
    EXPECT_EQ(Type(0, 0, 1).m_attached, 0);

    // With Apply to all, turning it off reaches every type and keeps their amounts.
    Page().m_btnApplyToAll->click();
    Page().m_btnAttached->click();
    EXPECT_EQ(Type(0, 0, 0).m_attached, 0);
    EXPECT_EQ(Type(0, 0, 1).m_attached, 0);
    EXPECT_EQ(Type(0, 0, 0).m_attachAmount, 0.6f);
    // Type 1 came to hold 0.6 when Apply to all was ticked, since ticking it copies the chosen
    // type's amount; unticking Attached afterwards leaves that amount.
    EXPECT_EQ(Type(0, 0, 1).m_attachAmount, 0.6f);
    EXPECT_TRUE(Page().m_attachSlider->isHidden());
}

// setSliderDown stands in for a drag: positions set while the slider is down store nothing, and
// releasing it stores the last position.
TEST_F(ParticlesPageTest, SlidersStoreWhenAScrollEndsNotAtEachDragStep)
{
    Type(0, 0, 0).m_attached = 1;
    Type(0, 0, 0).m_attachAmount = 0.7f;
    Type(0, 0, 0).m_frameDelay = 10;
    Type(0, 0, 1).m_attachAmount = 0.2f;
    ChooseType(0, 0, 0);
    QSlider& attach = *Page().m_attachSlider;

    attach.setSliderDown(true);
    attach.setSliderPosition(3);
    EXPECT_EQ(Type(0, 0, 0).m_attachAmount, 0.7f);
    attach.setSliderDown(false);
    EXPECT_EQ(Type(0, 0, 0).m_attachAmount, 0.3f);

    // Apply to all reaches every type, whether attached or not.
    Page().m_btnApplyToAll->click();
    // The page step moves position 3 to 4, amount 0.4; with Apply to all ticked this reaches type
    // 1 and attaches it as well.
    attach.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Type(0, 0, 0).m_attachAmount, 0.4f);
    EXPECT_EQ(Type(0, 0, 1).m_attachAmount, 0.4f);
    EXPECT_EQ(Type(0, 0, 1).m_attached, 1);

    QSlider& speed = *Page().m_frameSpeed;
    speed.setSliderDown(true);
    speed.setSliderPosition(5);
    EXPECT_EQ(Type(0, 0, 0).m_frameDelay, 10);
    speed.setSliderDown(false);
    // Releasing at position 5 stores delay 15, that is 20 - 5.
    EXPECT_EQ(Type(0, 0, 0).m_frameDelay, 15);
    // The slider's ends give the two special delays: the minimum stores -1 and the maximum stores
    // 0.
    speed.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Type(0, 0, 0).m_frameDelay, -1);
    speed.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Type(0, 0, 0).m_frameDelay, 0);
}

// Unticking Intense also clears and hides Preserve colour; ticking it again shows the box but
// leaves preserve off.
TEST_F(ParticlesPageTest, IntenseOffClearsAndHidesPreserveColor)
{
    Type(0, 0, 0).m_intense = 1;
    Type(0, 0, 0).m_preserveColor = 1;
    ChooseType(0, 0, 0);
    ASSERT_FALSE(Page().m_btnPreserve->isHidden());

    Page().m_btnIntense->click();
    EXPECT_EQ(Type(0, 0, 0).m_intense, 0);
    EXPECT_EQ(Type(0, 0, 0).m_preserveColor, 0);
    EXPECT_FALSE(Page().m_btnPreserve->isChecked());
    EXPECT_TRUE(Page().m_btnPreserve->isHidden());

    Page().m_btnIntense->click();
    EXPECT_EQ(Type(0, 0, 0).m_intense, 1);
    EXPECT_EQ(Type(0, 0, 0).m_preserveColor, 0);
    EXPECT_FALSE(Page().m_btnPreserve->isHidden());
}

TEST_F(ParticlesPageTest, FlagBoxesStoreTheirFlagAndKillTheParticles)
{
    struct
    {
        // Member pointers let a single loop cover all four pairs of box and flag.
        QCheckBox* CEPPage2::*box;
        int CEmParticleType::*flag;
    } const cases[] = {{&CEPPage2::m_btnFlipX, &CEmParticleType::m_flipX},
                       {&CEPPage2::m_btnFlipY, &CEmParticleType::m_flipY},
                       {&CEPPage2::m_btnRandomStartFrame, &CEmParticleType::m_randomStartFrame},
                       {&CEPPage2::m_btnSingle, &CEmParticleType::m_singleParticle}};
    Type(0, 0, 0).m_shape = &MakeShape({false, false});
    ChooseType(0, 0, 0);
    for (const auto& c : cases)
    {
        // A live particle is added before each click, so the empty list checked afterwards shows
        // that the click removed it.
        m_dialog->m_emitter->m_particles.emplace_back().m_life = 1.0f;
        (Page().*c.box)->click();
        EXPECT_EQ(Type(0, 0, 0).*c.flag, 1) << (Page().*c.box)->text().toStdString();
        EXPECT_TRUE(m_dialog->m_emitter->m_particles.empty()) << (Page().*c.box)->text().toStdString();
        // Apply to all is not ticked, so the other type keeps its flag at 0.
        EXPECT_EQ(Type(0, 0, 1).*c.flag, 0);
    }
}

// Type 0 has a grey first frame followed by two coloured ones, so the grey mark shows at the start
// and the reference-point button is enabled.
TEST_F(ParticlesPageTest, FrameButtonsStepWithinTheShape)
{
    CMultiTexture& shape = MakeShape({false, true, true});
    Type(0, 0, 0).m_shape = &shape;
    ChooseType(0, 0, 0);
    const CTexture* frames[] = {shape.m_frames[0].get(), shape.m_frames[1].get(), shape.m_frames[2].get()};
    EXPECT_EQ(Page().m_previewTexture, frames[0]);
    EXPECT_EQ(Page().m_shapePreview->ShownFrame(), frames[0]);
    EXPECT_FALSE(Page().m_greyMark->isHidden());
    EXPECT_TRUE(Page().m_colorMark->isHidden());
    EXPECT_TRUE(Page().m_btnRefPoint->isEnabled());

    const struct
    {
        QPushButton* CEPPage2::*button;
        int frame;
    } steps[] = {{&CEPPage2::m_btnPrevFrame, 0}, {&CEPPage2::m_btnNextFrame, 1}, {&CEPPage2::m_btnNextFrame, 2},
                 {&CEPPage2::m_btnNextFrame, 2}, {&CEPPage2::m_btnPrevFrame, 1}};
    for (const auto& step : steps)
    {
        (Page().*step.button)->click();
        EXPECT_EQ(Page().m_frameIndex, step.frame);
        EXPECT_EQ(Page().m_previewTexture, frames[step.frame]);
        EXPECT_EQ(Page().m_shapePreview->ShownFrame(), frames[step.frame]);
    }

    // Choosing the type again starts at its first frame; a coloured first frame shows the
    // colour mark.
    std::swap(shape.m_frames[0], shape.m_frames[1]);
    // Choosing another type and then type 0 again makes the page reload it; after the swap its
    // first frame is the coloured one.
    ChooseType(0, 0, 1);
    ChooseType(0, 0, 0);
    EXPECT_EQ(Page().m_frameIndex, 0);
    EXPECT_EQ(Page().m_previewTexture, frames[1]);
    EXPECT_FALSE(Page().m_colorMark->isHidden());
    EXPECT_TRUE(Page().m_greyMark->isHidden());
}

// The same checks run for a null shape and for a shape with no frames. Type 0 is chosen and
// stepped to frame 1 first, so a leftover preview or index would show up.
TEST_F(ParticlesPageTest, ATypeWithoutShapeOrFramesShowsNothingAndOpensNoDialog)
{
    Type(0, 0, 0).m_shape = &MakeShape({true, true});
    CMultiTexture& empty = MakeShape({});
    for (CMultiTexture* shape : {static_cast<CMultiTexture*>(nullptr), &empty})
    {
        Type(0, 0, 1).m_shape = shape;
        ChooseType(0, 0, 0);
        Page().m_btnNextFrame->click();
        ChooseType(0, 0, 1);
        EXPECT_EQ(Page().m_previewTexture, nullptr);
        EXPECT_EQ(Page().m_shapePreview->ShownFrame(), nullptr);
        EXPECT_EQ(Page().m_frameIndex, 0);
        EXPECT_FALSE(Page().m_btnRefPoint->isEnabled());
        EXPECT_TRUE(Page().m_colorMark->isHidden());
        EXPECT_TRUE(Page().m_greyMark->isHidden());

        // Calling the slots directly reaches them regardless of the state of their buttons.
        Page().OnNextFrame();
        Page().OnPrevFrame();
        EXPECT_EQ(Page().m_previewTexture, nullptr);

        // A dialog opened here would be modal; the timer closes it and tells.
        bool dialogOpened = false;
        // The timer is bound to context, so a timer that never fired is dropped when context is
        // destroyed at the end of the loop body.
        QObject context;
        QTimer::singleShot(0, &context, [&dialogOpened] {
            if (QWidget* modal = QApplication::activeModalWidget())
            {
                dialogOpened = true;
                modal->close();
            }
        });
        // A zero-delay timer can only fire inside an event loop, such as a modal dialog's own
        // loop, so with no dialog opened it does not run during this call.
        Page().OnRefPoint();
        EXPECT_FALSE(dialogOpened);
    }
}

// Type 0 has three frames and is attached but not intense; type 1 is the reverse with a single
// frame, so each control's visibility flips between them.
TEST_F(ParticlesPageTest, TheDialogShowsThePageControlsTheTypeHas)
{
    Type(0, 0, 0).m_shape = &MakeShape({false, false, false});
    Type(0, 0, 0).m_attached = 1;
    Type(0, 0, 0).m_intense = 0;
    Type(0, 0, 1).m_attached = 0;
    Type(0, 0, 1).m_intense = 1;
    Type(0, 0, 1).m_shape = &MakeShape({false});

    ChooseType(0, 0, 0);
    EXPECT_FALSE(Page().m_btnIntense->isHidden());
    EXPECT_FALSE(Page().Sheet()->isHidden());
    EXPECT_FALSE(Page().m_attachSlider->isHidden());
    EXPECT_TRUE(Page().m_btnPreserve->isHidden());
    // The frame speed, next-frame and random-start-frame controls show for the three-frame shape
    // and hide for the one-frame shape.
    for (QWidget* control : {static_cast<QWidget*>(Page().m_frameSpeed), static_cast<QWidget*>(Page().m_btnNextFrame),
                             static_cast<QWidget*>(Page().m_btnRandomStartFrame)})
        EXPECT_FALSE(control->isHidden());

    ChooseType(0, 0, 1);
    EXPECT_TRUE(Page().m_attachSlider->isHidden());
    EXPECT_FALSE(Page().m_btnPreserve->isHidden());
    for (QWidget* control : {static_cast<QWidget*>(Page().m_frameSpeed), static_cast<QWidget*>(Page().m_btnNextFrame),
                             static_cast<QWidget*>(Page().m_btnRandomStartFrame)})
        EXPECT_TRUE(control->isHidden());

    // Choosing the emitter itself hides the Intense box and the page's sheet, and clears the
    // preview.
    Choose({0, 0});
    EXPECT_TRUE(Page().m_btnIntense->isHidden());
    EXPECT_TRUE(Page().Sheet()->isHidden());
    EXPECT_EQ(Page().m_shapePreview->ShownFrame(), nullptr);
}

TEST_F(ParticlesPageTest, BringingTheTabForwardWithNoTypeChoosesTheFirstTypeItem)
{
    // Choosing only the emitter leaves no type chosen and shows page 1.
    Choose({0, 0});
    ASSERT_EQ(m_dialog->m_sheet->currentWidget(), m_dialog->m_page1);
    // The particle types are listed last first: the first item is A1.
    m_dialog->m_sheet->setCurrentWidget(&Page());
    // 10001 is 10000 plus index 1, the item id ChooseType uses for type 1, so the list's first
    // item is type 1.
    EXPECT_EQ(ItemData(Tree().currentItem()), 10001);
    EXPECT_EQ(m_dialog->m_selParticleType, 1);
    EXPECT_EQ(Page().m_selParticleType, 1);

    // With a type chosen the tab changes nothing.
    ChooseType(0, 0, 0);
    // ActivatePage returns to page 1, so the next setCurrentWidget brings the Particles tab
    // forward again while type 0 is chosen.
    m_dialog->ActivatePage(m_dialog->m_page1);
    m_dialog->m_sheet->setCurrentWidget(&Page());
    EXPECT_EQ(ItemData(Tree().currentItem()), 10000);
    EXPECT_EQ(m_dialog->m_selParticleType, 0);
}

} // namespace
