#pragma once

// Uncompressed audio as movies and WAV files carry it: interleaved little-endian samples,
// unsigned for 8 bits and signed for 16, 24 and 32 bits.

#include <cstdint>
#include <string>
#include <vector>

struct CPcmFormat
{
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;

    // Bytes of one sample for all channels together.
    int BlockAlign() const { return channels * (bitsPerSample / 8); }
    bool IsSupported() const;
    bool operator==(const CPcmFormat&) const = default;
};

struct CPcmAudio
{
    CPcmFormat format;
    std::vector<std::uint8_t> samples;

    std::int64_t SampleCount() const
    {
        return format.BlockAlign() > 0 ? std::int64_t(samples.size()) / format.BlockAlign() : 0;
    }
};

// Reads the sound of a RIFF WAVE file through FFmpeg. PCM (plain or under the extensible header)
// comes as stored; other sound that FFmpeg decodes to integer samples (A-law, mu-law, ADPCM)
// comes with the decoder's 8, 16 or 32 bits. False with a message in error for floating-point
// sound, anything that is no WAV file and damaged files.
bool ReadWavFile(const std::string& path, CPcmAudio& audio, std::string& error);
