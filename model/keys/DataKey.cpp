#include "model/keys/DataKey.h"

IMPLEMENT_ARCHIVED_CLASS(CDataKey, 1, 1);

void CDataKey::Serialize(CArchive& ar)
{
    ar.Exchange(m_frame);
    ar.Exchange(m_value);
}
