/*
 * Computes the layers pane's row geometry from text height, thumbnail size and layer count, and
 * builds a row's file and frame texts from a layer.
 */
#include "mainwnd/layers/LayerRows.h"

#include <algorithm>

#include "model/layers/Layer.h"
#include "platform/movie/MovieReader.h"

namespace
{

// Space after each icon: the colour-keys switch stands apart from the three visibility switches.
constexpr int kIconGaps[CLayerRowLayout::kIconCount] = {2, 1, 1, 0};

} // namespace

CLayerRowLayout::CLayerRowLayout(int textHeight, int stageWidth, int stageHeight, int layerCount)
    : m_textHeight(textHeight),
      m_thumbnail(LayerThumbnailSize(stageWidth, stageHeight)),
      m_rowHeight(std::max(textHeight + m_thumbnail.height + 6, 4 * textHeight)),
      m_layerCount(std::max(layerCount, 0))
{
}

int CLayerRowLayout::IconLeft(int icon) const
{
    int left = IconStripLeft();
    // Each icon adds the size and gap of the one before: a strip left of 50 puts the icons at 50,
    // 68, 85 and 102.
    for (int i = 0; i < icon; ++i)
        left += kIconSize + kIconGaps[i];
    return left;
}

LayerIcon CLayerRowLayout::IconAt(int layer, int x, int y) const
{
    const int top = IconStripTop(layer);
    // Bounds are strict, so a point on an icon's edge hits nothing.
    if (y <= top || y >= top + kIconSize)
        return LayerIcon::None;
    for (int icon = 0; icon < kIconCount; ++icon)
    {
        const int left = IconLeft(icon);
        if (x > left && x < left + kIconSize)
            return static_cast<LayerIcon>(icon);
    }
    return LayerIcon::None;
}

int CLayerRowLayout::LayerAt(int y) const
{
    for (int row = 0; row < m_layerCount; ++row)
    {
        const int top = row * m_rowHeight;
        // A y on the line between two rows belongs to neither and gives -1.
        if (y > top && y < top + m_rowHeight)
            return LayerOfRow(row);
    }
    return -1;
}

LayerDoubleClick CLayerRowLayout::DoubleClickAt(int currentLayer, int x, int y) const
{
    // More than 3 pixels below the last row asks for a new layer.
    if (y > TotalHeight() + 3)
        return LayerDoubleClick::NewLayer;
    const int origin = RowOrigin(currentLayer);
    const int fileLine = origin + m_thumbnail.height;
    // The thumbnail column and the file line both open the background.
    if (x < m_thumbnail.width || (y > fileLine && y < fileLine + m_textHeight))
        return LayerDoubleClick::Background;
    if (y > origin && y < origin + m_textHeight)
        return LayerDoubleClick::Rename;
    return LayerDoubleClick::Icons;
}

int CLayerRowLayout::FrameInfoLeft(int rowWidth, int textWidth)
{
    // A row 200 wide with text 50 gives 146; text 250 gives max(-54, 4) = 4.
    return std::max(rowWidth - kMargin - textWidth, kMargin);
}

std::string LayerFrameInfo(const CLayer& layer)
{
    std::string info;
    // A movie gives its frame count; pictures give a count only from two upward.
    if (layer.m_aviReader)
        info = std::to_string(layer.m_aviReader->FrameCount());
    else if (layer.m_imageCount >= 2)
        info = std::to_string(layer.m_imageCount);
    if (layer.m_imageCount != 0)
        info += " @ " + std::to_string(layer.m_imageStartFrame + 1);
    return info;
}

std::string LayerFileLabel(const CLayer& layer)
{
    if (layer.m_imageCount != 0 && !layer.m_imageFiles.empty())
        return layer.m_imageFiles.front();
    return "--------";
}
