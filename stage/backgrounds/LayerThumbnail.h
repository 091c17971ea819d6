#pragma once

// The layers pane's small picture of a layer's background.

#include "platform/imaging/Image.h"

class CLayer;

struct CThumbnailSize
{
    int width = 0;
    int height = 0;

    bool operator==(const CThumbnailSize&) const = default;
};

// The thumbnail's size for a stage: 56 pixels wide for a landscape stage, 42 high for a square
// or portrait one, the other side in the stage's proportion (truncated, at least 1).
CThumbnailSize LayerThumbnailSize(int stageWidth, int stageHeight);

// Makes the layer's thumbnail (m_combinedPixels, m_combinedWidth x m_combinedHeight, RGBA rows
// bottom first) from `source` or, without one, from the layer's background pixels. The picture
// is shown as the stage shows it: cut to the stage from its centre, and centred on the stage,
// filled with the project's background colour, where it is smaller. A layer without pixels
// keeps its thumbnail.
void BuildLayerThumbnail(const CImage* source, CLayer& layer, int stageWidth, int stageHeight);
