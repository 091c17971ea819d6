/*
 * Reads the older particle group and particle type records, each of which exchanges its fields in
 * a fixed order that the archive layout depends on.
 */
#include "model/library/LegacyParticleRecords.h"

#include "model/library/ShapeReference.h"

IMPLEMENT_ARCHIVED_CLASS(CParticleGroup, 1);
IMPLEMENT_ARCHIVED_CLASS(CParticleType, 3, 3);

void CParticleGroup::Serialize(CArchive& ar)
{
    ar.Exchange(m_name);
    ar.ExchangeObjectArray(m_particleTypes);
}

void CParticleType::Serialize(CArchive& ar)
{
    ar.Exchange(m_value1);
    ar.Exchange(m_value2);
    ar.Exchange(m_value3);
    ar.Exchange(m_name);
    // The shape is kept as folder and shape indices, so reading needs the shape folders already
    // loaded.
    if (ar.IsStoring())
        WriteLibraryShapeReference(ar, m_shape);
    else
        m_shape = ReadLibraryShapeReference(ar);
    ar.ExchangeObjectArray(m_colorPoints);
    ar.ExchangeObjectArray(m_alphaPoints);
}
