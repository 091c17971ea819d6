#pragma once

// Where the layers pane puts each layer's row and what a point in it names, without a display.
// Rows run from the last layer at the top down to layer 0; y grows downward from the top of
// the scrolled area.

#include <string>

#include "stage/backgrounds/LayerThumbnail.h"

class CLayer;

// The four switches of a row, left to right.
enum class LayerIcon
{
    None = -1,
    ColorKeys = 0,
    Objects = 1,
    Particles = 2,
    Background = 3,
};

// What a double click on the current layer's row asks for.
enum class LayerDoubleClick
{
    NewLayer,
    Background,
    Rename,
    Icons,
};

class CLayerRowLayout
{
public:
    static constexpr int kIconSize = 16;
    static constexpr int kIconCount = 4;
    // Left margin of the thumbnail and the file name; the frame information and the last icon
    // keep it on the right.
    static constexpr int kMargin = 4;
    // Between the thumbnail and the name and icons.
    static constexpr int kThumbnailGap = 2;

    // `textHeight` is the row font's height plus one.
    CLayerRowLayout(int textHeight, int stageWidth, int stageHeight, int layerCount);

    int TextHeight() const { return m_textHeight; }
    const CThumbnailSize& Thumbnail() const { return m_thumbnail; }
    int RowHeight() const { return m_rowHeight; }
    int LayerCount() const { return m_layerCount; }
    // The height of all rows.
    int TotalHeight() const { return m_layerCount * m_rowHeight; }

    int LayerOfRow(int row) const { return m_layerCount - 1 - row; }
    int RowOfLayer(int layer) const { return m_layerCount - 1 - layer; }
    // The drawing origin of the layer's row: 3 pixels below the row's top.
    int RowOrigin(int layer) const { return RowOfLayer(layer) * m_rowHeight + 3; }
    int IconStripLeft() const { return kMargin + m_thumbnail.width + kThumbnailGap; }
    int IconStripTop(int layer) const { return RowOrigin(layer) + m_textHeight + 3; }
    int IconLeft(int icon) const;
    // The narrowest row that shows every icon whole: at the main window's default column width
    // they stay clear of the pane's vertical scroll bar.
    int ContentWidth() const { return IconLeft(kIconCount - 1) + kIconSize + kMargin; }
    // The line of the background's file name and frame information.
    int FileLineTop(int layer) const { return RowOrigin(layer) + m_rowHeight - m_textHeight - 4; }

    // The icon of the layer's row strictly around the point, None when there is none.
    LayerIcon IconAt(int layer, int x, int y) const;
    // The layer whose row strictly contains y, -1 when none does.
    int LayerAt(int y) const;
    LayerDoubleClick DoubleClickAt(int currentLayer, int x, int y) const;

    // The left end of the frame information of a row `rowWidth` wide: right-aligned inside the
    // margin, but never left of the margin.
    static int FrameInfoLeft(int rowWidth, int textWidth);

private:
    int m_textHeight;
    CThumbnailSize m_thumbnail;
    int m_rowHeight;
    int m_layerCount;
};

// The text under a row's name: the number of pictures or movie frames when there are several,
// then " @ " and the frame (counted from 1) where the background starts; empty without one.
std::string LayerFrameInfo(const CLayer& layer);
// The background's first file name, or "--------" without a background.
std::string LayerFileLabel(const CLayer& layer);
