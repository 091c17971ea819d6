#include "GraphFixture.h"

#include "mainwnd/graph/GraphScrolling.h"

namespace
{

class GraphScrollingTest : public GraphFixture
{
protected:
    void Scroll(GraphScrollCode code, int thumb = 0) { ScrollGraphValues(m_model, code, thumb); }
};

// At the fixture's size and the first zoom, values 0 to 130 fit above the baseline at 179
// (140 x 1.3 = 182 pixels would not): the visible extent is 130.
TEST_F(GraphScrollingTest, SignedValueBarSpansBothSignsAndTheThumbRoundTrips)
{
    Target(11, {{0, 0.0f}});
    CGraphScrollBarState bar = ValueScrollBarState(m_model);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.minimum, -2000);
    EXPECT_EQ(bar.maximum, 2000 - 130);
    EXPECT_EQ(bar.page, 130);
    // lowest - page + range - origin: the top of the bar shows the highest values.
    EXPECT_EQ(bar.position, -2000 - 130 + 2000 - 0);

    struct ThumbCase
    {
        int released;
        int origin;
        int position;
    };
    // origin = range - (p / step) x step - page + lowest, truncated to a step.
    const ThumbCase cases[] = {
        {1870, -2000, 1870},
        {1005, 2000 - 1000 - 130 - 2000, 1000},
        {-125, 2000 + 120 - 130 - 2000, -120},
        {-130, 0, -130},
    };
    for (const ThumbCase& c : cases)
    {
        SCOPED_TRACE(c.released);
        Scroll(GraphScrollCode::ThumbReleased, c.released);
        EXPECT_EQ(m_model.m_axes.m_valueOrigin, c.origin);
        EXPECT_EQ(ValueScrollBarState(m_model).position, c.position);
    }
}

TEST_F(GraphScrollingTest, ValueScrollingStopsAtBothEnds)
{
    Target(11, {{0, 0.0f}});
    m_model.m_axes.m_valueOrigin = -1990;
    Layout();
    Scroll(GraphScrollCode::LineForward);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, -2000);
    Scroll(GraphScrollCode::LineForward);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, -2000);
    Scroll(GraphScrollCode::PageForward);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, -2000);
    Scroll(GraphScrollCode::PageBack);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, -2000 + 130);

    // Near the top: page up stops one page below the range; line up stops once the range
    // is visible.
    m_model.m_axes.m_valueOrigin = 1800;
    Layout();
    Scroll(GraphScrollCode::PageBack);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, 2000 - 130);
    EXPECT_EQ(m_model.m_topValue, 2000);
    Scroll(GraphScrollCode::LineBack);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, 2000 - 130);

    m_model.m_axes.m_valueOrigin = -2500;
    EXPECT_TRUE(ClampValueOrigin(m_model));
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, -2000);
    EXPECT_FALSE(ClampValueOrigin(m_model));
}

TEST_F(GraphScrollingTest, ValueBarHidesOnlyWhenTheWholeSpanIsVisible)
{
    // At step 100 and 0.08 pixels per unit, 0 to 2000 (160 pixels) fit above the baseline.
    m_model.m_valueStep = 100;
    m_model.m_axes.m_valueScale = 0.08f;
    Target(2, {{0, 1.0f}});
    EXPECT_EQ(m_model.m_topValue, 2000);
    CGraphScrollBarState bar = ValueScrollBarState(m_model);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 0);

    // A signed axis also has -2000 to 0 to show.
    Target(11, {{0, 0.0f}});
    bar = ValueScrollBarState(m_model);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.minimum, -2000);
    EXPECT_EQ(bar.maximum, 0);
    EXPECT_EQ(bar.page, 2000);
    EXPECT_EQ(bar.position, -2000);
}

// At width 400 and 2.2 pixels per frame, frame lines up to position 160 fit (x 386).
TEST_F(GraphScrollingTest, FrameScrollingHasNoUpperBound)
{
    Target(0, {{0, 1.0f}});
    EXPECT_EQ(m_model.m_framePage, 160);
    for (int i = 0; i < 10; ++i)
        ScrollGraphFrames(m_model, GraphScrollCode::PageForward, 0);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 1600);
    EXPECT_EQ(m_model.m_frameRange, 1760);
    CGraphScrollBarState bar = FrameScrollBarState(m_model);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 1760 - 160);
    EXPECT_EQ(bar.page, 160);
    EXPECT_EQ(bar.position, 1600);

    ScrollGraphFrames(m_model, GraphScrollCode::ThumbReleased, 1234);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 1230);
    ScrollGraphFrames(m_model, GraphScrollCode::LineForward, 0);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 1240);
    ScrollGraphFrames(m_model, GraphScrollCode::ThumbReleased, 5);
    ScrollGraphFrames(m_model, GraphScrollCode::LineBack, 0);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 0);
    ScrollGraphFrames(m_model, GraphScrollCode::PageBack, 0);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 0);
}

} // namespace
