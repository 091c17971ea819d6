#pragma once

// The layer background in OpenGL: as pixels sent each paint, or from 128 x 128 tile textures
// kept in the context's share group (optionally half resolution or grey). Each needs the stage's
// context current.

#include "stage/painting/BackgroundPlacement.h"

class CLayer;

// The block with its own raster position, skips and pixel zoom, with the clip planes off while it
// is drawn; the unpack values go back to 0.
void DrawBackgroundPixels(const CBackgroundPixelBlock& block);

// Cuts the layer's picture into tile textures, replacing the ones it had. A layer without a
// picture is left without tiles.
void BuildBackgroundTextures(CLayer& layer, const CTileOptions& options);
void FreeBackgroundTextures(CLayer& layer);
// The layer holds one tile for every 128 x 128 square of its picture.
bool HasBackgroundTiles(const CLayer& layer);
// The tiles with the top-left corner of the grid at (x, y): the picture's last tile row at the
// top. Only the part of an edge tile that the picture covers is drawn, so the tiles give the
// same pixels as the picture drawn as pixels.
void DrawBackgroundTiles(int x, int y, const CLayer& layer);
