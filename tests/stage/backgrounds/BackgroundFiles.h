#pragma once

// Picture and movie files for the background tests, written into a test's folder.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/imaging/Image.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieEncoders.h"
#include "stage/media/AviWriter.h"

// A picture whose pixel (x, y) is {x * 10 + 1, y * 10 + 2, x + y + 3, alpha}: every pixel differs.
inline CImage NumberedPicture(int width, int height, std::uint8_t alpha = 255)
{
    CImage picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = picture.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(x * 10 + 1);
            pixel[1] = static_cast<std::uint8_t>(y * 10 + 2);
            pixel[2] = static_cast<std::uint8_t>(x + y + 3);
            pixel[3] = alpha;
        }
    return picture;
}

inline void WritePicture(const std::string& path, const CImage& picture, int bitsPerPixel = 24)
{
    CImageSaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    SaveImage(picture, path, options);
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The colour of frame `index` of WriteMovie's movies, in red, green, blue order.
inline CRgba MovieFrameColor(int index)
{
    return {static_cast<std::uint8_t>(40 * index + 10), static_cast<std::uint8_t>(200 - 30 * index),
            static_cast<std::uint8_t>(17 * index + 5), 255};
}

// An uncompressed movie of one-colour frames (MovieFrameColor), with a second of silence when
// `withSound` is set.
inline void WriteMovie(const std::string& path, int width, int height, int frames, int frameRate, bool withSound = false)
{
    CAviFrameFormat format;
    format.width = width;
    format.height = height;
    format.bitsPerPixel = 24;
    CAviWriter writer;
    ASSERT_TRUE(writer.SetFormat(format, std::string(kUncompressedEncoderName), 10000, false, 0, false, 0, frameRate));
    ASSERT_TRUE(writer.Create(path)) << writer.LastErrorText();
    if (withSound)
    {
        const CPcmFormat sound{8000, 1, 16};
        ASSERT_TRUE(writer.CreateAudioStream(sound)) << writer.LastErrorText();
        const std::vector<std::uint8_t> silence(16000, 0);
        ASSERT_TRUE(writer.WriteAudio(silence.data(), silence.size())) << writer.LastErrorText();
    }
    for (int index = 0; index < frames; ++index)
    {
        const CRgba color = MovieFrameColor(index);
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(format.ComputedImageSize()));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                std::uint8_t* pixel = bits.data() + static_cast<std::size_t>(y) * format.RowBytes() + x * 3;
                pixel[0] = color[2];
                pixel[1] = color[1];
                pixel[2] = color[0];
            }
        ASSERT_TRUE(writer.WriteFrame(bits.data())) << writer.LastErrorText();
    }
    ASSERT_TRUE(writer.Close(true)) << writer.LastErrorText();
}
