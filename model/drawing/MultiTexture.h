#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/drawing/Texture.h"
#include "platform/archive/Archive.h"

// A shape: its frames in order. Shapes are shared by pointer between particle types; the
// library's shape folders or the project's shape array own them.
class CMultiTexture : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CMultiTexture)

public:
    CMultiTexture() = default;
    // A deep copy: the name and a copy of every frame; the release mark starts at 0.
    CMultiTexture(const CMultiTexture& source);
    CMultiTexture& operator=(const CMultiTexture&) = delete;

    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CTexture>> m_frames;
    std::string m_name = "New Shape";
    // Scratch mark of the library store while a project emitter type is released
    // (1 = to be released); not archived.
    int m_releaseMark = 0;
};
