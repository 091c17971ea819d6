/*
 * Works out where a layer's RGBA picture is drawn and cuts it into tiles. The left and bottom
 * corner come from the view's centre. BackgroundPixelBlock clips the picture against the scroll
 * position and the visible height, then picks either the software zoomed copy or the full picture.
 * The tile functions split the picture into 128-pixel tiles, at full or half resolution, as RGBA
 * or as luminance plus alpha.
 */
#include "stage/painting/BackgroundPlacement.h"

#include <algorithm>
#include <cstddef>

#include "model/geometry/EditGeometry.h"
#include "model/layers/BlockerPixels.h"
#include "model/layers/Layer.h"
#include "stage/painting/StagePaintView.h"

namespace
{

// 64 texels a side, each two stage pixels apart, so a half-resolution tile still covers 128
// pixels.
constexpr int kHalfResolutionTexels = kBackgroundTileSize / 2;

// The product is taken in size_t, so a large picture's byte count does not overflow int.
std::size_t PixelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// The zoomed copy drawn below zoom 1 in software mode, when it was made for this zoom.
bool UsesZoomedCopy(const CLayer& layer, const CStagePaintView& view)
{
    // A copy made for another zoom fails the size match. For example, an image 300 wide at zoom
    // 0.5 needs a copy exactly 150 wide, and a buffer too short for its size is refused.
    if (view.hardwareGL || view.zoom >= 1.0f)
        return false;
    return layer.m_scaledWidth > 0 && layer.m_scaledHeight > 0 &&
           layer.m_scaledWidth == TruncateToInt(static_cast<float>(layer.m_imageWidth) * view.zoom) &&
           layer.m_scaledHeight == TruncateToInt(static_cast<float>(layer.m_imageHeight) * view.zoom) &&
           layer.m_scaledPixels.size() >= PixelCount(layer.m_scaledWidth, layer.m_scaledHeight) * 4;
}

std::uint8_t Luminance(const std::uint8_t* pixel)
{
    // The weights sum to 1, so opaque white gives 255 and the cast cannot wrap.
    return static_cast<std::uint8_t>(0.59 * pixel[1] + 0.30 * pixel[0] + 0.11 * pixel[2]);
}

} // namespace

int BackgroundLeft(const CStagePaintView& view, int imageWidth)
{
    // Integer division. Centre x 400 and width 301 give 400 - 150 = 250.
    return view.placement.centerX - imageWidth / 2;
}

int BackgroundBottom(const CStagePaintView& view, int imageHeight)
{
    // Height 200 and centre y 300 give 100 - 1 + 300 = 399.
    return imageHeight / 2 - 1 + view.placement.centerY;
}

bool BackgroundPixelBlock(const CLayer& layer, const CStagePaintView& view, CBackgroundPixelBlock& block)
{
    const int width = layer.m_imageWidth;
    const int height = layer.m_imageHeight;
    if (width <= 0 || height <= 0 || layer.m_imagePixels.size() < PixelCount(width, height) * 4)
        return false;
    const std::int64_t x0 = BackgroundLeft(view, width);
    const std::int64_t y0 = BackgroundBottom(view, height);
    const std::int64_t scrollX = TruncateToInt(view.scrollX);
    const std::int64_t visibleBottom =
        view.placement.visibleHeight + static_cast<std::int64_t>(TruncateToInt(view.scrollY));
    // The +1 moves the raster position just inside the window. With x0 250 and scrollX 260, 11
    // pixels are skipped and rasterX is 261. With visible height 500, scrollY 0 and y0 520, 21
    // rows are skipped and rasterY is 499.
    const std::int64_t skipX = x0 <= scrollX ? scrollX - x0 + 1 : 0;
    const std::int64_t skipY = y0 >= visibleBottom ? y0 - visibleBottom + 1 : 0;
    if (skipX >= width || skipY >= height)
        return false;
    // The sums are taken in 64 bits and saturated back, so extreme centres cannot wrap.
    block.rasterX = SaturateToInt(x0 + skipX);
    block.rasterY = SaturateToInt(y0 - skipY);

    if (UsesZoomedCopy(layer, view))
    {
        block.pixels = layer.m_scaledPixels.data();
        block.rowLength = layer.m_scaledWidth;
        // The skips are scaled into the copy's pixels, and the min keeps the block inside the
        // copy. At zoom 0.5, skipping 11 pixels becomes 5.
        block.skipPixels = TruncateToInt(static_cast<float>(skipX) * view.zoom);
        block.skipRows = TruncateToInt(static_cast<float>(skipY) * view.zoom);
        block.width = std::min(TruncateToInt(static_cast<float>(width - skipX) * view.zoom),
                               layer.m_scaledWidth - block.skipPixels);
        block.height = std::min(TruncateToInt(static_cast<float>(height - skipY) * view.zoom),
                                layer.m_scaledHeight - block.skipRows);
        block.pixelZoom = 1.0f;
        // Truncation can leave nothing, e.g. one remaining pixel at zoom 0.5.
        return block.width > 0 && block.height > 0;
    }
    block.pixels = layer.m_imagePixels.data();
    block.rowLength = width;
    block.skipPixels = static_cast<int>(skipX);
    block.skipRows = static_cast<int>(skipY);
    block.width = width - block.skipPixels;
    block.height = height - block.skipRows;
    // The full picture is drawn unclipped by zoom, with the view's zoom as pixel zoom. The skips
    // are already known to be smaller than the picture.
    block.pixelZoom = view.zoom;
    return true;
}

CTileGrid BackgroundTileGrid(int imageWidth, int imageHeight)
{
    // Rounds up: 300 pixels give (299 / 128) + 1 = 3 tiles, and 0 or less gives none.
    const auto tiles = [](int size) { return size > 0 ? (size - 1) / kBackgroundTileSize + 1 : 0; };
    return {tiles(imageWidth), tiles(imageHeight)};
}

std::vector<std::uint8_t> CutBackgroundTile(const std::uint8_t* pixels, int imageWidth, int imageHeight, int row,
                                            int column, const CTileOptions& options)
{
    const int texels = options.halfResolution ? kHalfResolutionTexels : kBackgroundTileSize;
    const int step = kBackgroundTileSize / texels;
    const std::size_t texelBytes = options.grey ? 2 : 4;
    // Zero-filled, so texels past the picture's edge stay transparent black.
    std::vector<std::uint8_t> tile(PixelCount(texels, texels) * texelBytes, 0);
    const int left = column * kBackgroundTileSize;
    const int bottom = row * kBackgroundTileSize;
    // For width 300, column 2 starts at x 256, so only 44 full-resolution texels are filled.
    for (int ty = 0; ty < texels && bottom + ty * step < imageHeight; ++ty)
    {
        const int y = bottom + ty * step;
        for (int tx = 0; tx < texels && left + tx * step < imageWidth; ++tx)
        {
            const int x = left + tx * step;
            // Rows are imageWidth pixels of 4 bytes, the first row being the bottom.
            const std::uint8_t* pixel = pixels + (PixelCount(y, imageWidth) + static_cast<std::size_t>(x)) * 4;
            std::uint8_t* texel = &tile[(PixelCount(ty, texels) + static_cast<std::size_t>(tx)) * texelBytes];
            if (options.grey)
            {
                texel[0] = Luminance(pixel);
                texel[1] = pixel[3];
            }
            else
            {
                std::copy(pixel, pixel + 4, texel);
            }
        }
    }
    return tile;
}
