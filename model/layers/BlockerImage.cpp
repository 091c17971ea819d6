// The blocker's image: its bounding box, the background pixels under it, the coverage alpha
// and the copy scaled for drawing at small zooms.
#include "model/layers/Blocker.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "model/layers/BlockerPixels.h"
#include "model/geometry/EditGeometry.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/ui/Ui.h"

namespace
{

// With no points these starts remain, giving a width of -19999 and no image.
constexpr int kBoundsStartMin = 10000;
constexpr int kBoundsStartMax = -10000;

} // namespace

float CBlocker::LayerAngle() const
{
    return m_layer ? m_layer->m_angle : 0.0f;
}

void CBlocker::PlacedPosition(float* px, float* py) const
{
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    // The layer offset is added before turning, so the turn is about the layer's origin.
    RotatePoint(offsetX + m_x, offsetY + m_y, LayerAngle(), px, py);
}

void CBlocker::UpdateBounds()
{
    std::int64_t minX = kBoundsStartMin;
    std::int64_t minY = kBoundsStartMin;
    std::int64_t maxX = kBoundsStartMax;
    std::int64_t maxY = kBoundsStartMax;
    const float angle = LayerAngle() + m_angle;
    for (const auto& point : m_points)
    {
        float rx = 0.0f;
        float ry = 0.0f;
        RotatePoint(point->m_x, point->m_y, angle, &rx, &ry);
        // The coordinates are truncated toward zero. m_maxX is one past the last column, so one
        // column is added to the width.
        const std::int64_t px = TruncateToInt(rx + m_x);
        const std::int64_t py = TruncateToInt(ry + m_y);
        minX = std::min(minX, px);
        minY = std::min(minY, py);
        maxX = std::max(maxX, px);
        maxY = std::max(maxY, py);
    }
    m_minX = SaturateToInt(minX);
    m_minY = SaturateToInt(minY);
    m_maxX = SaturateToInt(maxX + 1);
    m_maxY = SaturateToInt(maxY);
    // For example, x from 3 to 7 and y from 2 to 6 give a width of 5 and a height of 4, so the
    // image has 5 rows.
    m_imageWidth = SaturateToInt(maxX + 1 - minX);
    m_imageHeight = SaturateToInt(maxY - minY);
}

void CBlocker::RebuildImage()
{
    UpdateBounds();
    // The old pixels no longer match the new box: a rebuild that stops leaves no image.
    m_imagePixels.clear();
    m_imagePixels.shrink_to_fit();
    m_scaledPixels.clear();
    m_scaledPixels.shrink_to_fit();
    m_scaledWidth = 0;
    m_scaledHeight = 0;
    m_scaledZoom = 0.0f;
    if (!m_layer || !m_bgLayer || m_imageWidth <= 0 || m_imageHeight <= 0)
        return;
    // The image holds m_imageHeight + 1 rows, so the height must stay below the limit for both
    // sides to be at most 16384.
    if (m_imageWidth > kMaxBlockerImageSide || m_imageHeight >= kMaxBlockerImageSide)
    {
        ReportImageError();
        return;
    }

    const std::size_t pixelCount = static_cast<std::size_t>(m_imageWidth) * static_cast<std::size_t>(m_imageHeight + 1);
    try
    {
        m_imagePixels.resize(pixelCount * 4);
    }
    catch (const std::bad_alloc&)
    {
        m_imagePixels.clear();
        ReportImageError();
        return;
    }
    // After a successful allocation, a later failure is reported again.
    m_imageErrorShown = false;

    // A project file may hold a colour component outside a byte.
    const auto byte = [](int component) { return static_cast<std::uint8_t>(std::clamp(component, 0, 255)); };
    // The background colour, with alpha 0, remains wherever the box lies off the background block.
    const CRgbColor& color = m_app->m_bgColor;
    const std::uint8_t fill[4] = {byte(color.red), byte(color.green), byte(color.blue), 0};
    for (std::size_t i = 0; i < pixelCount; ++i)
        std::memcpy(m_imagePixels.data() + i * 4, fill, 4);

    if (m_bgLayer->m_imageLoaded && m_bgLayer->m_showBackground)
        CopyBackground();

    // The copied background brings its own alpha, so alpha is cleared afterwards. FillCoverage
    // then sets alpha inside the polygon only.
    for (std::size_t i = 0; i < pixelCount; ++i)
        m_imagePixels[i * 4 + 3] = 0;

    // The points are placed relative to the blocker's truncated position, as in UpdateBounds.
    FillCoverage(TruncateToInt(m_x), TruncateToInt(m_y));
}

