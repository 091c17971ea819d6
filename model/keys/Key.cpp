/*
 * Reads and writes a position key; loading refuses a frame out of range or any position or handle
 * that is not finite.
 */
#include "model/keys/Key.h"

#include "model/keys/LoadChecks.h"

IMPLEMENT_ARCHIVED_CLASS(CKey, 2, 2);

void CKey::Serialize(CArchive& ar)
{
    // Fields are exchanged one after another, so this order is the stored layout that reading
    // relies on.
    ExchangeKeyFrame(ar, m_frame);
    ExchangeFinite(ar, m_x, "position key");
    ExchangeFinite(ar, m_y, "position key");
    ExchangeFinite(ar, m_inX, "position key handle");
    ExchangeFinite(ar, m_inY, "position key handle");
    ExchangeFinite(ar, m_outX, "position key handle");
    ExchangeFinite(ar, m_outY, "position key handle");
    ar.Exchange(m_curved);
    ar.Exchange(m_linear);
}
