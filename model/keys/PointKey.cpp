#include "model/keys/PointKey.h"

IMPLEMENT_ARCHIVED_CLASS(CPointKey, 1, 1);

void CPointKey::Serialize(CArchive& ar)
{
    ar.Exchange(m_frame);
    ar.Exchange(m_x);
    ar.Exchange(m_y);
}