void CBlocker::CopyBackground()
{
    const int bw = m_bgLayer->m_imageWidth;
    const int bh = m_bgLayer->m_imageHeight;
    if (bw <= 0 || bh <= 0 ||
        m_bgLayer->m_imagePixels.size() < static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh) * 4)
        return;
    float px = 0.0f;
    float py = 0.0f;
    PlacedPosition(&px, &py);

    // The box's bottom-left pixel in the background block (rows counted from the bottom); the
    // background is centred on the layer's origin.
    const std::int64_t sourceColumn = RoundedPixels(px - m_x) + m_minX + bw / 2;
    // Image row 0 is the box's m_maxY edge, because the image is stored bottom first.
    const std::int64_t sourceRow = std::int64_t{bh / 2} - RoundedPixels(py - m_y) - m_maxY - 1;

    // Only the part of the box that lies on the block is copied; the rest keeps the colour.
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -sourceColumn);
    const std::int64_t endColumn = std::min<std::int64_t>(m_imageWidth, bw - sourceColumn);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -sourceRow);
    const std::int64_t endRow = std::min<std::int64_t>(m_imageHeight + 1, bh - sourceRow);
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;

    const std::size_t rowBytes = static_cast<std::size_t>(endColumn - firstColumn) * 4;
    for (std::int64_t row = firstRow; row < endRow; ++row)
    {
        const std::uint8_t* from = m_bgLayer->m_imagePixels.data() +
                                   static_cast<std::size_t>(((sourceRow + row) * bw + sourceColumn + firstColumn) * 4);
        std::uint8_t* to = m_imagePixels.data() + static_cast<std::size_t>((row * m_imageWidth + firstColumn) * 4);
        std::memcpy(to, from, rowBytes);
    }
}

void CBlocker::ReportImageError()
{
    // Only the first failure since the last successful image shows the message.
    if (m_imageErrorShown)
        return;
    m_imageErrorShown = true;
    CurrentUi().ShowMessage("error creating blocker DIB");
}

void CBlocker::BuildScaledImage(float zoom)
{
    m_scaledPixels.clear();
    m_scaledPixels.shrink_to_fit();
    m_scaledWidth = 0;
    m_scaledHeight = 0;
    m_scaledZoom = 0.0f;
    if (!HasImage())
        return;
    // For example, a width of 200 at zoom 0.25 gives 50, and a height of 3 gives 0, so no copy is
    // made.
    const int width = TruncateToInt(static_cast<float>(m_imageWidth) * zoom);
    const int height = TruncateToInt(static_cast<float>(m_imageHeight) * zoom);
    if (width < 1 || height < 1)
        return;
    try
    {
        // The bottom m_imageHeight rows: the top row is never drawn.
        const CImage image = ImageFromBottomUpRows(m_imageWidth, m_imageHeight, m_imagePixels.data());
        // Nearest sampling keeps the coverage alpha's values. A failure of the image operations
        // leaves the copy empty.
        m_scaledPixels = BottomUpRows(ResizedImage(image, width, height, EResampling::Nearest));
    }
    catch (const CImageError&)
    {
        return;
    }
    // The size and zoom are set only on success. After a failure m_scaledZoom stays 0, so
    // DrawImage tries again at its next call.
    m_scaledWidth = width;
    m_scaledHeight = height;
    m_scaledZoom = zoom;
}
