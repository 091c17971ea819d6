/*
 * Example: a 400x300 picture on a 320x240 stage gives left 40, top 30, size 320x240; a 200x100
 * picture gives 0, 0, 200x100.
 */
#include "stage/backgrounds/StageCrop.h"

#include <algorithm>

CImageRect StageCropRect(int imageWidth, int imageHeight, int stageWidth, int stageHeight)
{
    CImageRect rect;
    rect.left = std::max((imageWidth - stageWidth) / 2, 0);
    rect.top = std::max((imageHeight - stageHeight) / 2, 0);
    rect.width = std::max(std::min(imageWidth, stageWidth), 0);
    rect.height = std::max(std::min(imageHeight, stageHeight), 0);
    return rect;
}
