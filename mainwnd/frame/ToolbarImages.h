#pragma once

// The toolbar button pictures, drawn in code: each picture is a colour image and a coverage
// mask whose red channel is the picture's opacity; the disabled state is a grey copy under the
// same mask.

#include <QIcon>
#include <QImage>

enum class ButtonPicture
{
    New, Open, Save, Cut, Copy, Paste, Undo, Redo, ProjectSettings, Select, AddDeflector,
    AddBlocker, ParticlesHidden, Move, ParticlesShown,
    Rewind, Play, Stop, SaveOutput,
    NudgeLeft, NudgeUp, NudgeDown, NudgeRight,
};

// Image and button sizes of the two button sizes.
constexpr int kSmallImageSize = 18;
constexpr int kLargeImageSize = 28;
constexpr int kSmallButtonSize = 25;
constexpr int kLargeButtonSize = 35;

// The image with the mask's red channel as its alpha (the image's own alpha is dropped).
QImage ApplyCoverage(const QImage& image, const QImage& coverage);
// The image's grey: each pixel's luminance, lightened towards white for a disabled look.
QImage GreyImage(const QImage& image);

QImage ButtonColourImage(ButtonPicture picture, int size);
QImage ButtonCoverage(ButtonPicture picture, int size);
// Normal and disabled pixmaps of the picture at the image size.
QIcon ButtonIcon(ButtonPicture picture, int size);
