/*
 * Maps points of the hue-saturation field and the value strip to colour numbers by integer scaling
 * with clamping, and paints each picture by putting every colour pair at the pixel found by the
 * inverse scaling.
 */
#include "mainwnd/dialogs/ColorFields.h"

#include <algorithm>

#include "model/drawing/ColorConversions.h"

CHueSaturation HueSaturationAt(int x, int y, int width, int height)
{
    CHueSaturation result;
    if (width <= 0 || height <= 0)
        return result;
    // Width 180: x = 90 gives 90·360/180 = 180; a zero or negative size returns hue and saturation
    // 0.
    result.hue = std::clamp(x * 360 / width, 0, 360);
    result.saturation = std::clamp(255 - y * 255 / height, 0, 255);
    return result;
}

int ValueAt(int y, int height)
{
    if (height <= 0)
        return 0;
    return std::clamp(255 - y * 255 / height, 0, 255);
}

QImage HueSatFieldImage(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(kUnmappedFieldColor);
    // Smaller fields than 360 x 255 map several pairs to one pixel; the later pair wins.
    for (int s = 255; s >= 1; --s)
        for (int hue = 0; hue < 360; ++hue)
        {
            const int x = hue * width / 360;
            // Height 100: saturation 128 lands on row 100 - 50 = 50, while any s with s·height
            // under 255 lands on row 100 and is skipped.
            const int y = height - s * height / 255;
            if (x < image.width() && y < image.height())
                image.setPixel(x, y, HsvToPixel(hue, s * kColorFieldScale, 1.0f));
        }
    return image;
}

QImage ValueStripImage(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(kUnmappedFieldColor);
    for (int v = 255; v >= 1; --v)
    {
        const int y = height - v * height / 255;
        if (y >= image.height())
            continue;
        const QRgb grey = HsvToPixel(0, 0.0f, v * kColorFieldScale);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, grey);
    }
    return image;
}
