#include "model/keys/EPoint.h"

IMPLEMENT_ARCHIVED_CLASS(CEPoint, 3, 3);

CEPoint::CEPoint(const CEPoint& other) : CSerializable(other), m_x(other.m_x), m_y(other.m_y), m_keys(CopyTrack(other.m_keys))
{
}

void CEPoint::Serialize(CArchive& ar)
{
    ar.Exchange(m_x);
    ar.Exchange(m_y);
    ar.ExchangeObjectArray(m_keys);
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
