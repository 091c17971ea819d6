// The layer's background in memory: which picture shows at a frame, its transparent colours and
// its scaled copy.
#include <algorithm>

#include "model/drawing/ColorKeys.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/movie/MovieReader.h"

// Example with start 10 and 5 images: frame 3 gives 0, frame 12 gives 2, and frame 20 is held at
// 4. With no images, a frame at or after the start gives -1.
int CLayer::UpdateImageIndex()
{
    const int frame = m_app->m_currentFrame;
    int index = std::max(frame - m_imageStartFrame, 0);
    if (frame >= m_imageStartFrame + m_imageCount)
        index = m_imageCount - 1;
    const int changed = index != m_imageIndex ? 1 : 0;
    m_imageIndex = index;
    return changed;
}

// Example with start 10 and 5 images and no hold: frame 14 is visible (5 > 4), frame 15 is not. A
// movie counts its reader's frames instead.
int CLayer::IsBackgroundVisible() const
{
    const int frame = m_app->m_currentFrame;
    if (m_imageStartFrame > frame)
        return 0;
    if (m_holdLastImage)
        return 1;
    const int shown = m_aviReader ? m_aviReader->FrameCount() : m_imageCount;
    return shown > frame - m_imageStartFrame ? 1 : 0;
}

// Each key's colour and tolerance give per-channel bounds, which are kept by channel and then by
// key.
void CLayer::ComputeColorKeyRanges()
{
    for (int key = 0; key < kColorKeyCount; ++key)
    {
        const CRgbBytes color{m_colorKeyColor[0][key], m_colorKeyColor[1][key], m_colorKeyColor[2][key]};
        const CKeyRanges ranges = ComputeKeyRanges(color, m_colorKeyTolerance[key]);
        for (std::size_t channel = 0; channel < m_colorKeyColor.size(); ++channel)
        {
            m_colorKeyMin[channel][key] = ranges.min[channel];
            m_colorKeyMax[channel][key] = ranges.max[channel];
        }
    }
}

void CLayer::ApplyColorKeys()
{
    // When the picture's own alpha is used, the colour keys leave the pixels alone.
    if (m_useImageAlpha)
        return;
    // The count is limited by the buffer's size, and negative sizes count as 0, so the keying
    // never reads past m_imagePixels.
    const std::size_t pixelCount =
        std::min(static_cast<std::size_t>(std::max(m_imageWidth, 0)) * static_cast<std::size_t>(std::max(m_imageHeight, 0)),
                 m_imagePixels.size() / 4);
    // With the keys switched off every pixel turns opaque.
    std::array<int, kColorKeyCount> use{};
    if (m_colorKeysOn)
        use = m_colorKeyEnabled;
    std::array<CKeyRanges, kColorKeyCount> ranges;
    for (int key = 0; key < kColorKeyCount; ++key)
    {
        for (std::size_t channel = 0; channel < m_colorKeyMin.size(); ++channel)
        {
            ranges[key].min[channel] = m_colorKeyMin[channel][key];
            ranges[key].max[channel] = m_colorKeyMax[channel][key];
        }
    }
    ApplyBackgroundKeys(m_imagePixels.data(), pixelCount, use, ranges);
}

void CLayer::ScaleBackgroundImage(float scale)
{
    m_scaledPixels.clear();
    m_scaledWidth = 0;
    m_scaledHeight = 0;
    // The scaled copy stays empty unless the buffer holds exactly width x height RGBA pixels.
    if (m_imageWidth <= 0 || m_imageHeight <= 0 ||
        m_imagePixels.size() != static_cast<std::size_t>(m_imageWidth) * static_cast<std::size_t>(m_imageHeight) * 4)
        return;
    const float scaledWidth = static_cast<float>(m_imageWidth) * scale;
    const float scaledHeight = static_cast<float>(m_imageHeight) * scale;
    // The condition is written as a negation so that a NaN scale also fails. Example: 640 x 0.001
    // = 0.64 is below 1 and is refused.
    if (!(scaledWidth >= 1.0f && scaledHeight >= 1.0f && scaledWidth <= static_cast<float>(kMaxImageSide) &&
          scaledHeight <= static_cast<float>(kMaxImageSide)))
        return;
    // Sizes are truncated, so 640 x 0.75 gives 480 and 101 x 0.5 gives 50.
    const auto width = static_cast<int>(scaledWidth);
    const auto height = static_cast<int>(scaledHeight);
    // The product is taken in 64 bits so that two large sides cannot overflow int before the limit
    // check.
    if (static_cast<std::int64_t>(width) * height > kMaxImagePixels)
        return;
    // Rows bottom first resize the same as rows top first.
    const CImage image(m_imageWidth, m_imageHeight, m_imagePixels);
    CImage scaled = ResizedImage(image, width, height, EResampling::Nearest);
    m_scaledPixels = scaled.Bytes();
    m_scaledWidth = width;
    m_scaledHeight = height;
}

void CLayer::FreeBackgroundImage()
{
    m_imagePixels.clear();
    // shrink_to_fit gives back the memory that clear keeps.
    m_imagePixels.shrink_to_fit();
    m_imageLoaded = 0;
}
