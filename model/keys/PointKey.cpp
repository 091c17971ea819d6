/*
 * Reads and writes a point key; loading refuses a frame out of range or a position that is not
 * finite.
 */
#include "model/keys/PointKey.h"

#include "model/keys/LoadChecks.h"

IMPLEMENT_ARCHIVED_CLASS(CPointKey, 1, 1);

void CPointKey::Serialize(CArchive& ar)
{
    ExchangeKeyFrame(ar, m_frame);
    ExchangeFinite(ar, m_x, "point key position");
    ExchangeFinite(ar, m_y, "point key position");
}
