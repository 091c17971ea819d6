#pragma once

// The working copy of one gradient strip's points and the edits the strip makes on them with the
// mouse and its menu. A colour strip holds colour points; a transparency strip holds its alpha
// in all three bytes of each point, which is also how the gradient clipboard carries it. Point 0
// stays at 0.0, and every edit keeps the points in ascending order, at least kMinPointGap apart,
// the last at most 1.0.

#include <cstdint>
#include <vector>

#include "model/keys/ColorPoint.h"

class CEmParticleType;

inline constexpr double kMinPointGap = 0.05;

class CGradientStripPoints
{
public:
    // Colour points, or alpha points in transparency mode, copied from the type.
    void LoadPoints(const CEmParticleType& type);
    // Replaces the type's colour (or alpha) points by copies of the working points.
    void StorePoints(CEmParticleType& type) const;

    int PositionToX(float position) const;
    float XToPosition(int x) const;
    // Where the point's marker stands; a point at pixel 0 counts as pixel 1.
    int MarkerX(int index) const;

    // Selects the first point whose marker lies from 4 pixels right to 5 pixels left of x;
    // otherwise inserts after the last point left of x a copy of it at x, and selects it.
    // Returns true when it inserted; an insertion closer than kMinPointGap to a neighbour is
    // refused and changes nothing.
    bool SelectOrInsertAt(int x);
    // Moves the selected point to x within its neighbours' gaps and 1.0; point 0 never moves,
    // and a point whose neighbours leave it no room stays where it is.
    void MoveSelected(int x);
    void SetSelectedColor(int red, int green, int blue);
    void SetSelectedAlpha(int alpha);
    // Deletes the selected point unless it is point 0 or the only one; the selection falls back
    // to the last point when it is past the end. Returns true when it deleted.
    bool DeleteSelected();
    // Reverses the gradient: the last point keeps its place and point k takes the colour of
    // point n-1-k at the last position minus that point's position.
    void Mirror();
    // One point: a copy of point 0's colour at 0.0, selected.
    void ResetToFirstColor();

    const CColorPoint* Selected() const;

    int m_alphaMode = 0;
    int m_width = 0;
    int m_selected = 0;
    std::vector<CColorPoint> m_points;
};

// The largest of the point's three bytes: the alpha a colour point gives a transparency point.
std::uint8_t LargestByte(const CColorPoint& point);

// While the type's transparency is linked to its colour: one alpha point for each colour point,
// with the largest of its bytes at the same position, and the colour's repeat count.
void LinkAlphaToColor(CEmParticleType& type);
