// Picture and movie seeds: a small picture with distinct pixels and partial transparency in
// every format the program writes, and a short movie from every encoder of the movie table
// (one with sound), all written by the program's own writers.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "fuzz/seeds/Seeds.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieWriter.h"

namespace
{

// Movies larger than this make slow seeds; such encoders are left out.
constexpr std::size_t kMaxMovieSeedBytes = 8192;
constexpr int kMovieSide = 8;
constexpr int kMovieFrames = 3;

// Each byte is 29·i + 7 modulo 256; 29 is odd, so bytes stay distinct while the buffer holds at
// most 256 of them, e.g. bytes 0, 1, 2 are 7, 36, 65.
CImage SeedPicture()
{
    constexpr int width = 5;
    constexpr int height = 3;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * CImage::kBytesPerPixel);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(29 * i + 7);
    return CImage(width, height, std::move(rgba));
}

// The image harness's input: the format byte, then the file.
std::vector<std::uint8_t> ImageSeed(EImageFormat format, const std::vector<std::uint8_t>& file)
{
    // Brace construction makes a one-element vector holding the format's byte, and the encoded
    // file is appended after it.
    std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(format)};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

std::vector<std::uint8_t> ImageSeed(const CImage& picture, EImageFormat format, const CImageSaveOptions& options)
{
    return ImageSeed(format, EncodeImage(picture, format, options));
}

// CRC-32 as PNG chunks carry it, one bit at a time: start all ones, shift right and XOR in the
// constant when the bit shifted out was 1 (the mask 0u - (crc & 1u) is all ones or zero), then
// invert.
std::uint32_t PngCrc(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG file with a text chunk after its header chunk: the writer puts none there, and text
// chunks are read into buffers of the size they claim.
std::vector<std::uint8_t> WithPngText(std::vector<std::uint8_t> png, const std::string& keyword, const std::string& text)
{
    // Offset 33 is the 8-byte signature plus the header chunk's length, type, 13 data bytes and
    // CRC, so the new chunk lands right after the header chunk.
    constexpr std::size_t kSignatureAndHeaderChunk = 8 + 4 + 4 + 13 + 4;
    std::vector<std::uint8_t> chunk;
    // For keyword Comment and text seed the length is 7 + 1 + 4 = 12, written big-endian; it
    // counts the data only, not the type or the CRC.
    const std::uint32_t length = static_cast<std::uint32_t>(keyword.size() + 1 + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(length >> shift));
    const std::string body = std::string("tEXt") + keyword + '\0' + text;
    chunk.insert(chunk.end(), body.begin(), body.end());
    // The CRC covers type and data and skips the four length bytes: 16 bytes in the Comment
    // example.
    const std::uint32_t crc = PngCrc(chunk.data() + 4, body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    png.insert(png.begin() + kSignatureAndHeaderChunk, chunk.begin(), chunk.end());
    return png;
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A short movie of moving colour bands, with 0.05 s of 8-bit mono sound when asked; empty when
// the encoder could not write it.
std::vector<std::uint8_t> MovieSeed(const CMovieEncoder& encoder, bool withSound)
{
    // The process id in the name keeps concurrent runs from sharing one temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("sparvane-fuzz-seed-" + std::to_string(getpid()) + ".avi"))
                                 .string();
    CMovieWriterSettings settings;
    settings.encoderName = encoder.name;
    settings.width = kMovieSide;
    settings.height = kMovieSide;
    settings.frameRate = 10;
    CMovieWriter writer;
    if (!writer.Open(path, settings))
        return {};
    bool written = true;
    if (withSound)
    {
        const CPcmFormat format{8000, 1, 8};
        std::vector<std::uint8_t> samples(400);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::uint8_t>(128 + (i % 16 < 8 ? 40 : -40));
        written = writer.AddAudioStream(format) && writer.WriteAudio(samples.data(), samples.size());
    }
    // The frame buffer is RowBytes for the settings' layout times eight rows, so any row padding
    // follows what the writer expects.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(CMovieWriter::RowBytes(settings.layout, kMovieSide)) *
                                     kMovieSide);
    for (int frame = 0; frame < kMovieFrames && written; ++frame)
    {
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i / 4 + frame * 5) * 13 + (i % 4) * 60);
        written = writer.WriteFrame(pixels.data());
    }
    // Close runs even after a failed write because it comes first in the &&, and a failure to
    // close also makes the result empty.
    written = writer.Close() && written;
    std::vector<std::uint8_t> movie = written ? ReadWholeFile(path) : std::vector<std::uint8_t>{};
    // The temporary file is removed whether or not it was read; only a failed Open returns before
    // this point.
    std::filesystem::remove(path);
    return movie;
}

} // namespace

