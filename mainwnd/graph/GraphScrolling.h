#pragma once

// The graph's two scroll bars as arithmetic on its view settings: where each bar stands for the
// current origins and ranges, and what a scroll action does to the origins. The value bar is
// inverted, so that its top shows the highest values. The graph pane and the Emitter Properties
// pages bind their bars to these.

class CGraphModel;

struct CGraphScrollBarState
{
    int minimum = 0;
    // The largest position: the end of the range less the page.
    int maximum = 0;
    int page = 0;
    int position = 0;
    bool visible = true;
};

// Back is toward the start of the bar (up, or left), forward toward its end.
enum class GraphScrollCode
{
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ThumbReleased,
};

// Raises the value origin to the lowest value when it lies below it; true when it did.
bool ClampValueOrigin(CGraphModel& model);
// The value bar; hidden when the visible values cover the whole span of the axis.
CGraphScrollBarState ValueScrollBarState(const CGraphModel& model);
CGraphScrollBarState FrameScrollBarState(const CGraphModel& model);

// Moves an origin for a scroll action and lays the graph out again, so that the visible extent
// and the frame range are those of the new origin. `thumb` is the released thumb's position.
void ScrollGraphValues(CGraphModel& model, GraphScrollCode code, int thumb);
void ScrollGraphFrames(CGraphModel& model, GraphScrollCode code, int thumb);
