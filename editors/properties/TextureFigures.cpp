/*
 * Estimates texture memory in KB for the Emitter Properties dialog. Shapes are counted from their
 * first frame's size and depth; background is counted from the tile count of each layer.
 */
#include "editors/properties/TextureFigures.h"

#include "model/drawing/MultiTexture.h"
#include "model/layers/Layer.h"

std::int64_t GetShapesTextureKB(const std::vector<std::unique_ptr<CMultiTexture>>& shapes)
{
    std::int64_t total = 0;
    for (const auto& shape : shapes)
    {
        if (!shape || shape->m_frames.empty())
            continue;
        const CTexture& first = *shape->m_frames.front();
        // Every frame is counted at the first frame's size. For example, 4 frames of 64 by 64 at 8
        // bits give 16384 texels, so 16 + 16 = 32 KB, or 48 KB with colour.
        const std::int64_t texels = static_cast<std::int64_t>(shape->m_frames.size()) * first.m_width * first.m_height;
        total += texels / 1024 + (first.m_bitsPerPixel * texels / 8) / 1024;
        if (first.m_hasColor)
            total += texels / 1024;
    }
    return total;
}

std::int64_t GetBackgroundTextureKB(const std::vector<std::unique_ptr<CLayer>>& layers,
                                    const CTextureMemoryOptions& options)
{
    if (!options.hardwareGL || !options.useTextureRAM)
        return 0;
    // With half resolution and grey, 10 tiles give 10·2·64·64/1024 = 80 KB; at full resolution and
    // colour they give 10·4·128·128/1024 = 640 KB.
    const std::int64_t tile = options.halfRes ? 64 : 128;
    const std::int64_t bytesPerTexel = options.grey ? 2 : 4;
    std::int64_t total = 0;
    for (const auto& layer : layers)
    {
        if (!layer || layer->m_textureNames.empty())
            continue;
        const auto tiles = static_cast<std::int64_t>(layer->m_textureNames.size());
        total += (tiles * bytesPerTexel * tile * tile) / 1024;
    }
    return total;
}
