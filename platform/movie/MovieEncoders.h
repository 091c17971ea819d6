#pragma once

// The video encoders a movie can be written with: a fixed table of encoders that the AVI
// container accepts, of which only those present in the linked FFmpeg are offered. A choice is
// kept by its name, which stays the same whatever else is installed.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kUncompressedEncoderName = "Full Frames (Uncompressed)";

// How the 0..10000 quality reaches the encoder.
enum class CMovieQualityControl
{
    None,
    // A fixed quantiser from 31 (quality 0) down to 2 (quality 10000).
    QuantiserScale,
    // A constant rate factor from 51 (quality 0) down to 0 (quality 10000).
    ConstantRateFactor,
};

struct CMovieEncoder
{
    std::string name;
    // FFmpeg's name of the encoder.
    std::string codecName;
    // FFmpeg's names of the pixel formats stored: for frames without and with alpha (the
    // second equals the first where the encoder keeps no alpha).
    std::string pixelFormat;
    std::string alphaPixelFormat;
    CMovieQualityControl quality = CMovieQualityControl::None;
    // The encoder can aim at a data rate.
    bool hasDataRate = false;
    // The encoder predicts frames from earlier ones, so the distance between key frames means
    // something; otherwise every frame is a key frame.
    bool hasKeyFrames = false;
    bool lossless = false;
    // Frame width and height must be multiples of this.
    int sizeMultiple = 1;
    int defaultQuality = 0;
    int defaultKeyFrameEvery = 0;
    // The encoder counts the frames between two key frames, not the distance from one to the
    // next (FFmpeg's Microsoft Video 1 encoder takes its minimum key frame interval so).
    bool countsFramesBetweenKeyFrames = false;

    bool HasQuality() const { return quality != CMovieQualityControl::None; }
    bool KeepsAlpha() const { return alphaPixelFormat != pixelFormat; }
};

// The encoders of the table that this FFmpeg build has and whose streams the AVI muxer takes,
// in table order; "Full Frames (Uncompressed)" is always among them.
const std::vector<CMovieEncoder>& AvailableMovieEncoders();

// The available encoder of that name, or nullptr.
const CMovieEncoder* FindMovieEncoder(std::string_view name);

// Whether movies can be read and written at all: the AVI muxer and demuxer are present.
// Start-up refuses to run without them ("AVI init failed.").
bool LoadVideoForWindows();
