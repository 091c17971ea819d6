/*
 * Archives an alpha point's opacity and then its position.
 */
#include "model/keys/AlphaPoint.h"

IMPLEMENT_ARCHIVED_CLASS(CAlphaPoint, 1, 1);

void CAlphaPoint::Serialize(CArchive& ar)
{
    ar.Exchange(m_alpha);
    ar.Exchange(m_position);
}
