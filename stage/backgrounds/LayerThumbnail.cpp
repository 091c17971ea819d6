/*
 * Makes a layer's small picture for the layers pane. LayerThumbnailSize fixes the size from the
 * stage's proportion, and BuildLayerThumbnail crops the source to the stage. A crop that fills the
 * stage is scaled straight down. A smaller crop is scaled and placed on a backdrop of the
 * project's background colour. The result is written to m_combinedPixels as bottom-up RGBA rows.
 */
#include "stage/backgrounds/LayerThumbnail.h"

#include <algorithm>
#include <cstdint>

#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/ImageOperations.h"
#include "stage/backgrounds/StageCrop.h"

namespace
{

constexpr int kThumbnailWidth = 56;
constexpr int kThumbnailHeight = 42;

std::uint8_t ColorByte(int value)
{
    // Clamps each colour component to 0..255, so out-of-range values saturate rather than wrap.
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The picture centred on a stage-size backdrop of the project's background colour, at the
// thumbnail's scale: the backdrop is never made at the stage's own size.
CImage ThumbnailOfSmallerPicture(const CImage& picture, const CThumbnailSize& size, int stageWidth, int stageHeight,
                                 const CRgbColor& backdrop)
{
    // The backdrop fills the whole thumbnail; an empty picture returns only the backdrop.
    CImage thumbnail(size.width, size.height,
                     CRgba{ColorByte(backdrop.red), ColorByte(backdrop.green), ColorByte(backdrop.blue), 255});
    if (picture.IsEmpty())
        return thumbnail;
    const double scaleX = static_cast<double>(size.width) / stageWidth;
    const double scaleY = static_cast<double>(size.height) / stageHeight;
    // Example: a 320x240 stage and a 56x42 thumbnail give a scale of 0.175, so a 160x120 picture
    // becomes 28x21, never less than 1.
    const int width = std::max(static_cast<int>(picture.Width() * scaleX + 0.5), 1);
    const int height = std::max(static_cast<int>(picture.Height() * scaleY + 0.5), 1);
    // The centring offset is taken in stage pixels with integer division, then scaled: (240-120)/2
    // = 60, 60*0.175+0.5 = 11.
    const int left = static_cast<int>((stageWidth - picture.Width()) / 2 * scaleX + 0.5);
    const int top = static_cast<int>((stageHeight - picture.Height()) / 2 * scaleY + 0.5);
    PasteImage(thumbnail, ResizedImage(picture, width, height, EResampling::Smooth), left, top);
    return thumbnail;
}

} // namespace

CThumbnailSize LayerThumbnailSize(int stageWidth, int stageHeight)
{
    // Each side is treated as at least 1, so the ratio, height over width, never divides by zero.
    const float ratio = static_cast<float>(std::max(stageHeight, 1)) / static_cast<float>(std::max(stageWidth, 1));
    CThumbnailSize size;
    if (ratio < 1.0f)
    {
        size.width = kThumbnailWidth;
        // Example: a 320x240 stage gives ratio 0.75 and a 56x42 thumbnail; a 240x320 stage gives
        // ratio 1.333 and a 31x42 thumbnail, truncated.
        size.height = static_cast<int>(static_cast<float>(kThumbnailWidth) * ratio);
    }
    else
    {
        size.width = static_cast<int>(static_cast<float>(kThumbnailHeight) / ratio);
        size.height = kThumbnailHeight;
    }
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    return size;
}

void BuildLayerThumbnail(const CImage* source, CLayer& layer, int stageWidth, int stageHeight)
{
    CImage layerPicture;
    if (source == nullptr)
    {
        // Without a source, the pixel buffer must hold exactly width*height*4 bytes; otherwise the
        // function returns and the old thumbnail stays. Negative sizes count as 0.
        const std::size_t expectedBytes = static_cast<std::size_t>(std::max(layer.m_imageWidth, 0)) *
                                          static_cast<std::size_t>(std::max(layer.m_imageHeight, 0)) * 4;
        if (expectedBytes == 0 || layer.m_imagePixels.size() != expectedBytes)
            return;
        layerPicture = ImageFromBottomUpRows(layer.m_imageWidth, layer.m_imageHeight, layer.m_imagePixels.data());
        source = &layerPicture;
    }
    // Clamped to at least 1 so that cropping and scaling never work with an empty or negative
    // stage.
    stageWidth = std::max(stageWidth, 1);
    stageHeight = std::max(stageHeight, 1);
    const CThumbnailSize size = LayerThumbnailSize(stageWidth, stageHeight);
    const CImage onStage =
        CroppedImage(*source, StageCropRect(source->Width(), source->Height(), stageWidth, stageHeight));
    // A crop that fills the stage in both directions is scaled directly; one that is smaller in
    // either direction goes through the backdrop path.
    const CImage thumbnail =
        onStage.Width() == stageWidth && onStage.Height() == stageHeight
            ? ResizedImage(onStage, size.width, size.height, EResampling::Smooth)
            : ThumbnailOfSmallerPicture(onStage, size, stageWidth, stageHeight, layer.m_app->m_bgColor);
    layer.m_combinedPixels = BottomUpRows(thumbnail);
    layer.m_combinedWidth = size.width;
    layer.m_combinedHeight = size.height;
}
