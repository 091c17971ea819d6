#pragma once

// The compression chosen for an output movie, edited in the AVI Options dialog. The compressor
// is kept by its name in the movie encoder table.

#include <string>

#include "stage/media/AviFrameFormat.h"

class CGlintmoteApp;
class QWidget;

// The choices the application remembers from one movie output to the next (not saved).
// -1 (and an empty name) mean "nothing remembered yet".
struct CAviRememberedChoices
{
    std::string compressorName;
    int sliderPosition = -1;
    int dataRateOn = 0;
    int dataRate = -1;
    int keyFramesOn = 0;
    // -1: neither key frames nor data rate are restored.
    int keyFrameEvery = -1;
};

// What the application remembers now.
CAviRememberedChoices RememberedAviChoices(const CGlintmoteApp& app);

class CAviCompressOptions
{
public:
    std::string m_compressorName = "Microsoft Video 1";
    int m_quality = 10000;
    int m_dataRateOn = 0;
    int m_dataRate = 300;
    int m_keyFramesOn = 1;
    int m_keyFrameEvery = 1;
    // The slider position chosen in the last edit; -1 before one.
    int m_sliderPosition = -1;

    // Runs the AVI Options dialog for frames of that format, starting from the choices the
    // application remembers; on OK stores the result and returns true.
    bool Edit(const CAviFrameFormat& frameFormat, QWidget* parent = nullptr);
    bool Edit(const CAviFrameFormat& frameFormat, const CAviRememberedChoices& remembered,
              QWidget* parent = nullptr);
};
