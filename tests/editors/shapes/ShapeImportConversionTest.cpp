/*
 * Tests the path from a picture file or movie to a shape frame. CShapeImportSource opens the
 * inputs, reports whether they carry alpha and reads frames as CImage pictures.
 * ConvertPictureToFrame then turns a picture into a CTexture according to CShapeImportChoices:
 * size, colour mode, transparency, crop and quality. Each test writes its inputs into the
 * fixture's temporary directory and checks pixel layout, sizes and strides, or the error text when
 * a file does not load. Both TGA pictures and AVI movies are checked to keep the top row first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "editors/shapes/ShapeImportSource.h"
#include "model/drawing/ShapeFrameConversion.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieWriter.h"
#include "support/FileBytes.h"

namespace
{
class ShapeImportConversionTest : public ::testing::Test
{
protected:
    // Builds a path inside the fixture's temporary directory, which QTemporaryDir removes along
    // with its contents when the fixture is destroyed.
    std::string Path(const std::string& name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }

    // Sets only the target size and the colour mode; everything else keeps the CShapeImportChoices
    // defaults, which single tests then override.
    static CShapeImportChoices Choices(int width, int height, bool fullColor)
    {
        CShapeImportChoices choices;
        choices.width = width;
        choices.height = height;
        choices.rules.fullColor = fullColor;
        return choices;
    }

    QTemporaryDir m_dir;
};

// 4 x 4 with a red top row, a green bottom row and blue between, half transparent.
CImage DistinctRowsPicture()
{
    // Every pixel starts blue at alpha 128, then rows 0 and 3 are overwritten.
    CImage picture(4, 4, CRgba{0, 0, 255, 128});
    for (int x = 0; x < 4; ++x)
    {
        // PixelAt points at a pixel's four RGBA bytes, so copying four bytes replaces the whole
        // pixel.
        std::copy_n(CRgba{255, 0, 0, 128}.data(), 4, picture.PixelAt(x, 0));
        std::copy_n(CRgba{0, 255, 0, 128}.data(), 4, picture.PixelAt(x, 3));
    }
    return picture;
}

TEST_F(ShapeImportConversionTest, ColourFrameKeepsTheTopRowFirstAndIsOpaqueWithoutAChoice)
{
    // Saved at 32 bits a pixel, so the alpha of 128 survives in the file.
    SaveImage(DistinctRowsPicture(), Path("rows.tga"), {32});
    CShapeImportSource source;
    // The second argument is false for pictures; the movie tests pass true.
    ASSERT_TRUE(source.Open({Path("rows.tga")}, false)) << source.Error();
    EXPECT_TRUE(source.HasAlpha());
    CImage picture;
    ASSERT_TRUE(source.ReadFrame(0, picture));

    // No transparency rule is chosen, so alpha comes out as 255 even though the source holds 128.
    const auto frame = ConvertPictureToFrame(picture, Choices(4, 4, true));
    EXPECT_EQ(frame->m_hasColor, 1);
    EXPECT_EQ(frame->m_bitsPerPixel, 32);
    EXPECT_EQ(frame->m_bytesPerLine, 16);
    // 4 x 4 pixels at 4 bytes each make 64 bytes; bytes 0..3 are the top-left pixel and row 3
    // starts at 3·16 = 48.
    ASSERT_EQ(frame->m_pixels.size(), 64u);
    const std::vector<std::uint8_t> top(frame->m_pixels.begin(), frame->m_pixels.begin() + 4);
    const std::vector<std::uint8_t> bottom(frame->m_pixels.begin() + 48, frame->m_pixels.begin() + 52);
    EXPECT_EQ(top, (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{0, 255, 0, 255}));
}

TEST_F(ShapeImportConversionTest, ImageAlphaIsKeptOnlyWhenChosen)
{
    CShapeImportChoices choices = Choices(4, 4, true);
    choices.rules.transparency = EShapeTransparency::ImageAlpha;
    const auto frame = ConvertPictureToFrame(DistinctRowsPicture(), choices);
    // Byte 3 is the first pixel's alpha, kept at the source's 128 only under ImageAlpha.
    EXPECT_EQ(frame->m_pixels[3], 128);
}

TEST_F(ShapeImportConversionTest, PicturesWithoutAlphaAtTheShapeSizeConvertInFull)
{
    // 24-bit colour written by the imaging kit.
    CImage colour(8, 2, CRgba{10, 20, 30, 255});
    SaveImage(colour, Path("colour.tga"), {24});
    // An 8-bit grey TGA, top row first: header, then 8 x 2 bytes.
    std::vector<std::uint8_t> grey = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 2, 0, 8, 0x20};
    // The first 8 bytes form the top row at 200, and the next 8 form the bottom row at 40.
    for (int i = 0; i < 16; ++i)
        grey.push_back(static_cast<std::uint8_t>(i < 8 ? 200 : 40));
    // The grey file is written byte for byte rather than through SaveImage.
    std::ofstream(Path("grey.tga"), std::ios::binary).write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));

    for (const char* name : {"colour.tga", "grey.tga"})
    {
        // Each file is converted both to colour and to one byte a pixel.
        for (const bool fullColor : {true, false})
        {
            CShapeImportSource source;
            ASSERT_TRUE(source.Open({Path(name)}, false)) << source.Error();
            EXPECT_FALSE(source.HasAlpha()) << name;
            CImage picture;
            ASSERT_TRUE(source.ReadFrame(0, picture)) << source.Error();
            const auto frame = ConvertPictureToFrame(picture, Choices(8, 2, fullColor));
            // Colour stores 4 bytes a pixel and the other mode 1, so 8 x 2 pixels give 64 or 16
            // bytes.
            const std::size_t pixelBytes = fullColor ? 4 : 1;
            EXPECT_EQ(frame->m_bytesPerLine, static_cast<int>(8 * pixelBytes)) << name;
            ASSERT_EQ(frame->m_pixels.size(), 16 * pixelBytes) << name;
            if (std::string(name) == "grey.tga" && !fullColor)
            {
                // The grey rows stay in file order: the first byte is 200 and the last is 40.
                EXPECT_EQ(frame->m_pixels.front(), 200);
                EXPECT_EQ(frame->m_pixels.back(), 40);
            }
            if (std::string(name) == "colour.tga" && fullColor)
            {
                // The last pixel keeps its colour and full opacity.
                EXPECT_EQ(std::vector<std::uint8_t>(frame->m_pixels.end() - 4, frame->m_pixels.end()),
                          (std::vector<std::uint8_t>{10, 20, 30, 255}));
            }
        }
    }
}

TEST_F(ShapeImportConversionTest, CropThenResize)
{
    // 6 x 4: the 2 x 2 block at (3, 1) is white, the rest black.
    CImage picture(6, 4, CRgba{0, 0, 0, 255});
    // White covers columns 3..4 of rows 1..2.
    for (int y = 1; y < 3; ++y)
        for (int x = 3; x < 5; ++x)
            std::copy_n(CRgba{255, 255, 255, 255}.data(), 4, picture.PixelAt(x, y));
    CShapeImportChoices choices = Choices(4, 4, false);
    choices.cropped = true;
    // A crop at left 3, top 1, 2 x 2 keeps only the white block, which then becomes a 4 x 4 frame.
    choices.crop = {3, 1, 2, 2};
    choices.highQuality = false;
    const auto frame = ConvertPictureToFrame(picture, choices);
    // With highQuality off, all 16 one-byte pixels are exactly 255, with no blended edge.
    EXPECT_EQ(frame->m_pixels, std::vector<std::uint8_t>(16, 255));
    EXPECT_EQ(frame->m_bitsPerPixel, 8);
    EXPECT_EQ(frame->m_bytesPerLine, 4);
}

TEST_F(ShapeImportConversionTest, FilesThatDoNotLoadSayWhy)
{
    CShapeImportSource missing;
    // A missing file reports "Error loading:" and its path, then the reason it could not be
    // opened; the reason's wording is left unchecked.
    EXPECT_FALSE(missing.Open({Path("none.png")}, false));
    EXPECT_THAT(missing.Error(),
                ::testing::StartsWith("Error loading: " + Path("none.png") + "\n\nCannot open " + Path("none.png") + ": "));

    // Found by fuzzing: a PICT pixmap whose bounds made the reader ask for 2.2 GB at once.
    const std::vector<std::uint8_t> finding = ReadBytes(SPARVANE_FUZZ_REGRESSIONS "/image/pict-pixmap-asks-2.2-gb");
    ASSERT_FALSE(finding.empty());
    // The stored bytes are written out without their first byte; opening has to fail and name the
    // reader's reason after the fixed prefix.
    PutBytes(Path("damaged.pct"), std::vector<std::uint8_t>(finding.begin() + 1, finding.end()));
    CShapeImportSource damaged;
    EXPECT_FALSE(damaged.Open({Path("damaged.pct")}, false));
    const std::string damagedStart = "Error loading: " + Path("damaged.pct") + "\n\nNot a readable PCT file: ";
    EXPECT_THAT(damaged.Error(), ::testing::StartsWith(damagedStart));
    EXPECT_GT(damaged.Error().size(), damagedStart.size()) << "the reader's reason follows";

    // A .cmp file gets a fixed message rather than a loading error.
    std::ofstream(Path("shape.cmp"), std::ios::binary) << "CMP";
    CShapeImportSource cmp;
    EXPECT_FALSE(cmp.Open({Path("shape.cmp")}, false));
    EXPECT_EQ(cmp.Error(), "Unsupported image format: CMP");

    CShapeImportSource movie;
    // A missing movie gives a fixed message without its path.
    EXPECT_FALSE(movie.Open({Path("none.avi")}, true));
    EXPECT_EQ(movie.Error(), "Error initializing AVI.");
}

TEST_F(ShapeImportConversionTest, MovieFramesComeTopRowFirst)
{
    CMovieWriterSettings settings;
    settings.width = 4;
    settings.height = 2;
    settings.bottomUp = false;
    CMovieWriter writer;
    ASSERT_TRUE(writer.Open(Path("clip.avi"), settings));
    for (int frame = 0; frame < 3; ++frame)
    {
        // Top row the frame's shade of red, bottom row blue.
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 8; ++i)
        {
            const bool top = i < 4;
            // The top row's red is 60, 120 and 180 for frames 0, 1 and 2.
            const std::uint8_t shade = static_cast<std::uint8_t>(60 * (frame + 1));
            rgba.insert(rgba.end(), {top ? shade : std::uint8_t(0), 0, top ? std::uint8_t(0) : std::uint8_t(255), 255});
        }
        ASSERT_TRUE(writer.WriteFrame(rgba.data()));
    }
    ASSERT_TRUE(writer.Close());

    CShapeImportSource source;
    ASSERT_TRUE(source.Open({Path("clip.avi")}, true)) << source.Error();
    EXPECT_EQ(source.FrameCount(), 3);
    EXPECT_FALSE(source.HasAlpha());
    CImage picture;
    ASSERT_TRUE(source.ReadFrame(2, picture)) << source.Error();
    // Frame 2 has red 180 on row 0 and blue on row 1, so rows come back in the order they were
    // written.
    EXPECT_EQ(picture.Pixel(0, 0), (CRgba{180, 0, 0, 255}));
    EXPECT_EQ(picture.Pixel(0, 1), (CRgba{0, 0, 255, 255}));
}
} // namespace
