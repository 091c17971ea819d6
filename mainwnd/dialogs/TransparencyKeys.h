#pragma once

// A layer background's transparency settings as the Image Transparency dialog edits them: up to
// three transparent colours with tolerances, or the image's own alpha, and the stencil switch.

#include <QSize>
#include <array>

#include "model/drawing/ColorKeys.h"
#include "platform/imaging/Image.h"

class CLayer;

inline constexpr int kTransparencyKeyCount = kBackgroundKeyCount;

struct CTransparencyKeys
{
    std::array<int, kTransparencyKeyCount> use{};
    std::array<CRgbBytes, kTransparencyKeyCount> color{};
    std::array<int, kTransparencyKeyCount> tolerance{};
    std::array<CKeyRanges, kTransparencyKeyCount> ranges{};
    int useImageAlpha = 0;
    int useAsStencil = 0;

    void ComputeRanges();
    bool AnyKeyUsed() const;
};

CTransparencyKeys TransparencyKeysOfLayer(const CLayer& layer);
// The flags, colours, tolerances, ranges, image alpha and stencil switches.
void CopyTransparencyKeysToLayer(const CTransparencyKeys& keys, CLayer& layer);

// Unless the image's own alpha is used, every pixel opaque except those inside a used key's
// ranges, which turn transparent.
void ApplyTransparencyKeys(const CTransparencyKeys& keys, CImage& picture);

// The preview's size for a picture: 240 high for upright or square pictures, else 320 wide,
// the other side in proportion.
QSize TransparencyPreviewSize(int imageWidth, int imageHeight);
