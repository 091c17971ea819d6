/*
 * Draws the default library's shapes from formulas, so no picture files are needed. Each Make
 * function passes a per-pixel function to DrawFrame, either through OneFrameShape for one-frame
 * shapes or directly for the four smoke frames. DrawFrame samples the function at every pixel
 * centre and stores bytes row by row: one alpha byte per pixel, or red, green, blue and alpha for
 * colour frames. The smoke frames use ValueNoise, which is built on a hash of integer lattice
 * points, so the same inputs give the same pixels on every run.
 */
#include "res/defaultlibrary/DefaultLibraryShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "model/drawing/MultiTexture.h"

namespace {

constexpr float kPi = 3.14159265f;

// The default is white and fully transparent, so an empty CRgba{} draws a clear pixel.
struct CRgba
{
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 0.0f;
};

// Draws a frame from a function of the pixel centre, in coordinates from -1 to 1 across the
// frame, y downwards: row 0 is the top of the particle as the stage shows it upright.
using CPixelFunction = std::function<CRgba(float x, float y)>;

std::uint8_t ToByte(float value)
{
    // Clamps and then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which
    // truncates to 255.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

std::unique_ptr<CTexture> DrawFrame(const std::string& name, int width, int height, bool color,
                                    const CPixelFunction& pixel)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_name = name;
    frame->m_hasColor = color ? 1 : 0;
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = color ? 32 : 8;
    // Rows have no padding. The pushes below write four bytes per pixel for colour frames and one
    // otherwise, and that count must match BytesPerPixel for each line to fill m_bytesPerLine.
    frame->m_bytesPerLine = width * frame->BytesPerPixel();
    frame->m_pixels.reserve(static_cast<std::size_t>(height) * static_cast<std::size_t>(frame->m_bytesPerLine));
    for (int row = 0; row < height; ++row)
    {
        // For height 32, row 0 maps to -0.96875 and row 31 to 0.96875, so pixel centres never
        // reach -1 or 1.
        const float y = (static_cast<float>(row) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
        for (int column = 0; column < width; ++column)
        {
            const float x = (static_cast<float>(column) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const CRgba value = pixel(x, y);
            if (color)
            {
                frame->m_pixels.push_back(ToByte(value.red));
                frame->m_pixels.push_back(ToByte(value.green));
                frame->m_pixels.push_back(ToByte(value.blue));
            }
            frame->m_pixels.push_back(ToByte(value.alpha));
        }
    }
    return frame;
}

std::unique_ptr<CMultiTexture> OneFrameShape(const std::string& name, int width, int height, bool color,
                                             const CPixelFunction& pixel)
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    shape->m_frames.push_back(DrawFrame(name, width, height, color, pixel));
    return shape;
}

// A repeatable pseudo-random value from 0 to 1 for a lattice point.
float LatticeValue(int x, int y, int seed)
{
    // The arithmetic is unsigned, so it wraps modulo 2^32 and negative coordinates are well
    // defined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 16 bits and divides by 65535, so the result covers 0 to 1 inclusive.
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Smoothly interpolated lattice noise from 0 to 1.
float ValueNoise(float x, float y, int seed)
{
    // floor comes before the cast, so negative inputs fall into the lower cell. For example, -0.3
    // gives x0 = -1 and fx = 0.7.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // The smoothstep 3f² - 2f³ has zero slope at 0 and 1, so neighbouring cells join without
    // creases. For example, f = 0.5 gives 0.5.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = LatticeValue(x0, y0, seed) + sx * (LatticeValue(x0 + 1, y0, seed) - LatticeValue(x0, y0, seed));
    const float bottom =
        LatticeValue(x0, y0 + 1, seed) + sx * (LatticeValue(x0 + 1, y0 + 1, seed) - LatticeValue(x0, y0 + 1, seed));
    return top + sy * (bottom - top);
}

}  // namespace

std::unique_ptr<CMultiTexture> MakeSoftGlowShape()
{
    return OneFrameShape("Soft Glow", 32, 32, false, [](float x, float y) {
        // Squaring the falloff makes the glow fade faster from the centre: radius 0.5 gives alpha
        // 0.25.
        const float falloff = Clamp01(1.0f - std::hypot(x, y));
        return CRgba{1.0f, 1.0f, 1.0f, falloff * falloff};
    });
}

std::unique_ptr<CMultiTexture> MakeFlameShape()
{
    return OneFrameShape("Flame", 24, 32, false, [](float x, float y) {
        // From 0 at the round bottom to 1 at the pointed top.
        const float up = (1.0f - y) * 0.5f;
        // The half-width is 0 at both ends and widest where up^0.6 = 0.5, which is up ≈ 0.31. At
        // up = 0.5 it is about 0.85.
        const float halfWidth = 0.95f * std::pow(std::sin(kPi * std::pow(up, 0.6f)), 0.8f);
        // This guard avoids dividing by a near-zero half-width at the tip and the base.
        if (halfWidth < 0.001f)
            return CRgba{};
        const float across = Clamp01(1.0f - std::fabs(x) / halfWidth);
        // The alpha is also scaled from 1 at the bottom to 0.5 at the top.
        return CRgba{1.0f, 1.0f, 1.0f, std::pow(across, 1.5f) * (1.0f - 0.5f * up)};
    });
}

std::unique_ptr<CMultiTexture> MakeStarShape()
{
    return OneFrameShape("Star", 32, 32, false, [](float x, float y) {
        const float radius = std::hypot(x, y);
        // The outline's distance from the centre in each direction: tips at 1 (one straight up),
        // valleys at 0.4.
        const float tip = std::pow(std::fabs(std::cos(2.5f * (std::atan2(y, x) + kPi / 2.0f))), 4.0f);
        const float outline = 0.4f + 0.6f * tip;
        // The body is fully opaque up to 0.25 inside the outline and fades to 0 at the outline.
        // The core covers radii under 0.4.
        const float body = Clamp01((outline - radius) / 0.25f);
        const float core = Clamp01(1.0f - radius * 2.5f);
        return CRgba{1.0f, 1.0f, 1.0f, std::max(body, core)};
    });
}

std::unique_ptr<CMultiTexture> MakeStreakShape()
{
    return OneFrameShape("Streak", 32, 8, false, [](float x, float y) {
        const float along = Clamp01(1.0f - x * x);
        // At the top and bottom pixel rows (y = ±0.875), the across factor is exp(-4.59), about
        // 0.01.
        const float across = std::exp(-(y * y) * 6.0f);
        return CRgba{1.0f, 1.0f, 1.0f, along * across};
    });
}

std::unique_ptr<CMultiTexture> MakeSnowflakeShape()
{
    return OneFrameShape("Snowflake", 16, 16, false, [](float x, float y) {
        const float radius = std::hypot(x, y);
        const float armAngle = kPi / 3.0f;
        const float angle = std::atan2(y, x);
        // This is the signed angle to the nearest multiple of π/3, so there are six arms.
        const float fromArm = angle - std::round(angle / armAngle) * armAngle;
        const float distanceToArm = radius * std::fabs(std::sin(fromArm));
        // Arms are at most 0.125 wide on each side and fade over the outer third of the radius,
        // from about 0.67 out to 1.
        const float arm = Clamp01(1.0f - distanceToArm * 8.0f) * Clamp01((1.0f - radius) * 3.0f);
        // The solid core covers radii under 0.25.
        const float core = Clamp01(1.0f - radius * 4.0f);
        return CRgba{1.0f, 1.0f, 1.0f, std::max(arm, core)};
    });
}

std::unique_ptr<CMultiTexture> MakeSmokePuffShape()
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = "Smoke Puff";
    constexpr int kFrames = 4;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // The drift is 0, 0.5, 1 and 1.5 for the four frames. It shifts the first noise layer
        // along x and the second along y, so each frame churns differently while the seeds 7 and
        // 11 stay fixed.
        const float drift = static_cast<float>(frame) * 0.5f;
        shape->m_frames.push_back(
            DrawFrame("Smoke Puff " + std::to_string(frame + 1), 32, 32, true, [drift](float x, float y) {
                const float billow = 0.6f * ValueNoise(x * 3.0f + drift, y * 3.0f, 7) +
                                     0.4f * ValueNoise(x * 6.0f, y * 6.0f - drift, 11);
                const float edge = Clamp01(1.0f - std::hypot(x, y));
                // Grey ranges from 0.55 to 0.90. Opacity is the squared edge falloff times 0.45 to
                // 1.0, depending on the noise.
                const float grey = 0.55f + 0.35f * billow;
                return CRgba{grey, grey, grey, edge * edge * (0.45f + 0.55f * billow)};
            }));
    }
    return shape;
}
