// The polygon's anti-aliased coverage in the alpha bytes of the blocker's image: a row pass
// fills the interior and shades the boundary column of steep edges, a column pass then shades
// the boundary row of shallow edges. Both walk the edges with integer error terms.
#include "model/layers/Blocker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "model/geometry/EditGeometry.h"

namespace
{

// Vertices may lie a pixel or so outside the box (truncation of position and offset apart);
// anything further comes only from absurd coordinates and is held near the box so that the
// scan stays short.
constexpr std::int64_t kVertexMargin = 64;

struct CVertex
{
    int x;
    int y;
};

// An edge walked one scan line (row or column) at a time. `across` is its position across the
// scan line (x in the row pass, y in the column pass), `start` the first scan line.
struct CCoverageEdge
{
    int across;
    int start;
    int count;
    int sign;
    int error;
    int decrement;
    int step;
    int increment;
};

// The edge from a to b with `along` the scan axis and `acrossOf` the other; false when both ends
// lie on one scan line.
template <class Along, class Across>
bool MakeEdge(const CVertex& a, const CVertex& b, Along along, Across acrossOf, CCoverageEdge* edge)
{
    if (along(a) == along(b))
        return false;
    const CVertex& first = along(a) < along(b) ? a : b;
    const CVertex& last = along(a) < along(b) ? b : a;
    const int dAcross = acrossOf(last) - acrossOf(first);
    const int dAlong = along(last) - along(first);
    const int magnitude = std::abs(dAcross);
    edge->across = acrossOf(first);
    edge->start = along(first);
    edge->count = dAlong;
    edge->sign = dAcross < 1 ? -1 : 1;
    edge->error = dAcross < 0 ? 1 - dAlong : 0;
    edge->decrement = dAlong;
    if (dAlong < magnitude)
    {
        edge->step = (magnitude / dAlong) * edge->sign;
        edge->increment = magnitude % dAlong;
    }
    else
    {
        edge->step = 0;
        edge->increment = magnitude;
    }
    return true;
}

// The shade of the edge's boundary pixel on the current scan line.
int EdgeAlpha(const CCoverageEdge& edge)
{
    return std::abs(edge.error) * 255 / std::max(std::abs(edge.increment), std::abs(edge.decrement));
}

void Advance(CCoverageEdge& edge)
{
    edge.across += edge.step;
    edge.error += edge.increment;
    if (edge.error > 0)
    {
        edge.across += edge.sign;
        edge.error -= edge.decrement;
    }
}

// Walks the scan lines from the first edge's start while edges remain; `visit`(line, active)
// sees the active edges of each line ordered across it.
template <class Visit>
void Scan(std::vector<CCoverageEdge>& pending, std::vector<CCoverageEdge>& active, Visit visit)
{
    if (pending.empty())
        return;
    std::size_t nextPending = 0;
    int line = pending.front().start;
    while (nextPending < pending.size() || !active.empty())
    {
        while (nextPending < pending.size() && pending[nextPending].start == line)
        {
            const CCoverageEdge& edge = pending[nextPending++];
            const auto at = std::find_if(active.begin(), active.end(),
                                         [&](const CCoverageEdge& other) { return other.across >= edge.across; });
            active.insert(at, edge);
        }
        visit(line, active);
        for (std::size_t i = 0; i < active.size();)
        {
            if (--active[i].count == 0)
            {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            Advance(active[i]);
            ++i;
        }
        for (bool swapped = true; swapped;)
        {
            swapped = false;
            for (std::size_t i = 1; i < active.size(); ++i)
            {
                if (active[i - 1].across > active[i].across)
                {
                    std::swap(active[i - 1], active[i]);
                    swapped = true;
                }
            }
        }
        ++line;
    }
}

// Each vertex joined to the one before it, vertex 0 to the last; kept in order of start, then
// across, a new edge going before the first with a later start or the same start and an
// across at least as large.
template <class Along, class Across>
void BuildPendingEdges(const std::vector<CVertex>& vertices, Along along, Across acrossOf,
                       std::vector<CCoverageEdge>& pending)
{
    pending.clear();
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        const CVertex& previous = vertices[i == 0 ? vertices.size() - 1 : i - 1];
        CCoverageEdge edge{};
        if (!MakeEdge(vertices[i], previous, along, acrossOf, &edge))
            continue;
        const auto at = std::find_if(pending.begin(), pending.end(), [&](const CCoverageEdge& other) {
            return other.start > edge.start || (other.start == edge.start && other.across >= edge.across);
        });
        pending.insert(at, edge);
    }
}

} // namespace

