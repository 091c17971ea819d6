/*
 * Makes one decoded RGBA picture into one shape frame. The optional crop is first moved and
 * narrowed to fit inside the picture. The picture is then resampled to the shape size unless it is
 * already that size. Each pixel passes through ApplyShapePixelRules and is written as four bytes
 * for colour or as its alpha alone for grey. EstimatedBytesPerFrame gives the memory figure used
 * ahead of the conversion.
 */
#include "model/drawing/ShapeFrameConversion.h"

#include <algorithm>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"

int EstimatedBytesPerFrame(const CShapeImportChoices& choices)
{
    // Example: a 64 x 64 shape is estimated at 24576 bytes in colour and 8192 in grey.
    return (choices.rules.fullColor ? 6 : 2) * choices.width * choices.height;
}

namespace
{
// The crop is placed on the first picture; a later picture of a sequence may be smaller. The
// rectangle is moved inside the picture and narrowed to it, so such a picture gives what it has.
CImageRect CropInside(const CImageRect& crop, int pictureWidth, int pictureHeight)
{
    CImageRect inside;
    // Example: a crop of 100 x 80 at (50, 40) on a 120 x 60 picture becomes 100 x 60 at (20, 0).
    inside.width = std::min(crop.width, pictureWidth);
    inside.height = std::min(crop.height, pictureHeight);
    inside.left = std::clamp(crop.left, 0, std::max(pictureWidth - inside.width, 0));
    inside.top = std::clamp(crop.top, 0, std::max(pictureHeight - inside.height, 0));
    return inside;
}

CImage SizedPicture(const CImage& picture, const CShapeImportChoices& choices)
{
    // Checked before any cropping or resampling, so a bad size throws whatever the picture holds.
    if (choices.width < 1 || choices.height < 1)
        throw CImageError(CImageError::Kind::BadArgument, "The shape size is not positive");
    const CImage* source = &picture;
    CImage cropped;
    if (choices.cropped)
    {
        cropped = CroppedImage(picture, CropInside(choices.crop, picture.Width(), picture.Height()));
        source = &cropped;
    }
    // A crop of zero width or height also ends here.
    if (source->IsEmpty())
        throw CImageError(CImageError::Kind::BadArgument, "The picture is empty");
    // A picture already at the shape size is returned as it is, without resampling.
    if (source->Width() == choices.width && source->Height() == choices.height)
        return *source;
    return ResizedImage(*source, choices.width, choices.height,
                        choices.highQuality ? EResampling::Smooth : EResampling::Nearest);
}
} // namespace

std::unique_ptr<CTexture> ConvertPictureToFrame(const CImage& picture, const CShapeImportChoices& choices)
{
    const CImage sized = SizedPicture(picture, choices);
    auto frame = std::make_unique<CTexture>();
    const bool color = choices.rules.fullColor;
    frame->m_hasColor = color ? 1 : 0;
    frame->m_width = sized.Width();
    frame->m_height = sized.Height();
    frame->m_bitsPerPixel = color ? 32 : 8;
    // Rows are packed tightly, so the pixels of a row are followed directly by the next row.
    frame->m_bytesPerLine = sized.Width() * frame->BytesPerPixel();
    frame->m_pixels.resize(static_cast<std::size_t>(frame->m_bytesPerLine) * static_cast<std::size_t>(sized.Height()));
    std::uint8_t* out = frame->m_pixels.data();
    const std::uint8_t* in = sized.Data();
    const std::size_t pixelCount = static_cast<std::size_t>(sized.Width()) * static_cast<std::size_t>(sized.Height());
    // The input always steps four bytes a pixel; the output steps four for colour and one for
    // grey.
    for (std::size_t i = 0; i < pixelCount; ++i, in += CImage::kBytesPerPixel)
    {
        // A grey frame keeps only the alpha that the rules produce; its red, green and blue are
        // dropped.
        const CRgba pixel = ApplyShapePixelRules(choices.rules, {in[0], in[1], in[2], in[3]});
        if (color)
        {
            std::copy(pixel.begin(), pixel.end(), out);
            out += 4;
        }
        else
        {
            *out++ = pixel[3];
        }
    }
    return frame;
}
