#pragma once

// The graph's coordinate system: frame positions and life along x, display values along y.
// Products are taken in float (1.3f x 10 is 13 pixels, where a double product would truncate
// to 12) and truncated toward zero.

constexpr int kGraphPlotLeft = 34;
constexpr int kGraphGridLeft = 31;
constexpr int kGraphValueLabelRight = 28;
// The life axis leaves this much of the width to the margins.
constexpr int kGraphLifeMargins = 44;

struct CGraphAxes
{
    int m_frameOrigin = 0;
    int m_valueOrigin = 0;
    float m_frameScale = 2.2f;
    float m_valueScale = 1.3f;
    int m_baseline = 0;
    int m_width = 0;

    int FramePositionToX(int position) const;
    int XToFramePosition(int x) const;
    // The position drawn nearest to x: a key's drawn x gives back its own position while a
    // frame is at least two pixels wide.
    int NearestFramePosition(int x) const;
    int LifeToX(float t) const;
    float XToLife(int x) const;
    int DisplayValueToY(float value) const;
    // The stored value under y for a curve of unit factor k.
    float YToValue(int y, float k) const;
    // A particle-type value on the step grid: `unit` is the curve's own step unit, s the middle
    // step for a signed edited id (else 0) and c the reference's sign correction.
    int StepValueToY(float value, float unit, int s, int c) const;
    // The whole steps under y.
    int YToSteps(int y) const;

    // Frame 0 sits at position 0, frame f at f + 1: the axis shows 1-based frame numbers.
    static int FramePositionOf(int frame) { return frame == 0 ? 0 : frame + 1; }
    // The frame a position under the pointer stands for.
    int FrameUnder(int x) const;
};
