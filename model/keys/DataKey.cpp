/*
 * Archives a key's frame, then its value, through the checked load helpers.
 */
#include "model/keys/DataKey.h"

#include "model/keys/LoadChecks.h"

IMPLEMENT_ARCHIVED_CLASS(CDataKey, 1, 1);

void CDataKey::Serialize(CArchive& ar)
{
    ExchangeKeyFrame(ar, m_frame);
    ExchangeFinite(ar, m_value, "key value");
}