int CBlocker::FillCoverage(int ox, int oy)
{
    if (m_points.size() < 3)
        return 1;
    if (m_imageWidth <= 0 || m_imageHeight < 0 || m_imageWidth > kMaxBlockerImageSide ||
        m_imageHeight >= kMaxBlockerImageSide ||
        m_imagePixels.size() < static_cast<std::size_t>(m_imageWidth) * static_cast<std::size_t>(m_imageHeight + 1) * 4)
        return 1;

    std::vector<CVertex> vertices;
    std::vector<CCoverageEdge> pending;
    std::vector<CCoverageEdge> active;
    try
    {
        vertices.reserve(m_points.size());
        pending.reserve(m_points.size());
        active.reserve(m_points.size());
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }

    const float angle = LayerAngle() + m_angle;
    for (const auto& point : m_points)
    {
        float rx = 0.0f;
        float ry = 0.0f;
        RotatePoint(point->m_x, point->m_y, angle, &rx, &ry);
        const std::int64_t x = std::int64_t{ox} + TruncateToInt(rx) - m_minX;
        const std::int64_t y = std::int64_t{oy} + TruncateToInt(ry) - m_minY;
        vertices.push_back({static_cast<int>(std::clamp(x, -kVertexMargin, m_imageWidth + kVertexMargin)),
                            static_cast<int>(std::clamp(y, -kVertexMargin, m_imageHeight + kVertexMargin))});
    }

    // Pixel (x, y) lies in row m_imageHeight - y counted from the bottom.
    auto setAlpha = [this](int x, int y, int alpha) {
        if (x < 0 || x >= m_imageWidth || y < 0 || y > m_imageHeight)
            return;
        const std::size_t pixel = static_cast<std::size_t>(m_imageHeight - y) * static_cast<std::size_t>(m_imageWidth) +
                                  static_cast<std::size_t>(x);
        m_imagePixels[pixel * 4 + 3] = static_cast<std::uint8_t>(alpha);
    };
    const auto xOf = [](const CVertex& v) { return v.x; };
    const auto yOf = [](const CVertex& v) { return v.y; };

    BuildPendingEdges(vertices, yOf, xOf, pending);
    Scan(pending, active, [&](int y, const std::vector<CCoverageEdge>& edges) {
        for (std::size_t i = 0; i + 1 < edges.size(); i += 2)
        {
            const CCoverageEdge& left = edges[i];
            const CCoverageEdge& right = edges[i + 1];
            const int leftAlpha = left.sign < 0 ? 255 - EdgeAlpha(left) : EdgeAlpha(left);
            const int rightAlpha = right.sign > 0 ? 255 - EdgeAlpha(right) : EdgeAlpha(right);
            for (int x = left.across; x < right.across; ++x)
            {
                if (x == left.across && left.step == 0)
                    setAlpha(x, y, leftAlpha);
                else if (x == right.across - 1 && right.step == 0)
                    setAlpha(x, y, rightAlpha);
                else
                    setAlpha(x, y, 255);
            }
        }
    });

    active.clear();
    BuildPendingEdges(vertices, xOf, yOf, pending);
    Scan(pending, active, [&](int x, const std::vector<CCoverageEdge>& edges) {
        for (std::size_t i = 0; i + 1 < edges.size(); i += 2)
        {
            const CCoverageEdge& top = edges[i];
            const CCoverageEdge& bottom = edges[i + 1];
            if (top.step == 0)
                setAlpha(x, std::max(top.across, 0), top.sign < 0 ? 255 - EdgeAlpha(top) : EdgeAlpha(top));
            if (bottom.step == 0 && x > 0)
                setAlpha(x, bottom.across, bottom.sign > 0 ? 255 - EdgeAlpha(bottom) : EdgeAlpha(bottom));
        }
    });
    return 1;
}
