/*
 * Deep-copies and archives an emitter type. The copy constructor rebuilds each particle type
 * through CEmParticleType's copy. Serialize exchanges the fields in a schema-dependent order, with
 * the particle types last.
 */
#include "model/library/EmitterType.h"

IMPLEMENT_ARCHIVED_CLASS(CEmitterType, 3, 2, 3);

CEmitterType::CEmitterType(const CEmitterType& source, int copyShapes)
    : CSerializable(source),
      m_name(source.m_name),
      m_keepInOrder(source.m_keepInOrder),
      m_oldNumberMethod(source.m_oldNumberMethod),
      m_oldestInFront(source.m_oldestInFront)
{
    // Reserving first means the loop needs only one allocation for the vector.
    m_particleTypes.reserve(source.m_particleTypes.size());
    for (const auto& particleType : source.m_particleTypes)
        m_particleTypes.push_back(std::make_unique<CEmParticleType>(*particleType, copyShapes));
}

void CEmitterType::Serialize(CArchive& ar)
{
    ar.Exchange(m_id);
    ar.Exchange(m_name);
    ar.Exchange(m_keepInOrder);
    // In schema 2 the particle types follow m_keepInOrder directly, and m_oldestInFront keeps
    // whatever value it had.
    if (ar.GetObjectSchema() == 2)
    {
        // Records of schema 2 predate the choice and always used the old calculation.
        ar.ExchangeObjectArray(m_particleTypes);
        m_oldNumberMethod = 1;
        return;
    }
    ar.Exchange(m_oldNumberMethod);
    ar.Exchange(m_oldestInFront);
    ar.ExchangeObjectArray(m_particleTypes);
}
