// Particles bouncing off deflectors: the crossing test of a particle's move against the
// deflector's segments, and the bounce.

#include <bit>
#include <cmath>
#include <cstring>

#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/project/GlintmoteApp.h"
#include "model/emitters/Particle.h"

namespace
{

// Whether the move from (ox, oy) by (dx, dy) crosses the segment shifted by `offset` along its
// normal, and where. Moves that only touch the segment at an end of either count.
bool Crosses(const CPlacedSegment& segment, float offset, float ox, float oy, float dx, float dy, float* x, float* y)
{
    const float ax = segment.m_startX + offset * segment.m_normalX;
    const float ay = segment.m_startY + offset * segment.m_normalY;
    const float bx = segment.m_endX + offset * segment.m_normalX;
    const float by = segment.m_endY + offset * segment.m_normalY;
    const float ex = bx - ax;
    const float ey = by - ay;
    float det = dx * ey - dy * ex;
    if (det == 0.0f)
        det = 1e-7f;
    const float relativeX = ox - ax;
    const float relativeY = oy - ay;
    const float u = (ex * relativeY - ey * relativeX) / det;
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const float w = (dx * relativeY - dy * relativeX) / det;
    if (!(w >= 0.0f && w <= 1.0f))
        return false;
    const float crossingX = ox + u * dx;
    const float crossingY = oy + u * dy;
    // A move along the segment's line (a determinant of 0 or nearly) can land both parameters
    // in 0..1 however far from the segment it runs; such a point is no crossing.
    const CBounds crossing = CBounds::Spanning(crossingX, crossingY, crossingX, crossingY);
    if (!crossing.Meets(CDeflectorSegments::Reach(offset), segment.m_bounds))
        return false;
    *x = crossingX;
    *y = crossingY;
    return true;
}

// The same floats, bit for bit, so that every test against the two gives the same answer.
bool SamePlace(const CPlacedSegment& a, const CPlacedSegment& b)
{
    const float first[] = {a.m_startX, a.m_startY, a.m_endX, a.m_endY, a.m_direction, a.m_normalX, a.m_normalY};
    const float second[] = {b.m_startX, b.m_startY, b.m_endX, b.m_endY, b.m_direction, b.m_normalX, b.m_normalY};
    return std::memcmp(first, second, sizeof first) == 0;
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}
} // namespace

CDeflectorSegments::CDeflectorSegments(const CDeflector& deflector) : m_thickness(deflector.m_thickness)
{
    const auto& points = deflector.m_points;
    if (points.size() < 2)
        return;
    m_placed.resize((points.size() - 1) * kPlacements);
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const CEPoint& from = *points[i - 1];
        const CEPoint& to = *points[i];
        // The points' motion is a move on the stage: it is taken off the turned points.
        float turnedFromX = 0.0f;
        float turnedFromY = 0.0f;
        float turnedToX = 0.0f;
        float turnedToY = 0.0f;
        CDeflector::RotatePoint(from.m_x, from.m_y, deflector.m_angle, &turnedFromX, &turnedFromY);
        CDeflector::RotatePoint(to.m_x, to.m_y, deflector.m_angle, &turnedToX, &turnedToY);
        for (int v = 0; v < kPlacements; ++v)
        {
            float c0x = turnedFromX;
            float c0y = turnedFromY;
            float c1x = turnedToX;
            float c1y = turnedToY;
            if (v == 0)
            {
                c0x = turnedFromX - from.m_dx;
                c0y = turnedFromY - from.m_dy;
                c1x = turnedToX - to.m_dx;
                c1y = turnedToY - to.m_dy;
            }
            else if (v == 2)
            {
                c0x = static_cast<float>(turnedFromX - 0.5 * from.m_dx);
                c0y = static_cast<float>(turnedFromY - 0.5 * from.m_dy);
                c1x = static_cast<float>(turnedToX - 0.5 * to.m_dx);
                c1y = static_cast<float>(turnedToY - 0.5 * to.m_dy);
            }
            CPlacedSegment& placed = m_placed[(i - 1) * kPlacements + static_cast<std::size_t>(v)];
            placed.m_direction = std::atan2(c1y - c0y, c1x - c0x);
            placed.m_normalX = std::cos(placed.m_direction + kDeflectorQuarterTurn);
            placed.m_normalY = std::sin(placed.m_direction + kDeflectorQuarterTurn);
            placed.m_startX = c0x + deflector.m_x;
            placed.m_startY = c0y + deflector.m_y;
            placed.m_endX = c1x + deflector.m_x;
            placed.m_endY = c1y + deflector.m_y;
            placed.m_bounds = CBounds::Spanning(placed.m_startX, placed.m_startY, placed.m_endX, placed.m_endY);
            m_bounds.Add(placed.m_bounds);
            for (int earlier = 0; earlier < v; ++earlier)
                placed.m_repeatsEarlier =
                    placed.m_repeatsEarlier || SamePlace(placed, m_placed[(i - 1) * kPlacements + static_cast<std::size_t>(earlier)]);
        }
    }
    GroupDistinctPlacements();
}

void CDeflectorSegments::GroupDistinctPlacements()
{
    std::size_t lanes = 0;
    for (std::size_t index = 0; index < m_placed.size(); ++index)
    {
        if (m_placed[index].m_repeatsEarlier)
            continue;
        const std::size_t lane = lanes++ % CBoundsLanes::kLanes;
        if (lane == 0)
            m_groups.emplace_back();
        m_groups.back().m_bounds.Set(lane, m_placed[index].m_bounds);
        m_groups.back().m_placed[lane] = static_cast<int>(index);
    }
}

