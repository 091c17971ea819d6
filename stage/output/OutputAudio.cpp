/*
 * Maps each output frame to a range of a layer's PCM samples and copies those bytes, padding with
 * silence before the sound starts and stopping at its end.
 */
#include "stage/output/OutputAudio.h"

#include <algorithm>
#include <utility>

namespace
{

// floor(numerator / denominator) for a positive denominator.
std::int64_t FloorDivide(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    // C++ division truncates toward zero, so a negative quotient that is not exact is moved down
    // one: -7 / 2 gives -4.
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

// round(k x rate / fps), halves rounded up, in whole numbers.
std::int64_t FrameStartSample(std::int64_t k, int sampleRate, int frameRate)
{
    // floor((2k x rate + fps) / (2 fps)) equals floor(k x rate / fps + 1/2); at 44100 Hz and 24
    // fps, k = 1 gives 88224 / 48 = 1838.
    return FloorDivide(2 * k * sampleRate + frameRate, 2 * std::int64_t(frameRate));
}

} // namespace

CSampleRange FrameSampleRange(std::int64_t k, int sampleRate, int frameRate)
{
    return {FrameStartSample(k, sampleRate, frameRate), FrameStartSample(k + 1, sampleRate, frameRate)};
}

std::uint8_t SilenceByte(int bitsPerSample)
{
    return bitsPerSample == 8 ? 0x80 : 0x00;
}

COutputAudio::COutputAudio(CPcmAudio source, int startFrame, int frameRate)
    : m_source(std::move(source)), m_startFrame(startFrame), m_frameRate(std::max(frameRate, 1))
{
}

void COutputAudio::FrameSamples(int projectFrame, std::vector<std::uint8_t>& out) const
{
    out.clear();
    const std::size_t blockAlign = std::size_t(m_source.format.BlockAlign());
    if (blockAlign == 0)
        return;
    const CSampleRange range =
        FrameSampleRange(std::int64_t(projectFrame) - m_startFrame, m_source.format.sampleRate, m_frameRate);
    const std::int64_t available = m_source.SampleCount();
    // Silence before the sound starts, then the samples that exist.
    const std::int64_t silent = std::clamp<std::int64_t>(-range.begin, 0, range.Count());
    out.assign(std::size_t(silent) * blockAlign, SilenceByte(m_source.format.bitsPerSample));
    const std::int64_t first = std::max<std::int64_t>(range.begin, 0);
    const std::int64_t last = std::min(range.end, available);
    if (last > first)
    {
        const auto begin = m_source.samples.begin() + std::ptrdiff_t(first * std::int64_t(blockAlign));
        out.insert(out.end(), begin, begin + std::ptrdiff_t((last - first) * std::int64_t(blockAlign)));
    }
}
