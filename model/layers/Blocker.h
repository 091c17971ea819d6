#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geometry/HitCodes.h"
#include "model/layers/KeyedPolyline.h"

class CLayer;

// A polygon on a layer inside which a layer's background is drawn again over the particles, so
// that particles seem to pass behind that part of the background. It keeps its own image: the
// background pixels under the polygon's bounding box with the polygon's anti-aliased coverage
// in the alpha channel.
class CBlocker : public CKeyedPolyline
{
    DECLARE_ARCHIVED_CLASS(CBlocker)

public:
    // Neither side of an image may exceed this; larger boxes get no image.
    static constexpr int kMaxBlockerImageSide = 16384;

    CBlocker();
    CBlocker(float x, float y);
    // Copies settings, position, current track values, points, keys and tracks. The copy has no
    // image (m_needsRebuild is set) and belongs to no layer until its owner sets m_layer and
    // chooses its background.
    CBlocker(const CBlocker& other);
    CBlocker& operator=(const CBlocker&) = delete;
    ~CBlocker() override = default;

    void Serialize(CArchive& ar) override;

    // Position, Active, Angle and the points at `frame`; 1 when the image must be rebuilt (the
    // blocker or its layer moved, turned or changed shape).
    int EvaluateAtFrame(int frame);

    // Also rebuilds the image.
    int SetPositionKey(int frame, float x, float y) override;

    // Sets m_bgLayer from the project's layers and the index of the layer that holds this
    // blocker: its own layer, or with m_useLayersBelow the first layer from its own down to 0
    // that has background files (its own when none has). An index outside `layers` leaves the
    // background on m_layer.
    void ChooseBackgroundLayer(const std::vector<std::unique_ptr<CLayer>>& layers, int ownLayerIndex);

    // --- The image (model/BlockerImage.cpp) ---
    // The bounding box of the rotated polygon and the image size.
    void UpdateBounds();
    // Rebuilds the image from the background of m_bgLayer and the polygon and drops the scaled
    // copy. Without a layer, a background layer or a positive size the blocker is left without
    // an image; a side beyond kMaxBlockerImageSide too, and that is reported once until an
    // image is made again. The caller makes sure the stage exists.
    void RebuildImage();
    // Writes the polygon's anti-aliased coverage into the alpha bytes of the image, with the
    // position (ox, oy) as the origin of the points. 1, or 0 when memory ran out.
    int FillCoverage(int ox, int oy);
    // Replaces the scaled copy with the image (without its top row) resized by `zoom`; no copy
    // when the image is missing or the size comes to nothing.
    void BuildScaledImage(float zoom);
    bool HasImage() const { return !m_imagePixels.empty(); }

    // --- Drawing in the current OpenGL context (model/BlockerDrawing.cpp) ---
    // The image over what is drawn, at the stage centre (cx, cy) in view units; clipBottom and
    // clipLeft are the view's last visible row and first visible column. `blackOnly` draws the
    // coverage in black (the alpha pass of output). In software mode at a zoom below 1 the
    // image is drawn from a copy scaled to the zoom, built when missing; without a usable copy
    // the full image is drawn with pixel zoom.
    void DrawImage(int cx, int cy, float zoom, int clipBottom, int clipLeft, bool blackOnly, bool softwareGL);

    // Stored and loaded; nothing else reads them.
    std::array<std::int32_t, 3> m_reservedColor{255, 0, 255};
    std::int32_t m_reserved = 0;
    int m_needsRebuild = 0;
    int m_useLayersBelow = 0;

    // Bounding box in layer pixels (m_maxX one past the last column) and the image size: the
    // image has m_imageHeight + 1 rows of m_imageWidth pixels.
    int m_minX = 0;
    int m_minY = 0;
    int m_maxX = 0;
    int m_maxY = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;

    CLayer* m_bgLayer = nullptr;

    // RGBA, bottom row first; empty when the blocker has no image.
    std::vector<std::uint8_t> m_imagePixels;
    // The image without its top row resized by m_scaledZoom; empty when there is none.
    std::vector<std::uint8_t> m_scaledPixels;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    float m_scaledZoom = 0.0f;

private:
    // Closes the polygon.
    void DrawOutlineSegments(const std::vector<float>& cornersX, const std::vector<float>& cornersY) const override;
    float LayerAngle() const;
    // The position with the layer's offset, turned by the layer's angle: where the blocker's
    // origin lies relative to the background's centre.
    void PlacedPosition(float* px, float* py) const;
    // Copies the background pixels under the bounding box into the image.
    void CopyBackground();
    void ReportImageError();
    // The message about an image that cannot be made is shown once until an image is made again.
    bool m_imageErrorShown = false;
};
