// Client points to stage and layer coordinates, and the zoom of a zoom drag.
#include "stage/editing/StageMouseMapping.h"

#include <gtest/gtest.h>

#include "model/layers/Layer.h"
#include "stage/painting/StagePaintView.h"
#include "tests/model/EmitterFixture.h"

namespace
{

// A layer needs the running application.
using StageMouseMappingTest = EmitterFixture;

TEST_F(StageMouseMappingTest, ZoomScrollAngleAndOffsetTruncateTowardZeroAtEachStep)
{
    CStagePaintView view;
    view.zoom = 2.0f;
    view.scrollX = 10.5f;
    view.scrollY = -4.25f;
    view.placement.visibleWidth = 200;
    view.placement.visibleHeight = 150;
    CLayer layer;
    layer.m_angle = 30.0f;
    layer.m_offsetX = 2.5f;
    layer.m_offsetY = -3.75f;

    // 150 / 2 - 100 + 10.5 = -14.5 and 30 / 2 - 75 - 4.25 = -64.25.
    const CStagePoint stage = ClientToStage(view, {150, 30});
    EXPECT_EQ(-14, stage.x);
    EXPECT_EQ(-64, stage.y);
    // Turned by -30 degrees: -14 cos 30 + (-64)(-0.5) = 19.88, -64 cos 30 - (-14)(-0.5) = -62.43.
    const CStagePoint turned = UnrotateForLayer(stage, layer);
    EXPECT_EQ(19, turned.x);
    EXPECT_EQ(-62, turned.y);
    // 19 - 2.5 = 16.5 and -62 + 3.75 = -58.25.
    const CStagePoint inLayer = ClientToLayer(view, {150, 30}, layer);
    EXPECT_EQ(16, inLayer.x);
    EXPECT_EQ(-58, inLayer.y);
}

TEST_F(StageMouseMappingTest, ZoomDragIsCutToTwoOrThreeDecimalsAndHeldInRange)
{
    struct Case
    {
        float start;
        int dx;
        float zoom;
    };
    const Case cases[] = {
        {1.0f, -160, 0.36f},  // 1 / e = 0.3679
        {1.0f, 160, 2.71f},   // e = 2.7183
        {1.0f, -400, 0.082f}, // e^-2.5 = 0.08208
        {1.0f, 0, 1.0f},
        {2.0f, -160, 0.73f}, // 2 / e = 0.7358
        {1.0f, -100000, kMinDragZoom},
        // exp() of a far drag right is beyond every float: the zoom stops at its largest.
        {1.0f, 100000, kMaxDragZoom},
        {1.0f, 3000, kMaxDragZoom},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.zoom, DraggedZoom(c.start, c.dx)) << c.start << " " << c.dx;
}

} // namespace
