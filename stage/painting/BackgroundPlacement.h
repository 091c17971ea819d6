#pragma once

// Where a layer's background picture is drawn: centred on the stage, its bottom row (the first
// in memory) at the raster position and its other rows above. Pixels left of the visible area
// and rows below it are skipped, because the raster position must stay inside the window.

#include <cstdint>
#include <vector>

class CLayer;
struct CStagePaintView;

struct CBackgroundPixelBlock
{
    const std::uint8_t* pixels = nullptr;
    // The row length of the pixels in memory and the block drawn from them.
    int rowLength = 0;
    int skipPixels = 0;
    int skipRows = 0;
    int width = 0;
    int height = 0;
    // Raster position in stage units and the pixel zoom.
    int rasterX = 0;
    int rasterY = 0;
    float pixelZoom = 1.0f;
};

// x0 = centre x - width / 2 and y0 = height / 2 - 1 + centre y: the corner of the picture that
// its raster position and its tiles start from.
int BackgroundLeft(const CStagePaintView& view, int imageWidth);
int BackgroundBottom(const CStagePaintView& view, int imageHeight);

// The block of the layer's pixels that the view shows, or false when none is visible. Below zoom
// 1 in software mode the zoomed copy is drawn at pixel zoom 1 when the layer holds one that
// fits; otherwise the picture itself at the view's zoom.
bool BackgroundPixelBlock(const CLayer& layer, const CStagePaintView& view, CBackgroundPixelBlock& block);

// The tile grid of a picture: 128 x 128 stage pixels a tile, rows from the picture's first row
// (its bottom), tiles numbered row x columns + column.
constexpr int kBackgroundTileSize = 128;

struct CTileGrid
{
    int columns = 0;
    int rows = 0;
};

CTileGrid BackgroundTileGrid(int imageWidth, int imageHeight);

struct CTileOptions
{
    // 64 x 64 texels a tile: every second pixel of every second row.
    bool halfResolution = false;
    // Luminance and alpha, 2 bytes a texel, instead of 4 bytes of RGBA.
    bool grey = false;
};

// The texels of tile (row, column) of a picture of RGBA pixels, bottom row first: a part of an
// edge tile that the picture does not cover is transparent black.
std::vector<std::uint8_t> CutBackgroundTile(const std::uint8_t* pixels, int imageWidth, int imageHeight, int row,
                                            int column, const CTileOptions& options);
