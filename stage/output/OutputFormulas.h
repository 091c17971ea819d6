#pragma once

// The arithmetic of Save Output, without a window: the size of the written frames, the place in
// the stage's image they are read from, the names of the written files, the picture settings by
// file type, the values the Output options dialog shows and takes back, and the progress shown
// while output runs.

#include <optional>
#include <string>

#include "platform/imaging/Imaging.h"

// --- Output size ---

struct COutputSizeRequest
{
    int stageWidth = 320;
    int stageHeight = 240;
    // The stage window's client area in device pixels.
    int clientWidth = 0;
    int clientHeight = 0;
    int zoomPercent = 100;
    bool movie = false;
};

struct COutputSize
{
    int width = 0;
    int height = 0;
};

// The size the Output options dialog shows: the stage at the zoom, a movie's width moved to a
// multiple of 4 (remainder 1 or 2 down, 3 up) and its height scaled with it, both limited to the
// client area. A movie frame is at least 4 x 4 pixels and a picture 1 x 1, however small the
// zoom or the window.
COutputSize ComputeOutputSize(const COutputSizeRequest& request);

// Read-back rows are whole multiples of 4 pixels; the files are trimmed back to the width chosen.
int PaddedOutputWidth(int width);

// --- Read position ---

struct CReadPositionRequest
{
    // The stage in stage units with y growing downwards, and the client height in stage units.
    int stageLeft = 0;
    int stageTop = 0;
    int stageHeight = 0;
    int visibleHeight = 0;
    float zoom = 1.0f;
    // The grey-line adjustments ("LineAdjH", "LineAdjV"), -2 to 2.
    int lineAdjH = 0;
    int lineAdjV = 0;
    // The client area and the block read, in device pixels.
    int clientWidth = 0;
    int clientHeight = 0;
    int readWidth = 0;
    int readHeight = 0;
};

struct CReadPosition
{
    // The lower left corner of the block read, in device pixels from the client's lower left.
    int x = 0;
    int y = 0;
};

// The corner of the stage's drawn area: its left column, and the row above its bottom row
// counted from the client's bottom (the stage's clip planes draw rows top - 1 to bottom - 2),
// shifted by the grey-line adjustments (a larger value moves right or up) and scaled by the zoom;
// kept inside the client area so that the block read lies in it where it fits.
CReadPosition ComputeReadPosition(const CReadPositionRequest& request);

// --- File names ---

struct COutputName
{
    // The chosen path without the extension of its file name.
    std::string name;
    // The file name's extension in lower case; empty when it has none.
    std::string extension;
};

// Splits the chosen path at the last "." of its file name, never at a "." of a folder's name.
COutputName SplitOutputName(const std::string& path);

// "%s%04d.%s" for a frame of a sequence, "%s.%s" for a single picture.
std::string OutputFrameFileName(const std::string& name, const std::string& extension, int frame, bool singleImage);

// The file title (the name without its folders) for the "Filenames will be in the format" note.
std::string OutputFileTitle(const std::string& name);

// --- Picture settings by file type ---

// The settings SaveImage takes for an extension of the output list (bitsPerPixel 24 or 32,
// quality 2 = best to 255 = smallest for JPG, the TIF format code). Nothing for an extension
// that is not a picture type of the list ("avi" included).
std::optional<CImageSaveOptions> OutputImageOptions(const std::string& extension, int bitsPerPixel,
                                                    int imageQuality, int tifFormat);

// Picture types whose files can keep an alpha channel, and those with a compression quality.
bool OutputTypeAllowsAlpha(const std::string& extension);
bool OutputTypeAllowsQuality(const std::string& extension);

// The TIF format codes of the TIF Image options: RGB with PackBits 87, without 3; CMYK with
// PackBits 88, without 85.
constexpr int kTifRgbPackBits = 87;
constexpr int kTifRgb = 3;
constexpr int kTifCmykPackBits = 88;
constexpr int kTifCmyk = 85;
int TifFormatCode(bool cmyk, bool packBits);

// --- Output options dialog values ---

// The quality slider runs from 2 to 255 with position 257 - quality, so that "High" is on the
// right; the same formula turns a position back into a quality.
int QualitySliderPosition(int quality);
int QualityFromSlider(int position);
// The Shrink slider (0 to 20) shows 100 - the alpha shrink factor in percent, rounded so that a
// factor read back from a position gives that position again.
int ShrinkSliderPosition(float alphaShrink);
float AlphaShrinkFromSlider(int position);
// A start or end frame spin's value as a 0-based frame: a value read back as 65001 or more (the
// spin's 0 below its range) counts as 1.
int FrameFromSpinValue(int value);

// --- Progress ---

// The percentage of the range written when `currentFrame` is the frame after the one drawn:
// (current - start) x 100 / (end - start + 1).
int OutputProgressPercent(int currentFrame, int startFrame, int endFrame);
// "%d%%  " followed by the title saved at play start.
std::string OutputProgressTitle(int percent, const std::string& savedTitle);
