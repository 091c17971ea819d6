/*
 * Deep-copies shapes frame by frame and archives their name and frames. Only schema 1 is accepted
 * when loading.
 */
#include "model/drawing/MultiTexture.h"

#include <string>

// Every schema reaches Serialize, which refuses those it does not know.
IMPLEMENT_ARCHIVED_CLASS(CMultiTexture, 1);

CMultiTexture::CMultiTexture(const CMultiTexture& source) : CSerializable(source), m_name(source.m_name)
{
    // One allocation for all frame pointers; each frame is copied into a new CTexture that this
    // shape owns.
    m_frames.reserve(source.m_frames.size());
    for (const auto& frame : source.m_frames)
        m_frames.push_back(std::make_unique<CTexture>(*frame));
}

void CMultiTexture::Serialize(CArchive& ar)
{
    if (ar.IsLoading() && ar.GetObjectSchema() != 1)
    {
        // Storing never checks the schema; only a load of another schema reaches Fail.
        ar.Fail(CArchiveError::Kind::BadSchema,
                "schema " + std::to_string(ar.GetObjectSchema()) + " of class CMultiTexture is not readable");
    }
    ar.Exchange(m_name);
    ar.ExchangeObjectArray(m_frames);
}
