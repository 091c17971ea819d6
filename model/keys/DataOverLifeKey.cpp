/*
 * Archives a curve key's position and value through ExchangeFinite, with a label naming each
 * field.
 */
#include "model/keys/DataOverLifeKey.h"

#include "model/keys/LoadChecks.h"

IMPLEMENT_ARCHIVED_CLASS(CDataOverLifeKey, 1, 1);

void CDataOverLifeKey::Serialize(CArchive& ar)
{
    ExchangeFinite(ar, m_position, "curve key position");
    ExchangeFinite(ar, m_value, "curve key value");
}
