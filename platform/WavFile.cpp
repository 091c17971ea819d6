/*
 * Reads a RIFF WAVE file into PCM samples. After the 12-byte RIFF header, chunks are walked in
 * file order: unknown chunks are skipped, the format chunk is parsed and checked, and the first
 * data chunk is returned whole with any trailing partial frame cut off. That data chunk must come
 * after a format chunk. Every failure sets a message and returns false, and the audio is written
 * only on success.
 */
#include "platform/PcmAudio.h"

#include <array>
#include <cstring>
#include <fstream>

namespace
{

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Audio larger than this is not a sound track for an effect movie but a damaged size field.
constexpr std::uint32_t kMaxDataBytes = 1u << 30;

// Little-endian, as RIFF stores every number.
std::uint16_t ReadLe16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

bool ParseFormatChunk(const std::vector<std::uint8_t>& chunk, CPcmFormat& format, std::string& error)
{
    if (chunk.size() < 16)
    {
        error = "The WAV file's format chunk is too short.";
        return false;
    }
    // A WAVE_FORMAT_EXTENSIBLE chunk names its real format in its subformat GUID; one shorter than
    // 26 bytes keeps the tag 0xFFFE and is refused.
    std::uint16_t tag = ReadLe16(chunk.data());
    if (tag == kFormatExtensible && chunk.size() >= 26)
        tag = ReadLe16(chunk.data() + 24); // the first two bytes of the subformat GUID
    if (tag != kFormatPcm)
    {
        error = "The WAV file does not hold uncompressed PCM audio.";
        return false;
    }
    format.channels = ReadLe16(chunk.data() + 2);
    format.sampleRate = int(ReadLe32(chunk.data() + 4));
    format.bitsPerSample = ReadLe16(chunk.data() + 14);
    if (!format.IsSupported())
    {
        error = "The WAV file's sample format is not supported.";
        return false;
    }
    return true;
}

} // namespace

bool CPcmFormat::IsSupported() const
{
    const bool knownBits =
        bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    return knownBits && channels >= 1 && channels <= 8 && sampleRate >= 1 && sampleRate <= 384000;
}

bool ReadWavFile(const std::string& path, CPcmAudio& audio, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "The WAV file cannot be opened.";
        return false;
    }
    std::array<std::uint8_t, 12> riff{};
    if (!file.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    {
        error = "The file is not a WAV file.";
        return false;
    }

    CPcmFormat format;
    bool haveFormat = false;
    std::array<std::uint8_t, 8> header{};
    while (file.read(reinterpret_cast<char*>(header.data()), header.size()))
    {
        const std::uint32_t size = ReadLe32(header.data() + 4);
        // Checked for every chunk, skipped ones too, so neither the allocation below nor the size
        // plus its pad byte can grow past the limit.
        if (size > kMaxDataBytes)
        {
            error = "The WAV file is damaged.";
            return false;
        }
        const bool isFormat = std::memcmp(header.data(), "fmt ", 4) == 0;
        const bool isData = std::memcmp(header.data(), "data", 4) == 0;
        if (!isFormat && !isData)
        {
            // RIFF pads an odd-sized chunk to an even length without counting the pad byte in the
            // size, so a 7-byte chunk takes 8.
            file.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
            continue;
        }
        std::vector<std::uint8_t> chunk(size);
        if (!file.read(reinterpret_cast<char*>(chunk.data()), std::streamsize(size)))
        {
            error = "The WAV file is truncated.";
            return false;
        }
        if (isFormat)
        {
            if (!ParseFormatChunk(chunk, format, error))
                return false;
            haveFormat = true;
            file.seekg(size & 1, std::ios::cur);
            continue;
        }
        if (!haveFormat)
        {
            error = "The WAV file has no format before its samples.";
            return false;
        }
        // Drops a trailing partial frame: with a block align of 4, a 1027-byte chunk keeps 1024
        // bytes.
        chunk.resize(chunk.size() - chunk.size() % std::size_t(format.BlockAlign()));
        audio.format = format;
        audio.samples = std::move(chunk);
        // Chunks after the first data chunk are never read.
        return true;
    }
    // Reached when the chunk headers run out before a data chunk.
    error = "The WAV file holds no samples.";
    return false;
}
