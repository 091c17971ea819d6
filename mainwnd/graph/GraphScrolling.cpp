/*
 * Converts between the graph model's view origins and scroll-bar positions, and applies scroll
 * actions to those origins. The value origin is bounded below by the property's minimum and above
 * through m_valueRange; the frame origin is bounded only below, by 0. Every scroll function ends
 * by laying the graph out again, so m_topValue and the frame range follow the new origin.
 */
#include "mainwnd/graph/GraphScrolling.h"

#include <algorithm>

#include "mainwnd/graph/GraphModel.h"
#include "model/project/GlintmoteApp.h"

namespace
{

int LowestValue(const CGraphModel& model)
{
    return GraphMinimumValue(model.m_app.m_graphPropertyId);
}

int VisibleValueExtent(const CGraphModel& model)
{
    return model.m_topValue - model.m_axes.m_valueOrigin;
}

void LayOutAgain(CGraphModel& model)
{
    model.UpdateLayout(model.m_axes.m_width, model.m_height, model.m_textHeight);
}

// Integer division truncates toward zero, as the origins are kept.
int TruncatedToMultiple(int value, int step)
{
    // Example: 37 with a step of 10 gives 30, and -37 gives -30. A step of 0 or less returns the
    // value unchanged.
    return step > 0 ? value / step * step : value;
}

} // namespace

bool ClampValueOrigin(CGraphModel& model)
{
    const int lowest = LowestValue(model);
    if (model.m_axes.m_valueOrigin >= lowest)
        return false;
    model.m_axes.m_valueOrigin = lowest;
    return true;
}

CGraphScrollBarState ValueScrollBarState(const CGraphModel& model)
{
    const int lowest = LowestValue(model);
    const int range = model.m_valueRange;
    const int page = VisibleValueExtent(model);
    CGraphScrollBarState state;
    state.minimum = lowest;
    // A signed axis spans -range..range: the bar goes only when all of that is visible.
    if (page >= range - lowest)
    {
        state.visible = false;
        state.maximum = lowest;
        state.position = lowest;
        return state;
    }
    // The mapping is inverted. Example: with lowest -100, range 100 and page 50, the maximum is
    // 50. Origin 20 gives position -70, origin -100 gives the bottom at 50, and origin 50 gives
    // the top at -100.
    state.maximum = range - page;
    state.page = page;
    state.position = lowest - page + range - model.m_axes.m_valueOrigin;
    return state;
}

CGraphScrollBarState FrameScrollBarState(const CGraphModel& model)
{
    CGraphScrollBarState state;
    // The frame bar is never hidden, and its maximum never falls below 0.
    state.maximum = std::max(model.m_frameRange - model.m_framePage, 0);
    state.page = model.m_framePage;
    state.position = model.m_axes.m_frameOrigin;
    return state;
}

void ScrollGraphValues(CGraphModel& model, GraphScrollCode code, int thumb)
{
    const int lowest = LowestValue(model);
    const int range = model.m_valueRange;
    const int step = model.m_valueStep;
    const int page = VisibleValueExtent(model);
    int& origin = model.m_axes.m_valueOrigin;
    switch (code)
    {
    case GraphScrollCode::LineBack:
        // Moving up raises the origin by one step, but only while the top value is below the
        // range.
        if (model.m_topValue < range)
            origin += step;
        break;
    case GraphScrollCode::LineForward:
        origin = std::max(origin - step, lowest);
        break;
    case GraphScrollCode::PageBack:
        // A page up stops where a full page ends at the range.
        origin = std::min(origin + page, range - page);
        break;
    case GraphScrollCode::PageForward:
        origin = std::max(origin - page, lowest);
        break;
    case GraphScrollCode::ThumbReleased:
        // Inverts the position formula, cutting both the thumb and the result to step multiples.
        // Example: with the numbers above, thumb -70 and a step of 10 give origin 20 back.
        origin = std::max(TruncatedToMultiple(range - TruncatedToMultiple(thumb, step) - page + lowest, step), lowest);
        break;
    }
    LayOutAgain(model);
}

void ScrollGraphFrames(CGraphModel& model, GraphScrollCode code, int thumb)
{
    const int step = model.m_frameStep;
    const int page = model.m_framePage;
    int& origin = model.m_axes.m_frameOrigin;
    // Frames have no upper bound: the range grows as the graph is scrolled right.
    switch (code)
    {
    case GraphScrollCode::LineBack:
        origin = std::max(origin - step, 0);
        break;
    case GraphScrollCode::LineForward:
        origin += step;
        break;
    case GraphScrollCode::PageBack:
        origin = std::max(origin - page, 0);
        break;
    case GraphScrollCode::PageForward:
        origin += page;
        break;
    case GraphScrollCode::ThumbReleased:
        // Example: a thumb released at 37 with a step of 5 gives origin 35.
        origin = std::max(TruncatedToMultiple(thumb, step), 0);
        break;
    }
    LayOutAgain(model);
}
