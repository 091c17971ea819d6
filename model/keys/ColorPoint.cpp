/*
 * Archives a colour point as red, green, blue, then position.
 */
#include "model/keys/ColorPoint.h"

IMPLEMENT_ARCHIVED_CLASS(CColorPoint, 1, 1);

void CColorPoint::Serialize(CArchive& ar)
{
    ar.Exchange(m_red);
    ar.Exchange(m_green);
    ar.Exchange(m_blue);
    ar.Exchange(m_position);
}
