/*
 * Moves a layer's colour-key settings into CTransparencyKeys and back, applies the keys to a
 * picture, and sizes the preview. The ranges come from colour and tolerance through
 * ComputeKeyRanges, so after either one is edited, ComputeRanges has to run before the keys are
 * copied to a layer or applied.
 */
#include "mainwnd/dialogs/TransparencyKeys.h"

#include <algorithm>

#include "model/layers/Layer.h"

void CTransparencyKeys::ComputeRanges()
{
    for (int key = 0; key < kTransparencyKeyCount; ++key)
        ranges[key] = ComputeKeyRanges(color[key], tolerance[key]);
}

bool CTransparencyKeys::AnyKeyUsed() const
{
    return std::any_of(use.begin(), use.end(), [](int flag) { return flag != 0; });
}

CTransparencyKeys TransparencyKeysOfLayer(const CLayer& layer)
{
    CTransparencyKeys keys;
    for (int key = 0; key < kTransparencyKeyCount; ++key)
    {
        keys.use[key] = layer.m_colorKeyEnabled[key];
        for (int channel = 0; channel < 3; ++channel)
            keys.color[key][channel] = layer.m_colorKeyColor[channel][key];
        keys.tolerance[key] = layer.m_colorKeyTolerance[key];
    }
    keys.ComputeRanges();
    keys.useImageAlpha = layer.m_useImageAlpha;
    keys.useAsStencil = layer.m_useAsStencil;
    return keys;
}

void CopyTransparencyKeysToLayer(const CTransparencyKeys& keys, CLayer& layer)
{
    for (int key = 0; key < kTransparencyKeyCount; ++key)
    {
        layer.m_colorKeyEnabled[key] = keys.use[key];
        // The layer keeps tolerance in a byte, so values outside 0..255 are clamped: 300 is stored
        // as 255.
        layer.m_colorKeyTolerance[key] = static_cast<std::uint8_t>(std::clamp(keys.tolerance[key], 0, 255));
        for (int channel = 0; channel < 3; ++channel)
        {
            layer.m_colorKeyColor[channel][key] = keys.color[key][channel];
            layer.m_colorKeyMin[channel][key] = keys.ranges[key].min[channel];
            layer.m_colorKeyMax[channel][key] = keys.ranges[key].max[channel];
        }
    }
    layer.m_useImageAlpha = keys.useImageAlpha;
    layer.m_useAsStencil = keys.useAsStencil;
}

void ApplyTransparencyKeys(const CTransparencyKeys& keys, CImage& picture)
{
    if (keys.useImageAlpha)
        return;
    const std::size_t pixelCount =
        static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
    ApplyBackgroundKeys(picture.Data(), pixelCount, keys.use, keys.ranges);
}

QSize TransparencyPreviewSize(int imageWidth, int imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {320, 240};
    // For 640 x 480 the ratio is 0.75, below 1, so the preview is 320 wide and 0.75 * 320 + 0.5 =
    // 240.5 truncates to 240 high. For 100 x 400 the ratio is 4, so 240 / 4 + 0.5 truncates to 60
    // wide. The max keeps a very thin picture's short side at least 1.
    const float ratio = static_cast<float>(imageHeight) / static_cast<float>(imageWidth);
    if (ratio >= 1.0f)
        return {std::max(static_cast<int>(240.0f / ratio + 0.5f), 1), 240};
    return {320, std::max(static_cast<int>(320.0f * ratio + 0.5f), 1)};
}
