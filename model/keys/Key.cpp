#include "model/keys/Key.h"

IMPLEMENT_ARCHIVED_CLASS(CKey, 2, 2);

void CKey::Serialize(CArchive& ar)
{
    ar.Exchange(m_frame);
    ar.Exchange(m_x);
    ar.Exchange(m_y);
    ar.Exchange(m_inX);
    ar.Exchange(m_inY);
    ar.Exchange(m_outX);
    ar.Exchange(m_outY);
    ar.Exchange(m_curved);
    ar.Exchange(m_linear);
}
