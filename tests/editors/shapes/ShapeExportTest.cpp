// A shape's frames written as pictures.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "editors/shapes/ShapeExport.h"
#include "model/drawing/MultiTexture.h"

TEST(ShapeExport, TypesAndFileNames)
{
    // Extension matching ignores case: "BMP", "tga" and "Tif" all map to their types.
    EXPECT_EQ(ShapeExportType("/a/x.BMP"), EShapeExportType::Bmp);
    EXPECT_EQ(ShapeExportType("/a/x.tga"), EShapeExportType::Tga);
    EXPECT_EQ(ShapeExportType("/a/x.Tif"), EShapeExportType::Tif);
    // An unknown extension gives an empty result; in "/a.b/x" the dot belongs to a directory, so
    // the file itself has no extension.
    EXPECT_FALSE(ShapeExportType("/a/x.png"));
    EXPECT_FALSE(ShapeExportType("/a.b/x"));
    // One frame keeps the path as given, while several frames insert a four-digit, zero-padded
    // index counting from 0 before the extension.
    EXPECT_EQ(ShapeExportFileNames("/a/x.tga", 1), (std::vector<std::string>{"/a/x.tga"}));
    EXPECT_EQ(ShapeExportFileNames("/a/x.tga", 3),
              (std::vector<std::string>{"/a/x0000.tga", "/a/x0001.tga", "/a/x0002.tga"}));
}

TEST(ShapeExport, FramesBecomePicturesRowZeroOnTop)
{
    CTexture grey;
    grey.m_width = 2;
    grey.m_height = 2;
    grey.m_bitsPerPixel = 8;
    grey.m_bytesPerLine = 2;
    grey.m_pixels = {10, 20, 30, 40};
    // A 2 x 2 frame of one byte a pixel, with rows packed two bytes apart.
    const std::optional<CImage> greyImage = ShapeFrameImage(grey);
    ASSERT_TRUE(greyImage);
    // Byte 1 is pixel (1, 0) and byte 2 is pixel (0, 1), so the pixels' row 0 is the picture's top
    // row; the grey value fills all four channels, alpha included.
    EXPECT_EQ(greyImage->Pixel(1, 0), (CRgba{20, 20, 20, 20}));
    EXPECT_EQ(greyImage->Pixel(0, 1), (CRgba{30, 30, 30, 30}));

    CMultiTexture shape;
    auto color = std::make_unique<CTexture>();
    color->m_hasColor = 1;
    color->m_width = 4;
    color->m_height = 4;
    color->m_bitsPerPixel = 32;
    color->m_bytesPerLine = 16;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Row 0 has red 200, so a picture stored upside down would show it at the bottom; the
            // other rows have red 10·y + x and green 50·x.
            const auto value = static_cast<std::uint8_t>(y == 0 ? 200 : 10 * y + x);
            color->m_pixels.insert(color->m_pixels.end(), {value, static_cast<std::uint8_t>(x * 50), 7, 255});
        }
    shape.m_frames.push_back(std::move(color));
    QTemporaryDir dir;
    for (const char* extension : {"tga", "bmp"})
    {
        const std::string path = dir.filePath(QStringLiteral("x.%1").arg(QLatin1String(extension))).toStdString();
        CImageSaveOptions options;
        options.bitsPerPixel = 32;
        // An empty string means the write succeeded.
        ASSERT_EQ(WriteShapeFrames(shape, {path}, options), "");
        const CLoadedImage loaded = LoadImage(path);
        // At (3, 0) red is 200 and green is 3·50 = 150; at (2, 3) red is 10·3 + 2 = 32 and green
        // is 2·50 = 100, in both file types.
        EXPECT_EQ(loaded.image.Pixel(3, 0), (CRgba{200, 150, 7, 255})) << extension;
        EXPECT_EQ(loaded.image.Pixel(2, 3), (CRgba{32, 100, 7, 255})) << extension;
    }
}
