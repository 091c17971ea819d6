#pragma once

// The sound of an output movie, taken from the movie of one layer: each output frame gets the
// samples of its own time, so that the sound neither drifts nor runs ahead of the picture.
//
// Frame k of the layer's movie (k = project frame - the layer's start frame) covers samples
// round(k x rate / fps) up to round((k + 1) x rate / fps), so the counts of consecutive frames add
// up to exactly duration x rate. Before the movie starts (k < 0) the frame gets silence of the
// same length; past the end of the sound it gets what is left, then nothing.

#include <cstdint>
#include <vector>

#include "platform/movie/PcmAudio.h"

struct CSampleRange
{
    std::int64_t begin = 0;
    std::int64_t end = 0;

    std::int64_t Count() const { return end - begin; }
};

// The samples of movie frame k (any sign) at `sampleRate` and `frameRate` frames per second.
CSampleRange FrameSampleRange(std::int64_t k, int sampleRate, int frameRate);

// The value of silence in a sample of that many bits: 0x80 for unsigned 8-bit, else 0.
std::uint8_t SilenceByte(int bitsPerSample);

class COutputAudio
{
public:
    // The layer's whole sound; `startFrame` is the project frame at which the layer's movie
    // shows its first frame.
    COutputAudio(CPcmAudio source, int startFrame, int frameRate);

    const CPcmFormat& Format() const { return m_source.format; }
    // The bytes of the project frame's sound, appended to `out` (emptied first).
    void FrameSamples(int projectFrame, std::vector<std::uint8_t>& out) const;

private:
    CPcmAudio m_source;
    int m_startFrame;
    int m_frameRate;
};
