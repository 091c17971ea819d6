// Bounces off deflectors against values worked out from the crossing test and the reflection:
// a sloped, turned, thick deflector, and a moving one whose three placements are tested in
// order (where it was, where it is, half-way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "EmitterFixture.h"
#include "model/emitters/Particle.h"
#include "model/layers/Deflector.h"

namespace
{

constexpr double kQuarterTurn = 1.5708;

// Within the float rounding of values of the size of `scale`.
void ExpectValue(float actual, double expected, double scale, const char* field)
{
    EXPECT_NEAR(actual, expected, 4e-6 * std::max({1.0, std::fabs(expected), scale})) << field;
}

struct Point
{
    double x;
    double y;
};

// The particle as a bounce off the segment a-b (already placed) leaves it, worked out from the
// crossing of the move from `from` by `move` and the reflection about the segment's direction
// with the constant 6.2813. The particle keeps its velocity (vx, vy) and bounce until then.
struct ExpectedBounce
{
    ExpectedBounce(Point a, Point b, Point from, Point move, double vx, double vy, double bounces)
    {
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double det = move.x * ey - move.y * ex;
        const double u = (ex * (from.y - a.y) - ey * (from.x - a.x)) / det;
        hit = {from.x + u * move.x, from.y + u * move.y};
        const double theta = std::atan2(ey, ex);
        const double phi = (6.2813 - std::atan2(vy, vx)) + 2 * theta;
        speed = std::sqrt(vx * vx + vy * vy);
        const double along = speed * std::cos(phi - theta);
        const double across = std::sqrt(bounces) * speed * std::cos((theta + kQuarterTurn) - phi);
        vxAfter = std::cos(theta + kQuarterTurn) * across + std::cos(theta) * along;
        vyAfter = std::sin(theta + kQuarterTurn) * across + std::sin(theta) * along;
    }

    void Check(const CParticle& p) const
    {
        EXPECT_EQ(p.m_skipDeflect, 1);
        // The velocity is a sum of parts of up to the speed each.
        ExpectValue(p.m_baseVx, vxAfter, speed, "base vx");
        ExpectValue(p.m_baseVy, vyAfter, speed, "base vy");
        // Nudged a twentieth of the new velocity off the line.
        ExpectValue(p.m_x, hit.x + 0.05f * vxAfter, 0.05 * speed, "x");
        ExpectValue(p.m_y, hit.y + 0.05f * vyAfter, 0.05 * speed, "y");
    }

    Point hit{};
    double speed = 0.0;
    double vxAfter = 0.0;
    double vyAfter = 0.0;
};

class DeflectionReferenceTest : public EmitterFixture
{
protected:
    void AddPoint(float x, float y, float dx = 0.0f, float dy = 0.0f)
    {
        auto point = std::make_unique<CEPoint>(x, y);
        point->m_dx = dx;
        point->m_dy = dy;
        m_deflector.m_points.push_back(std::move(point));
    }

    // The particle has moved from `from` to `to` in this step.
    void Deflect(Point from, Point to)
    {
        m_particle.m_x = static_cast<float>(to.x);
        m_particle.m_y = static_cast<float>(to.y);
        m_deflector.Deflect(&m_particle, static_cast<float>(from.x), static_cast<float>(from.y));
    }

    CDeflector m_deflector;
    CParticle m_particle;
};

TEST_F(DeflectionReferenceTest, TurnedThickDeflectorReflectsAboutItsSegmentScalingThePartAcross)
{
    // Drawn from (-50, -10) to (50, 10), turned by 30 degrees, at (5, 3).
    AddPoint(-50.0f, -10.0f);
    AddPoint(50.0f, 10.0f);
    m_deflector.m_angle = 30.0f;
    m_deflector.m_x = 5.0f;
    m_deflector.m_y = 3.0f;
    m_deflector.m_bounce = 0.5f;
    m_deflector.m_thickness = 4.0f;
    m_particle.m_randomFactor = 0.25f; // meets it 1 pixel across its drawn line
    m_particle.m_bounce = 0.64f;
    m_particle.m_vx = 90.0f;
    m_particle.m_vy = 675.0f;

    const double turn = 30.0f * 0.017453292f;
    const auto turned = [turn](double x, double y) {
        return Point{x * std::cos(turn) + y * std::sin(turn) + 5.0, y * std::cos(turn) - x * std::sin(turn) + 3.0};
    };
    Point a = turned(-50.0, -10.0);
    Point b = turned(50.0, 10.0);
    const double theta = std::atan2(b.y - a.y, b.x - a.x);
    for (Point* end : {&a, &b})
    {
        end->x += 1.0 * std::cos(theta + kQuarterTurn);
        end->y += 1.0 * std::sin(theta + kQuarterTurn);
    }
    const Point from{3.0, -20.0};
    const Point move{6.0, 45.0};
    const ExpectedBounce expected(a, b, from, move, 90.0, 675.0, 0.64f * 0.5f);

    Deflect(from, {from.x + move.x, from.y + move.y});

    expected.Check(m_particle);
}

struct CPlacementCase
{
    const char* name;
    double fromY;
    double toY;
    // Where the crossing is: the first placement in test order that the move crosses.
    double lineY;
};

class DeflectorPlacementTest : public DeflectionReferenceTest, public ::testing::WithParamInterface<CPlacementCase>
{
};

// A level deflector now at y = 10 that was at y = 2 a frame ago: half-way it lies at y = 6.
TEST_P(DeflectorPlacementTest, MovingDeflectorCatchesAtTheFirstPlacementCrossed)
{
    const CPlacementCase& c = GetParam();
    AddPoint(-50.0f, 10.0f, 0.0f, 8.0f);
    AddPoint(50.0f, 10.0f, 0.0f, 8.0f);
    m_deflector.m_bounce = 0.81f;
    m_particle.m_randomFactor = 0.0f;
    m_particle.m_bounce = 1.0f;
    m_particle.m_vx = 0.0f;
    m_particle.m_vy = 300.0f;
    const Point from{4.0, c.fromY};
    const Point move{0.0, c.toY - c.fromY};
    const ExpectedBounce expected({-50.0, c.lineY}, {50.0, c.lineY}, from, move, 0.0, 300.0, 0.81f);

    Deflect(from, {4.0, c.toY});

    expected.Check(m_particle);
}

INSTANTIATE_TEST_SUITE_P(Placements, DeflectorPlacementTest,
                         ::testing::Values(CPlacementCase{"AcrossAllThreeWhereItWas", -3.0, 14.0, 2.0},
                                           CPlacementCase{"AcrossWhereItIsAndHalfWay", 3.0, 12.0, 10.0},
                                           CPlacementCase{"OnlyHalfWay", 5.0, 7.0, 6.0}),
                         [](const ::testing::TestParamInfo<CPlacementCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
