/*
 * Gives bounds-checked reads of a shape's frames, with null and 0 for a missing shape or index. It
 * also checks that a frame's pixel buffer really holds the rows its size and stride claim.
 */
#include "editors/shapes/ShapeFrames.h"

#include <cstddef>
#include <cstdint>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"

const CTexture* ShapeFrame(const CMultiTexture* shape, int index)
{
    if (shape == nullptr || index < 0 || index >= ShapeFrameCount(shape))
        return nullptr;
    return shape->m_frames[static_cast<std::size_t>(index)].get();
}

const CTexture* FirstShapeFrame(const CEmParticleType& particleType)
{
    return ShapeFrame(particleType.m_shape, 0);
}

int ShapeFrameCount(const CMultiTexture* shape)
{
    return shape == nullptr ? 0 : static_cast<int>(shape->m_frames.size());
}

bool HasDrawablePixels(const CTexture& frame)
{
    if (frame.m_width <= 0 || frame.m_height <= 0)
        return false;
    const int bytesPerPixel = frame.BytesPerPixel();
    const std::int64_t rowBytes = std::int64_t{frame.m_width} * bytesPerPixel;
    // The stride must cover a full row of pixels and be a whole number of pixels, so it can be
    // handed on as a pixel count.
    if (frame.m_bytesPerLine < rowBytes || frame.m_bytesPerLine % bytesPerPixel != 0)
        return false;
    // The last row needs only its own pixels, not a whole stride. For example, 2 rows of 3 grey
    // pixels at 4 bytes per line need 4 + 3 = 7 bytes.
    const std::int64_t lastByte = (frame.m_height - std::int64_t{1}) * frame.m_bytesPerLine + rowBytes;
    return static_cast<std::int64_t>(frame.m_pixels.size()) >= lastByte;
}
