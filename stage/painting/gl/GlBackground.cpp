/*
 * Draws a layer's RGBA picture in one of two ways: by sending its pixels with glDrawPixels on each
 * paint, or as square tile textures kept in the layer's m_textureNames and drawn as textured
 * quads. BuildBackgroundTextures has to run after the picture changes. HasBackgroundTiles fails
 * when the tile count no longer matches the picture's grid, and the caller then takes the pixel
 * path. Each function leaves the unpack row length and skips at 0.
 */
#include "stage/painting/gl/GlBackground.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/layers/Layer.h"
#include "stage/painting/gl/GlStageProjection.h"

namespace
{

bool HasPicture(const CLayer& layer)
{
    // The pixel vector must hold at least width × height × 4 bytes; for example, 300 × 200 needs
    // 240000.
    return layer.m_imageWidth > 0 && layer.m_imageHeight > 0 &&
           layer.m_imagePixels.size() >=
               static_cast<std::size_t>(layer.m_imageWidth) * static_cast<std::size_t>(layer.m_imageHeight) * 4;
}

void ResetUnpacking()
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

GLuint MakeTileTexture(const std::vector<std::uint8_t>& texels, const CTileOptions& options)
{
    // The texels from CutBackgroundTile must fill size × size, at 2 bytes each for grey and 4 for
    // RGBA. With the 128 tile size, a half-resolution tile is 64 × 64.
    const GLsizei size = options.halfResolution ? kBackgroundTileSize / 2 : kBackgroundTileSize;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Nearest filtering keeps texels from blending, so the tiles give the same pixels as
    // glDrawPixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A window pixel whose centre lies on the quad's edge takes the edge texel, not the one at
    // the tile's far side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (options.grey)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8_ALPHA8, size, size, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                     texels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return name;
}

} // namespace

void DrawBackgroundPixels(const CBackgroundPixelBlock& block)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row length and skips let the block draw a sub-rectangle of the picture straight from its
    // buffer.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, block.rowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, block.skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, block.skipRows);
    {
        // A raster position outside an enabled clip plane is invalid, and glDrawPixels would then
        // draw nothing. The guard turns the planes off only for this block, and its destructor
        // restores them.
        const CStageClipPlanesOff planesOff;
        glRasterPos2i(block.rasterX, block.rasterY);
        glPixelZoom(block.pixelZoom, block.pixelZoom);
        glDrawPixels(block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE, block.pixels);
    }
    ResetUnpacking();
}

void BuildBackgroundTextures(CLayer& layer, const CTileOptions& options)
{
    // The old tiles are freed first, so a layer without a picture ends with no tiles.
    FreeBackgroundTextures(layer);
    if (!HasPicture(layer))
        return;
    const CTileGrid grid = BackgroundTileGrid(layer.m_imageWidth, layer.m_imageHeight);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ResetUnpacking();
    // One tile per 128 square, with partial edge tiles counted. For example, 300 × 200 gives 3
    // columns and 2 rows, so 6 textures.
    layer.m_textureNames.reserve(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    for (int row = 0; row < grid.rows; ++row)
    {
        for (int column = 0; column < grid.columns; ++column)
        {
            const std::vector<std::uint8_t> texels = CutBackgroundTile(
                layer.m_imagePixels.data(), layer.m_imageWidth, layer.m_imageHeight, row, column, options);
            // Tiles are stored row by row, at index row × columns + column, which is the order
            // DrawBackgroundTiles reads.
            layer.m_textureNames.push_back(MakeTileTexture(texels, options));
        }
    }
}

void FreeBackgroundTextures(CLayer& layer)
{
    if (!layer.m_textureNames.empty())
        glDeleteTextures(static_cast<GLsizei>(layer.m_textureNames.size()), layer.m_textureNames.data());
    layer.m_textureNames.clear();
}

bool HasBackgroundTiles(const CLayer& layer)
{
    const CTileGrid grid = BackgroundTileGrid(layer.m_imageWidth, layer.m_imageHeight);
    // An empty list fails. So does a list left from a picture of another size.
    return !layer.m_textureNames.empty() &&
           layer.m_textureNames.size() == static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
}

void DrawBackgroundTiles(int x, int y, const CLayer& layer)
{
    if (!HasBackgroundTiles(layer))
        return;
    const CTileGrid grid = BackgroundTileGrid(layer.m_imageWidth, layer.m_imageHeight);
    constexpr float kTile = static_cast<float>(kBackgroundTileSize);
    // Blending is enabled only with colour keys; otherwise the tile's alpha is written unblended.
    // GL_REPLACE makes the texel the fragment colour.
    if (layer.m_colorKeysOn)
        glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    // The last tile row goes at offset 0 and row 0 goes lowest. With 2 rows, row 1 is drawn at y
    // and row 0 at y + 128.
    for (int row = grid.rows - 1; row >= 0; --row)
    {
        for (int column = 0; column < grid.columns; ++column)
        {
            // The covered part of the tile, as fractions of it: texel row 0 (the picture's
            // lowest row in the tile) lies on the quad's bottom edge.
            const int coveredColumns = std::min(kBackgroundTileSize, layer.m_imageWidth - column * kBackgroundTileSize);
            const int coveredRows = std::min(kBackgroundTileSize, layer.m_imageHeight - row * kBackgroundTileSize);
            // For an edge tile, a picture 300 wide covers 300 − 256 = 44 columns of column 2, so s
            // = 44 / 128 ≈ 0.34.
            const float s = static_cast<float>(coveredColumns) / kTile;
            const float t = static_cast<float>(coveredRows) / kTile;
            glLoadIdentity();
            glTranslatef(static_cast<float>(x + kBackgroundTileSize * column),
                         static_cast<float>(y + kBackgroundTileSize * (grid.rows - row - 1)), 0.0f);
            glScalef(kTile, kTile, 1.0f);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindTexture(GL_TEXTURE_2D, layer.m_textureNames[static_cast<std::size_t>(row * grid.columns + column)]);
            glBegin(GL_QUADS);
            // Texel row 0 lands on y = 1 and texel row coveredRows on y = 1 − t. The covered part
            // therefore sits against the tile's y = 1 edge, and the rest of the square stays
            // undrawn.
            glTexCoord2f(0.0f, t);
            glVertex2f(0.0f, 1.0f - t);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(0.0f, 1.0f);
            glTexCoord2f(s, 0.0f);
            glVertex2f(s, 1.0f);
            glTexCoord2f(s, t);
            glVertex2f(s, 1.0f - t);
            glEnd();
        }
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Leaves texturing and blending off and puts the environment mode back to GL_MODULATE, the GL
    // default.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
