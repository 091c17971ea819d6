/*
 * Recentres an owner on its points by summing their positions and moving the origin and points by
 * opposite amounts.
 */
#include "model/keys/PointCentering.h"

#include "model/geometry/EditGeometry.h"

void CenterOriginOnPoints(std::vector<std::unique_ptr<CEPoint>>& points, CKeyTrack& positionKeys, float angle,
                          float& x, float& y)
{
    if (points.empty())
        return;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const auto& point : points)
    {
        // A point with keys is placed by its path, so its first key stands for its position.
        sumX += point->m_keys.empty() ? point->m_x : point->m_keys.front()->m_x;
        sumY += point->m_keys.empty() ? point->m_y : point->m_keys.front()->m_y;
    }
    const float count = static_cast<float>(points.size());
    const float cx = sumX / count;
    const float cy = sumY / count;
    // On the stage the centre lies at the rotated offset.
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The points are offsets that are not rotated, so the shift of the origin on the stage is the
    // centre turned by the owner's angle.
    RotatePoint(cx, cy, angle, &moveX, &moveY);
    x += moveX;
    y += moveY;
    for (auto& key : positionKeys)
    {
        key->m_x += moveX;
        key->m_y += moveY;
    }
    for (auto& point : points)
    {
        // Points (0, 0) and (10, 0) at angle 0 give a centre (5, 0), so the origin moves 5 and the
        // points become (-5, 0) and (5, 0).
        point->m_x -= cx;
        point->m_y -= cy;
        for (auto& key : point->m_keys)
        {
            key->m_x -= cx;
            key->m_y -= cy;
        }
    }
}
