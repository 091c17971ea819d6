/*
 * Archives a library emitter folder as its name, its emitter types and its emitters. It refuses a
 * folder whose two arrays differ in length, both on writing and on reading, so element i of each
 * array keeps pairing with element i of the other.
 */
#include "model/library/EmitterGroup.h"

#include <string>

#include "model/emitters/Emitter.h"

IMPLEMENT_ARCHIVED_CLASS(CEmitterGroup, 2, 2);

CEmitterGroup::CEmitterGroup() = default;
CEmitterGroup::~CEmitterGroup() = default;

void CEmitterGroup::Serialize(CArchive& ar)
{
    // A file with uneven arrays could not be read back, so it is not written either.
    if (ar.IsStoring() && m_emitters.size() != m_emitterTypes.size())
        ar.Fail(CArchiveError::Kind::WriteFailed, "emitter folder \"" + m_name + "\" has uneven arrays");
    ar.Exchange(m_name);
    ar.ExchangeObjectArray(m_emitterTypes);
    ar.ExchangeObjectArray(m_emitters);
    // Checked only after both arrays are in; a folder of 3 types and 2 emitters fails, naming both
    // counts.
    if (ar.IsLoading() && m_emitters.size() != m_emitterTypes.size())
    {
        ar.Fail(CArchiveError::Kind::BadValue, "emitter folder \"" + m_name + "\" holds " +
                                                   std::to_string(m_emitterTypes.size()) + " emitter types but " +
                                                   std::to_string(m_emitters.size()) + " emitters");
    }
}
