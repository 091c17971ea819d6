/*
 * Finds things in screenshots by exact or near pixel colours, with no Qt widget access.
 * FindButtonPicture matches a toolbar picture's opaque pixels against the screen; StageCoverage
 * finds the stage by its background colour and counts what covers it; SelectionBars picks out
 * solid coloured bars; the remaining functions each count or summarise pixels in one rectangle.
 * Alpha is masked off or ignored in every comparison.
 */
#include "ScreenPictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace
{
// Icons pass through the style's pixmap cache; allow for a rounding step on the way.
constexpr int kColourTolerance = 4;

// Each of red, green and blue may differ by up to kColourTolerance; alpha is not compared.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance && std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

std::optional<QPoint> FindPictureOfSize(const QImage& screen, const QRect& within, ButtonPicture picture, int size,
                                        bool greyed)
{
    // The greyed variant is derived from the same colour picture, so both variants share one
    // coverage mask.
    const QImage colour = greyed ? GreyImage(ButtonColourImage(picture, size)) : ButtonColourImage(picture, size);
    const QImage coverage = ButtonCoverage(picture, size);
    std::vector<std::pair<QPoint, QRgb>> opaque;
    // Only pixels of full coverage are compared, since partly covered ones blend with whatever
    // button face lies behind them.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qRed(coverage.pixel(x, y)) == 255)
                opaque.emplace_back(QPoint(x, y), colour.pixel(x, y));
    // A picture with no fully opaque pixel would match everywhere, so it matches nowhere.
    if (opaque.empty())
        return std::nullopt;
    const QRect area = within.intersected(screen.rect());
    // Only positions where the whole picture fits inside `area` are tried, scanning rows top to
    // bottom, left to right.
    for (int top = area.top(); top + size <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + size <= area.right() + 1; ++left) {
            bool match = true;
            for (const auto& [at, rgb] : opaque)
                if (!Near(screen.pixel(left + at.x(), top + at.y()), rgb)) {
                    match = false;
                    break;
                }
            if (match)
                return QPoint(left + size / 2, top + size / 2);
        }
    // Nothing matched at this size; FindButtonPicture then tries the next size.
    return std::nullopt;
}

// Black and white count as grey here too, since all three channels are equal.
bool IsNeutralGrey(QRgb rgb)
{
    return qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb);
}

constexpr int kMinBarHeight = 10;
constexpr int kMaxBarHeight = 40;
// Text is darker than this share of the background's brightness.
constexpr int kDarkPercent = 50;

// Ranges from 0 for black to 765 for white.
int Brightness(QRgb rgb)
{
    return qRed(rgb) + qGreen(rgb) + qBlue(rgb);
}
}

std::optional<QPoint> FindButtonPicture(const QImage& screen, ButtonPicture picture, const QRect& within, bool greyed)
{
    // The small size is tried before the large one, so a small match is returned first.
    for (const int size : {kSmallImageSize, kLargeImageSize})
        if (const std::optional<QPoint> found = FindPictureOfSize(screen, within, picture, size, greyed))
            return found;
    return std::nullopt;
}

CStageCoverage StageCoverage(const QImage& screen, QRgb background)
{
    CStageCoverage result;
    // The box starts inverted, so `right` staying -1 shows that no pixel had the background
    // colour.
    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) & RGB_MASK) == (background & RGB_MASK)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no background pixel, the stage is an empty rectangle and `covered` is 0.
    if (right < 0)
        return result;
    result.stage = QRect(QPoint(left, top), QPoint(right, bottom));
    // Grey pixels are skipped, so a black or grey particle would not be counted.
    for (int y = result.stage.top(); y <= result.stage.bottom(); ++y)
        for (int x = result.stage.left(); x <= result.stage.right(); ++x) {
            const QRgb rgb = screen.pixel(x, y) & RGB_MASK;
            if (rgb != (background & RGB_MASK) && !IsNeutralGrey(rgb))
                ++result.covered;
        }
    return result;
}

int ChangedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += (before.pixel(x, y) & RGB_MASK) != (after.pixel(x, y) & RGB_MASK) ? 1 : 0;
    return changed;
}

std::vector<QRect> SelectionBars(const QImage& screen, int minWidth)
{
    const auto colourAt = [&](int x, int y) { return screen.pixel(x, y) & RGB_MASK; };
    std::vector<QRect> bars;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width();) {
            const QRgb colour = colourAt(x, y);
            int end = x + 1;
            while (end < screen.width() && colourAt(end, y) == colour)
                ++end;
            const int left = x;
            x = end;
            // A run is a bar's top only when the pixel above its left end differs; otherwise it
            // lies inside a bar found on an earlier row.
            const bool top = y == 0 || colourAt(left, y - 1) != colour;
            if (end - left < minWidth || IsNeutralGrey(colour) || !top)
                continue;
            // The text of the selected row lies inside the bar, away from its ends: the ends
            // run down the bar's height, and its last row is whole again.
            int bottom = y;
            // Only the run's two end columns are followed down, so text inside the bar does not
            // cut it short.
            while (bottom + 1 < screen.height() && colourAt(left, bottom + 1) == colour &&
                   colourAt(end - 1, bottom + 1) == colour)
                ++bottom;
            bool wholeLastRow = true;
            for (int column = left; column < end && wholeLastRow; ++column)
                wholeLastRow = colourAt(column, bottom) == colour;
            const QRect bar(QPoint(left, y), QPoint(end - 1, bottom));
            // For example, a run of 120 pixels at row 50 whose ends keep the colour down to row
            // 69, with row 69 whole, gives a bar 20 high, which is kept.
            if (wholeLastRow && bar.height() >= kMinBarHeight && bar.height() <= kMaxBarHeight)
                bars.push_back(bar);
        }
    return bars;
}

int SplashSkyPixels(const QImage& screen, const QRect& area)
{
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    int sky = 0;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            sky += within(qRed(pixel), 10, 40) && within(qGreen(pixel), 14, 20) && within(qBlue(pixel), 40, 70) ? 1 : 0;
        }
    return sky;
}

QRgb MostCommonColour(const QImage& screen, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(screen.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[screen.pixel(x, y) & RGB_MASK];
    // Ties go to the lowest colour value, since the map is ordered by colour and max_element keeps
    // the first largest.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // An area outside the screen leaves no counts and gives 0.
    return most == counts.end() ? 0 : most->first;
}

CDrawnArea MeasureDrawnArea(const QImage& screen, const QRect& area, QRgb windowBackground)
{
    CDrawnArea drawn;
    const QRect inside = area.intersected(screen.rect());
    if (inside.isEmpty())
        return drawn;
    std::set<QRgb> colours;
    int background = 0;
    // For a background of (240, 240, 240), brightness 720 gives a threshold of 360, so a pixel of
    // (100, 100, 100), brightness 300, counts as dark.
    const int darkBelow = Brightness(windowBackground) * kDarkPercent / 100;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb rgb = screen.pixel(x, y) & RGB_MASK;
            colours.insert(rgb);
            background += rgb == (windowBackground & RGB_MASK) ? 1 : 0;
            drawn.darkPixels += Brightness(rgb) < darkBelow ? 1 : 0;
        }
    // The share runs from 0 to 1 over the clipped area, whose size is never zero here because of
    // the earlier return.
    drawn.background = static_cast<double>(background) / (static_cast<double>(inside.width()) * inside.height());
    drawn.distinctColours = static_cast<int>(colours.size());
    return drawn;
}
