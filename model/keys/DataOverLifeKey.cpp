#include "model/keys/DataOverLifeKey.h"

IMPLEMENT_ARCHIVED_CLASS(CDataOverLifeKey, 1, 1);

void CDataOverLifeKey::Serialize(CArchive& ar)
{
    ar.Exchange(m_position);
    ar.Exchange(m_value);
}
