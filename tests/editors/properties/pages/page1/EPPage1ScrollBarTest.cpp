#include <gtest/gtest.h>

#include <QScrollBar>

#include "editors/properties/EPPage1.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "model/emitters/Emitter.h"
#include "tests/model/EmitterFixture.h"

namespace
{

class EPPage1ScrollBarTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_page = std::make_unique<CEPPage1>(m_app);
        m_page->m_emitter = &m_emitter;
        m_page->Graph().resize(400, 200);
    }
    void TearDown() override
    {
        m_app.m_graphKeys = {};
        m_page.reset();
        EmitterFixture::TearDown();
    }

    CEmitter m_emitter;
    std::unique_ptr<CEPPage1> m_page;
};

// The value bar of the page's graph. Angles (ids 11 and 14) run from -range to range, so the
// bar stays until both signs are visible. At 0.01 pixels per unit every value up to the range
// fits the graph's 200 pixels, so the visible extent is range - origin; at 0.1 one step of 1000
// fits (100 pixels) and two do not, so the extent is 1000.
TEST_F(EPPage1ScrollBarTest, TheValueBarHidesOnlyWhenTheWholeSpanIsVisible)
{
    struct Case
    {
        int id;
        int step;
        float scale;
        int origin;
        bool visible;
        int minimum;
        int maximum;
        int page;
    };
    const Case cases[] = {
        {2, 100, 0.01f, 0, false, 0, 0, 0},
        {9, 10, 0.01f, 0, false, 0, 0, 0},
        {2, 1000, 0.1f, 0, true, 0, 2000 - 1000, 1000},
        {11, 100, 0.01f, 0, true, -2000, 2000 - 2000, 2000},
        {11, 100, 0.01f, -2000, false, -2000, -2000, 0},
        {11, 1000, 0.1f, -2000, true, -2000, 2000 - 1000, 1000},
        {14, 100, 0.01f, -1000, true, -2000, 2000 - 3000, 3000},
        {14, 100, 0.01f, 500, true, -2000, 2000 - 1500, 1500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " scale " << c.scale << " origin " << c.origin);
        CGraphModel& model = m_page->Graph().Model();
        model.m_valueStep = c.step;
        model.m_axes.m_valueScale = c.scale;
        model.m_axes.m_valueOrigin = c.origin;
        m_app.m_graphPropertyId = c.id;
        m_app.m_graphKeys = &m_emitter.m_tracks[c.id];
        m_page->UpdateValueScrollBar();

        QScrollBar& bar = *m_page->ValueBar();
        EXPECT_EQ(!bar.isHidden(), c.visible);
        EXPECT_EQ(bar.minimum(), c.minimum);
        EXPECT_EQ(bar.maximum(), c.maximum);
        if (!c.visible)
            continue;
        EXPECT_EQ(bar.pageStep(), c.page);
        // lowest - extent + range - origin: larger values sit higher.
        EXPECT_EQ(bar.value(), c.minimum - c.page + 2000 - c.origin);
    }
}

} // namespace
