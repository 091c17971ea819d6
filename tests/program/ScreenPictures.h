#pragma once

// What a screenshot of the program's window shows: where a toolbar button's picture is, how
// much of the stage is covered by something other than its background, where item views show
// their selection, and whether a window's area is drawn.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

#include "mainwnd/frame/ToolbarImages.h"

// The centre of the toolbar picture in `screen`, whole inside `within`, at either button size:
// every fully opaque pixel of the picture must be there in its own colour, or in its grey when
// `greyed` (a button of a command that is grey). The first found from the top left: a picture
// whose opaque pixels lie inside another's matches there too.
std::optional<QPoint> FindButtonPicture(const QImage& screen, ButtonPicture picture,
                                        const QRect& within = QRect(0, 0, 1 << 16, 1 << 16), bool greyed = false);

struct CStageCoverage
{
    // The bounding box of the pixels in the background colour: the stage's area.
    QRect stage;
    // Pixels inside it that are neither the background nor a grey of the stage's border.
    int covered = 0;
};

CStageCoverage StageCoverage(const QImage& screen, QRgb background);

// Pixels of `area` that differ between the two screenshots.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& area);

// The bars of one colour, not a grey, at least `minWidth` wide and 10 to 40 pixels high, that
// item views draw under their selected rows; top to bottom.
std::vector<QRect> SelectionBars(const QImage& screen, int minWidth);

// Pixels of `area` in the night sky of the splash picture, a dark gradient from (10, 14, 40) at
// the top to (40, 20, 70) at the bottom: the splash, or what it leaves on the screen until the
// window under it draws itself again.
int SplashSkyPixels(const QImage& screen, const QRect& area);

// The colour most pixels of `area` have.
QRgb MostCommonColour(const QImage& screen, const QRect& area);

struct CDrawnArea
{
    // Share of the pixels in the window background colour.
    double background = 0;
    int distinctColours = 0;
    // Pixels far darker than the background: text, frames, the marks of check boxes.
    int darkPixels = 0;
};

// What `area` of the screen shows, measured against the window background colour: an area
// left black has no background and two colours at most.
CDrawnArea MeasureDrawnArea(const QImage& screen, const QRect& area, QRgb windowBackground);
