#pragma once

// The texture memory figures of the Emitter Properties dialog, in KB.

#include <cstdint>
#include <memory>
#include <vector>

class CLayer;
class CMultiTexture;

// Over the shapes, with f frames and w, h, b the first frame's width, height and bits per
// pixel: (f w h) / 1024 + ((b f w h) / 8) / 1024, plus (f w h) / 1024 more for a colour frame;
// each division truncates. 64-bit throughout.
std::int64_t GetShapesTextureKB(const std::vector<std::unique_ptr<CMultiTexture>>& shapes);

struct CTextureMemoryOptions
{
    bool hardwareGL = false;
    bool useTextureRAM = false;  // "HW BgUseTextureRAM"
    bool halfRes = false;        // "HW BgHalfResTextures": 64 px tiles, else 128
    bool grey = false;           // "HW BgGreyTextures": 2 bytes per texel, else 4
};
// 0 unless hardware OpenGL and texture RAM are on; else over the layers holding background
// tiles, (tiles · bytes per texel · tile · tile) / 1024.
std::int64_t GetBackgroundTextureKB(const std::vector<std::unique_ptr<CLayer>>& layers,
                                    const CTextureMemoryOptions& options);
