#pragma once

// The pictures of the Choose Color dialog's hue-saturation field and value strip, and the
// mapping of points in them to colour numbers. The field shows hue to the right and saturation
// upward at full value; the strip shows value upward, white at the top. Points no colour maps
// to keep the fill colour (200, 0, 0).

#include <QImage>

inline constexpr QRgb kUnmappedFieldColor = 0xFFC80000u;
// The float nearest 1/255, by which saturation and value are scaled to fractions.
inline constexpr float kColorFieldScale = 0.003921569f;

struct CHueSaturation
{
    int hue = 0;
    int saturation = 0;
};

// The hue (0..360) and saturation (0..255) at (x, y) of a field of the size; points past the
// edges give the nearest end of each range.
CHueSaturation HueSaturationAt(int x, int y, int width, int height);
// The value (0..255) at row y of a strip of the height.
int ValueAt(int y, int height);

// The field at full value, hue 0 to 359 and saturation 255 down to 1.
QImage HueSatFieldImage(int width, int height);
// The strip's grey lines, value 255 down to 1.
QImage ValueStripImage(int width, int height);
