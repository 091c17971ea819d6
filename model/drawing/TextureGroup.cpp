/*
 * Archives a library folder's name, then its shapes, in that order.
 */
#include "model/drawing/TextureGroup.h"

IMPLEMENT_ARCHIVED_CLASS(CTextureGroup, 2, 2);

void CTextureGroup::Serialize(CArchive& ar)
{
    ar.Exchange(m_name);
    ar.ExchangeObjectArray(m_shapes);
}