CSeedFiles ImageSeeds()
{
    const CImage picture = SeedPicture();
    CImageSaveOptions withAlpha;
    withAlpha.bitsPerPixel = 32;
    CImageSaveOptions withoutAlpha;
    withoutAlpha.bitsPerPixel = 24;
    // The TIF variants start from the shared options: a 32-bit one without PackBits and a 24-bit
    // one as CMYK, while the seed named packbits uses withAlpha unchanged.
    CImageSaveOptions tifPlain = withAlpha;
    tifPlain.tifPackBits = false;
    CImageSaveOptions tifCmyk = withoutAlpha;
    tifCmyk.tifCmyk = true;
    // The png-text seed calls EncodeImage itself, so the text chunk is added to the file before
    // the format byte is put in front.
    return {
        {"bmp-32", ImageSeed(picture, EImageFormat::Bmp, withAlpha)},
        {"bmp-24", ImageSeed(picture, EImageFormat::Bmp, withoutAlpha)},
        {"jpg", ImageSeed(picture, EImageFormat::Jpg, withoutAlpha)},
        {"png-32", ImageSeed(picture, EImageFormat::Png, withAlpha)},
        {"png-24", ImageSeed(picture, EImageFormat::Png, withoutAlpha)},
        {"png-text",
         ImageSeed(EImageFormat::Png, WithPngText(EncodeImage(picture, EImageFormat::Png, withAlpha), "Comment", "seed"))},
        {"tga-32", ImageSeed(picture, EImageFormat::Tga, withAlpha)},
        {"tga-24", ImageSeed(picture, EImageFormat::Tga, withoutAlpha)},
        {"tif-32-packbits", ImageSeed(picture, EImageFormat::Tif, withAlpha)},
        {"tif-32-plain", ImageSeed(picture, EImageFormat::Tif, tifPlain)},
        {"tif-cmyk", ImageSeed(picture, EImageFormat::Tif, tifCmyk)},
        {"psd-32", ImageSeed(picture, EImageFormat::Psd, withAlpha)},
        {"pct", ImageSeed(picture, EImageFormat::Pct, withoutAlpha)},
    };
}

CSeedFiles MovieSeeds()
{
    CSeedFiles seeds;
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
    {
        // Each encoder gets a silent movie; one that fails or exceeds 8192 bytes is dropped
        // without an error.
        std::vector<std::uint8_t> movie = MovieSeed(encoder, false);
        if (!movie.empty() && movie.size() <= kMaxMovieSeedBytes)
            seeds.emplace_back(encoder.codecName + ".avi", std::move(movie));
    }
    // The uncompressed encoder must exist and must write the movie with sound, or the whole run
    // fails with an exception.
    const CMovieEncoder* uncompressed = FindMovieEncoder(kUncompressedEncoderName);
    if (uncompressed == nullptr)
        throw std::runtime_error("no uncompressed movie encoder");
    std::vector<std::uint8_t> withSound = MovieSeed(*uncompressed, true);
    if (withSound.empty())
        throw std::runtime_error("the movie with sound could not be written");
    seeds.emplace_back("rawvideo-with-sound.avi", std::move(withSound));
    return seeds;
}