void CDeflector::Deflect(CParticle* p, float oldX, float oldY)
{
    Deflect(p, oldX, oldY, CDeflectorSegments(*this));
}

void CDeflector::Deflect(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments)
{
    DeflectMove(p, oldX, oldY, segments, true);
}

void CDeflector::DeflectTestingEverySegment(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments)
{
    DeflectMove(p, oldX, oldY, segments, false);
}

void CDeflector::DeflectMove(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments,
                             bool skipOutOfReach)
{
    if (m_active == 0.0f || m_hits == 0.0f)
        return;
    if (skipOutOfReach && !segments.MayDeflect(*p, oldX, oldY))
        return;
    // Each particle meets the deflector on its own line, up to the thickness to either side.
    const float offset = p->m_randomFactor * m_thickness;
    // The move as it was before any bounce of this step.
    const float dx = p->m_x - oldX;
    const float dy = p->m_y - oldY;
    // Every crossing point lies in the move's box and within reach of its segment's bounds, so a
    // segment whose bounds the box does not come within reach of is not crossed; nor is a
    // placement that repeats an earlier one, which the move did not cross either.
    const CBounds move = CBounds::OfMove(oldX, oldY, dx, dy);
    const float reach = CDeflectorSegments::Reach(offset);
    // A bounce ends the segment's placements; a pass ends the deflector.
    enum class Outcome { Missed, Bounced, Passed };
    const auto meet = [&](const CPlacedSegment& segment, int i) {
        float hitX = 0.0f;
        float hitY = 0.0f;
        if (!Crosses(segment, offset, oldX, oldY, dx, dy, &hitX, &hitY))
            return Outcome::Missed;
        // A particle that passes passes the whole deflector in this step.
        if (m_app->m_kitRandom.random(100) * 0.01 >= m_hits)
            return Outcome::Passed;
        Bounce(p, segments, segment, i, hitX, hitY);
        return Outcome::Bounced;
    };
    if (!skipOutOfReach)
    {
        for (int i = 1; i <= segments.SegmentCount(); ++i)
        {
            for (int v = 0; v < CDeflectorSegments::kPlacements; ++v)
            {
                const Outcome outcome = meet(segments.At(i, v), i);
                if (outcome == Outcome::Passed)
                    return;
                if (outcome == Outcome::Bounced)
                    break;
            }
        }
        return;
    }
    int bouncedSegment = 0;
    for (std::size_t group = 0; group < segments.GroupCount(); ++group)
    {
        for (unsigned lanes = segments.InReach(group, move, reach); lanes != 0; lanes &= lanes - 1)
        {
            const int lane = std::countr_zero(lanes);
            const int i = segments.SegmentOf(group, lane);
            if (i == bouncedSegment)
                continue;
            const Outcome outcome = meet(segments.PlacedAt(group, lane), i);
            if (outcome == Outcome::Passed)
                return;
            if (outcome == Outcome::Bounced)
                bouncedSegment = i;
        }
    }
}

void CDeflector::Bounce(CParticle* p, const CDeflectorSegments& segments, const CPlacedSegment& segment, int i,
                        float hitX, float hitY) const
{
    const float theta = segment.m_direction;
    const float particleDirection = std::atan2(p->m_vy, p->m_vx);
    p->m_skipDeflect = 1;
    p->m_x = hitX;
    p->m_y = hitY;

    // Mirrored about the segment; only the part across it is scaled by the bounces.
    const float reflected = static_cast<float>((6.2813 - particleDirection) + 2 * theta);
    const float speed = Length(p->m_vx, p->m_vy);
    const float alongPart = speed * std::cos(reflected - theta);
    // A negative bounce product (a negative bounce curve) bounces without speed rather
    // than with a velocity that is not a number.
    const float bounceProduct = p->m_bounce * m_bounce;
    const float bounceScale = bounceProduct > 0.0f ? std::sqrt(bounceProduct) : 0.0f;
    const float acrossPart = bounceScale * speed * std::cos((theta + kDeflectorQuarterTurn) - reflected);
    p->m_baseVx = segment.m_normalX * acrossPart + std::cos(theta) * alongPart;
    p->m_baseVy = segment.m_normalY * acrossPart + std::sin(theta) * alongPart;

    // Off the line it hit, but never through a neighbouring segment, as in a corner.
    float nudge = 0.05f;
    p->m_x = hitX + nudge * p->m_baseVx;
    p->m_y = hitY + nudge * p->m_baseVy;
    float furtherX = 0.0f;
    float furtherY = 0.0f;
    if (FindFurtherCrossing(segments, p, hitX, hitY, i, &furtherX, &furtherY) != 0)
    {
        const float distance = Length(furtherX - hitX, furtherY - hitY);
        const float nudgeLength = Length(nudge * p->m_baseVx, nudge * p->m_baseVy);
        if (distance < nudgeLength)
            nudge = distance / nudgeLength * 0.044999998f;
    }
    p->m_x = hitX + nudge * p->m_baseVx;
    p->m_y = hitY + nudge * p->m_baseVy;
}

int CDeflector::FindFurtherCrossing(const CDeflectorSegments& segments, const CParticle* p, float fromX, float fromY,
                                    int skipSegment, float* x, float* y) const
{
    const float offset = p->m_randomFactor * m_thickness;
    const float dx = p->m_x - fromX;
    const float dy = p->m_y - fromY;
    const int segmentCount = segments.SegmentCount();
    for (int i = 1; i <= segmentCount; ++i)
    {
        if (i == skipSegment)
            continue;
        for (int v = 0; v < CDeflectorSegments::kPlacements; ++v)
        {
            if (Crosses(segments.At(i, v), offset, fromX, fromY, dx, dy, x, y))
                return 1;
        }
    }
    return 0;
}
