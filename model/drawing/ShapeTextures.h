#pragma once

// The OpenGL textures of the shapes' frames. Every frame of every shape has one texture in each
// list of its set, at the same index; frames are numbered consecutively, shape after shape
// (library shapes folder after folder), so a frame's textures are found at the shape's first
// index plus the frame number.
//
// Library set, per frame:
//   m_libAlphaTextures      the colour (RGBA8) or alpha (ALPHA8) texture
//   m_libLuminanceTextures  the grey value of each colour pixel, or an alpha frame's own bytes
// Project set, per frame:
//   m_projAlphaTextures     as m_libAlphaTextures
//   m_projGreyTextures      as m_libLuminanceTextures
//   m_projLuminanceTextures a colour frame's alpha channel; 2 x 2 zero bytes for an alpha frame
//
// All of this needs an OpenGL context current on the calling thread (every context of the
// program shares its textures); the callers make one current.

#include <cstdint>
#include <memory>
#include <vector>

class CMultiTexture;
class CTextureGroup;

class CShapeTextureLists
{
public:
    // Deletes the library set's textures, then makes both textures of every frame of every
    // shape of the folders.
    void BuildLibraryTextures(const std::vector<std::unique_ptr<CTextureGroup>>& shapeFolders);
    // The same for the project set and the project's shapes.
    void BuildProjectTextures(const std::vector<std::unique_ptr<CMultiTexture>>& projectShapes);

    // Delete the set's textures and empty its lists; nothing happens when they are empty.
    void FreeLibraryTextures();
    void FreeProjectTextures();

    std::vector<std::uint32_t> m_libAlphaTextures;
    std::vector<std::uint32_t> m_libLuminanceTextures;
    std::vector<std::uint32_t> m_projAlphaTextures;
    std::vector<std::uint32_t> m_projGreyTextures;
    std::vector<std::uint32_t> m_projLuminanceTextures;
};
