#pragma once

// Conversions between red-green-blue and hue-saturation-value for the colour pickers and the
// gradient editor, and the grey value of a shape's colour pixel. The pickers convert back and
// forth on every change, so the arithmetic is fixed to the operand types written here: single-
// precision constants, double-precision intermediates, truncation toward zero.

#include <cstdint>

// hue in degrees 0..360 (360 is taken as 0), saturation and value as fractions 0..1; the
// components come out 0..255.
void HsvToRgb(int hue, float saturation, float value, int& red, int& green, int& blue);

// The same colour as HsvToRgb, packed as an opaque 0xAARRGGBB pixel (the layout of QRgb and of
// 32-bit ARGB images).
std::uint32_t HsvToPixel(int hue, float saturation, float value);

// Components 0..255 in; hue in degrees, saturation and value 0..255 out. A grey colour keeps the
// hue it came in with, except black, which sets it to 0. Note the scales differ from HsvToRgb:
// divide saturation and value by 255 before converting back.
void RgbToHsv(int red, int green, int blue, int& hue, int& saturation, int& value);

// The luminance byte of a shape's colour pixel, weighted by its alpha.
std::uint8_t GreyValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
