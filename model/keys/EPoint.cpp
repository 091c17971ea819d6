/*
 * Implements a stage point with a keyed path. Copying a point copies its key track through
 * CopyTrack, and serializing exchanges the position and then the track. The key methods forward to
 * shared path helpers. RestorePoints brings a point list back to an earlier list's contents.
 */
#include "model/keys/EPoint.h"

#include "model/keys/LoadChecks.h"

IMPLEMENT_ARCHIVED_CLASS(CEPoint, 3, 3);

CEPoint::CEPoint(const CEPoint& other) : CSerializable(other), m_x(other.m_x), m_y(other.m_y), m_keys(CopyTrack(other.m_keys))
{
}

void CEPoint::Serialize(CArchive& ar)
{
    ExchangeFinite(ar, m_x, "point position");
    ExchangeFinite(ar, m_y, "point position");
    ExchangeKeyTrack(ar, m_keys, "point path");
}

void CEPoint::EvaluateAtFrame(int frame)
{
    EvaluatePointPath(m_keys, frame, m_x, m_y);
}

int CEPoint::SetKey(int frame, float x, float y)
{
    return SetPointPathKey(m_keys, frame, x, y);
}

void CEPoint::DeleteKey(int frame)
{
    DeleteKeyAt(m_keys, frame);
}

void RestorePoints(std::vector<std::unique_ptr<CEPoint>>& points, const std::vector<std::unique_ptr<CEPoint>>& earlier)
{
    // Extra points are trimmed first, so the loop sees at most as many points as the earlier list.
    if (points.size() > earlier.size())
        points.resize(earlier.size());
    for (std::size_t i = 0; i < earlier.size(); ++i)
    {
        const CEPoint& source = *earlier[i];
        // Existing point objects are reused and copies are appended for the rest, so the objects
        // of kept points stay at their addresses.
        if (i == points.size())
        {
            points.push_back(std::make_unique<CEPoint>(source));
            continue;
        }
        CEPoint& point = *points[i];
        point.m_x = source.m_x;
        point.m_y = source.m_y;
        point.m_keys = CopyTrack(source.m_keys);
    }
}
