/*
 * Converts colours between hue-saturation-value and red-green-blue, and packs the result as an
 * opaque ARGB pixel. HsvToRgb picks one of six hue sectors and blends the value with two derived
 * levels. RgbToHsv takes the hue from whichever channel is largest and the saturation from the
 * spread. Both end in ToByteScale, which truncates a 0..1 fraction to 0..255. GreyValue weights
 * the three channels into one luminance byte and scales it by alpha.
 */
#include "model/drawing/ColorConversions.h"

#include <algorithm>

namespace {

// The floats nearest 1/60 and just above 1/255.
constexpr float kOneSixtieth = 0.016666668f;
constexpr float kOne255th = 0.003921569f;

int ToByteScale(double component)
{
    // The cast truncates toward zero: 0.999 gives 254 and only 1.0 reaches 255.
    return static_cast<int>(component * 255.0);
}

}  // namespace

void HsvToRgb(int hue, float saturation, float value, int& red, int& green, int& blue)
{
    float r = value;
    float g = value;
    float b = value;
    // With no saturation all three components equal the value, whatever the hue.
    if (saturation != 0.0f)
    {
        if (hue == 360)
            hue = 0;
        const double h = hue * static_cast<double>(kOneSixtieth);
        // Example: hue 90 gives h about 1.5, sector 1 and f about 0.5. At saturation 1 and value
        // 1, q is about 0.5, so the colour comes out (127, 255, 0).
        const int i = static_cast<int>(h);
        const double f = h - i;
        const float p = static_cast<float>((1.0 - saturation) * value);
        const float q = static_cast<float>((1.0 - saturation * f) * value);
        const float t = static_cast<float>((1.0 - saturation * (1.0 - f)) * value);
        switch (i)
        {
        case 0: r = value; g = t; b = p; break;
        case 1: r = q; g = value; b = p; break;
        case 2: r = p; g = value; b = t; break;
        case 3: r = p; g = q; b = value; break;
        case 4: r = t; g = p; b = value; break;
        // Covers sector 5 (hues 300..359) and any index outside 0..5.
        default: r = value; g = p; b = q; break;
        }
    }
    red = ToByteScale(r);
    green = ToByteScale(g);
    blue = ToByteScale(b);
}

std::uint32_t HsvToPixel(int hue, float saturation, float value)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    HsvToRgb(hue, saturation, value, red, green, blue);
    return 0xFF000000u | (static_cast<std::uint32_t>(red & 0xFF) << 16)
           | (static_cast<std::uint32_t>(green & 0xFF) << 8) | static_cast<std::uint32_t>(blue & 0xFF);
}

void RgbToHsv(int red, int green, int blue, int& hue, int& saturation, int& value)
{
    const float r = red * kOne255th;
    const float g = green * kOne255th;
    const float b = blue * kOne255th;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    // Black leaves no hue or saturation to compute, so all three outputs are zeroed.
    if (max == 0.0f)
    {
        hue = 0;
        saturation = 0;
        value = 0;
        return;
    }
    const float delta = max - min;
    const double s = static_cast<double>(delta) / max;
    // A grey colour skips this block and keeps the hue passed in.
    if (s != 0.0)
    {
        double h = 0.0;
        // Example: (0, 255, 0) has green largest, giving h = 2 and a hue of 120.
        if (r == max)
            h = (static_cast<double>(g) - b) / delta;
        else if (g == max)
            h = (static_cast<double>(b) - r) / delta + 2.0;
        else
            h = (static_cast<double>(r) - g) / delta + 4.0;
        h = h * 60.0;
        // Example: (255, 0, 255) matches red first: h = -1, so -60 becomes 300.
        if (h < 0.0)
            h = h + 360.0;
        hue = std::clamp(static_cast<int>(h), 0, 360);
    }
    saturation = ToByteScale(s);
    value = ToByteScale(max);
}

std::uint8_t GreyValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    const double weighted = static_cast<double>(0.3f) * red + static_cast<double>(0.59f) * green
                            + static_cast<double>(0.11f) * blue;
    // Example: grey 200 at alpha 128 gives about 100.39, truncated to 100; alpha 0 always gives 0.
    return static_cast<std::uint8_t>(weighted * (alpha * static_cast<double>(kOne255th)));
}
