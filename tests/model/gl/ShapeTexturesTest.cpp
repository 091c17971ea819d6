/*
 * Builds shapes from hand-written 8-bit alpha and 32-bit colour frames, has CShapeTextureLists
 * turn them into GL textures in a headless context, and reads the textures back to compare their
 * sizes and texels. Library building fills an alpha list and a luminance list; project building
 * fills an alpha, a grey and a luminance list. In the cases shown, each list holds one texture per
 * frame, shape after shape. Other tests check that rebuilding or freeing deletes the old names and
 * that the caller's unpack state is left as it was. They also check that frames with too few bytes
 * are reported through the scripted UI, while empty frames get blank images without any message.
 */
#include "model/drawing/ShapeTextures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/drawing/TextureGroup.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/support/HeadlessGlContext.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bytesPerLine of 0 means tight rows. Otherwise rows are padded: width 3 with 4 bytes per line
// leaves one pad byte per row.
std::unique_ptr<CTexture> AlphaFrame(int width, int height, Bytes pixels, int bytesPerLine = 0)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = 8;
    frame->m_bytesPerLine = bytesPerLine != 0 ? bytesPerLine : width;
    frame->m_pixels = std::move(pixels);
    return frame;
}

// Colour frames always use tight rows of width * 4 bytes.
std::unique_ptr<CTexture> ColourFrame(int width, int height, Bytes pixels)
{
    auto frame = std::make_unique<CTexture>();
    frame->m_hasColor = 1;
    frame->m_width = width;
    frame->m_height = height;
    frame->m_bitsPerPixel = 32;
    frame->m_bytesPerLine = width * 4;
    frame->m_pixels = std::move(pixels);
    return frame;
}

// Moves the whole frame list into a new shape, keeping its order.
std::unique_ptr<CMultiTexture> Shape(std::vector<std::unique_ptr<CTexture>> frames)
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_frames = std::move(frames);
    return shape;
}

// Collects the frames in argument order and hands them to the overload above.
template <typename... Frames>
std::unique_ptr<CMultiTexture> Shape(Frames... frames)
{
    std::vector<std::unique_ptr<CTexture>> list;
    (list.push_back(std::move(frames)), ...);
    return Shape(std::move(list));
}

// Wraps a single shape in a folder of its own.
std::unique_ptr<CTextureGroup> Folder(std::unique_ptr<CMultiTexture> shape)
{
    auto folder = std::make_unique<CTextureGroup>();
    folder->m_shapes.push_back(std::move(shape));
    return folder;
}

// A 3 x 2 alpha frame: odd width, rows not padded to 4 bytes.
Bytes OddGreyPixels() { return {10, 20, 30, 40, 50, 60}; }

// Colour pixels whose grey values are 128, 62, 137 and 0.
Bytes ColourPixels() { return {255, 255, 255, 128, 100, 50, 25, 255, 0, 224, 44, 255, 9, 9, 9, 0}; }
// The expected luminance bytes for the four ColourPixels texels, in the same order.
Bytes ColourGreys() { return {128, 62, 137, 0}; }
// The alpha bytes of the same four texels.
Bytes ColourAlphas() { return {128, 255, 255, 0}; }

struct CTextureImage
{
    int width = 0;
    int height = 0;
    Bytes texels;
};

// Reads mip level 0 back. A pack alignment of 1 keeps odd rows unpadded in the buffer, so a 3 x 2
// luminance texture reads 6 bytes, not 8. A texture without an image reports a width of 0, and
// then nothing is read.
CTextureImage ReadTexture(std::uint32_t name, GLenum format, int bytesPerTexel)
{
    CTextureImage image;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    image.texels.resize(static_cast<std::size_t>(image.width) * image.height * bytesPerTexel);
    if (!image.texels.empty())
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, image.texels.data());
    }
    return image;
}

void ExpectImage(std::uint32_t name, GLenum format, int bytesPerTexel, int width, int height, const Bytes& texels)
{
    const CTextureImage image = ReadTexture(name, format, bytesPerTexel);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.texels, texels);
}

// Name 0 is never a texture in GL, so it counts as a failure as well.
bool AllAreTextures(const std::vector<std::uint32_t>& names)
{
    for (std::uint32_t name : names)
        if (name == 0 || !glIsTexture(name))
            return false;
    return true;
}

bool NoneIsTexture(const std::vector<std::uint32_t>& names)
{
    for (std::uint32_t name : names)
        if (glIsTexture(name))
            return false;
    return true;
}

class ShapeTexturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_gl.IsValid())
            GTEST_SKIP() << m_gl.FailureReason();
    }

    // GL errors are checked before freeing, so any error raised by the test itself is caught.
    void TearDown() override
    {
        if (m_gl.IsValid())
        {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            m_lists.FreeLibraryTextures();
            m_lists.FreeProjectTextures();
        }
    }

    // Two folders: a 1-frame shape (the odd-width alpha frame) and a 3-frame shape (colour,
    // alpha with padded rows, colour).
    std::vector<std::unique_ptr<CTextureGroup>> SmallLibrary()
    {
        std::vector<std::unique_ptr<CTextureGroup>> folders;
        folders.push_back(Folder(Shape(AlphaFrame(3, 2, OddGreyPixels()))));
        folders.push_back(Folder(Shape(ColourFrame(2, 2, ColourPixels()),
                                       AlphaFrame(3, 2, {1, 2, 3, 0, 4, 5, 6, 0}, 4),
                                       ColourFrame(1, 1, {1, 2, 3, 4}))));
        return folders;
    }

    CHeadlessGlContext m_gl{8, 8};
    CScriptedUserInterface m_ui;
    // m_uiScope is built from m_ui, so it has to be declared after it.
    CCurrentUiScope m_uiScope{m_ui};
    CShapeTextureLists m_lists;
};

TEST_F(ShapeTexturesTest, LibraryGetsBothTexturesOfEveryFrameInOrder)
{
    m_lists.BuildLibraryTextures(SmallLibrary());

    ASSERT_EQ(m_lists.m_libAlphaTextures.size(), 4u);
    ASSERT_EQ(m_lists.m_libLuminanceTextures.size(), 4u);
    EXPECT_TRUE(AllAreTextures(m_lists.m_libAlphaTextures));
    EXPECT_TRUE(AllAreTextures(m_lists.m_libLuminanceTextures));
    std::set<std::uint32_t> distinct(m_lists.m_libAlphaTextures.begin(), m_lists.m_libAlphaTextures.end());
    distinct.insert(m_lists.m_libLuminanceTextures.begin(), m_lists.m_libLuminanceTextures.end());
    // Eight distinct names mean that no two frames and no two lists share a texture.
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_TRUE(m_ui.Shown().empty());

    const auto& alpha = m_lists.m_libAlphaTextures;
    const auto& luminance = m_lists.m_libLuminanceTextures;
    ExpectImage(alpha[0], GL_ALPHA, 1, 3, 2, OddGreyPixels());
    ExpectImage(luminance[0], GL_LUMINANCE, 1, 3, 2, OddGreyPixels());
    // For a colour frame, the alpha list holds the full RGBA image and the luminance list holds
    // the grey values.
    ExpectImage(alpha[1], GL_RGBA, 4, 2, 2, ColourPixels());
    ExpectImage(luminance[1], GL_LUMINANCE, 1, 2, 2, ColourGreys());
    // The padded alpha frame comes back without its pad bytes.
    ExpectImage(alpha[2], GL_ALPHA, 1, 3, 2, {1, 2, 3, 4, 5, 6});
    ExpectImage(luminance[2], GL_LUMINANCE, 1, 3, 2, {1, 2, 3, 4, 5, 6});
    ExpectImage(alpha[3], GL_RGBA, 4, 1, 1, {1, 2, 3, 4});
}

TEST_F(ShapeTexturesTest, ProjectGetsThreeTexturesOfEveryFrameShapeAfterShape)
{
    std::vector<std::unique_ptr<CMultiTexture>> shapes;
    shapes.push_back(Shape(AlphaFrame(1, 1, {7}), AlphaFrame(1, 1, {8}), AlphaFrame(1, 1, {9})));
    shapes.push_back(Shape(AlphaFrame(3, 2, OddGreyPixels()), ColourFrame(2, 2, ColourPixels())));

    m_lists.BuildProjectTextures(shapes);

    for (const auto* list : {&m_lists.m_projAlphaTextures, &m_lists.m_projGreyTextures, &m_lists.m_projLuminanceTextures})
    {
        ASSERT_EQ(list->size(), 5u);
        EXPECT_TRUE(AllAreTextures(*list));
    }
    // Building project textures leaves the library lists untouched.
    EXPECT_TRUE(m_lists.m_libAlphaTextures.empty());

    ExpectImage(m_lists.m_projAlphaTextures[2], GL_ALPHA, 1, 1, 1, {9});
    ExpectImage(m_lists.m_projAlphaTextures[3], GL_ALPHA, 1, 3, 2, OddGreyPixels());
    ExpectImage(m_lists.m_projGreyTextures[3], GL_LUMINANCE, 1, 3, 2, OddGreyPixels());
    ExpectImage(m_lists.m_projLuminanceTextures[3], GL_LUMINANCE, 1, 2, 2, {0, 0, 0, 0});
    ExpectImage(m_lists.m_projAlphaTextures[4], GL_RGBA, 4, 2, 2, ColourPixels());
    ExpectImage(m_lists.m_projGreyTextures[4], GL_LUMINANCE, 1, 2, 2, ColourGreys());
    // For the colour frame, the project luminance list holds each texel's alpha byte.
    ExpectImage(m_lists.m_projLuminanceTextures[4], GL_LUMINANCE, 1, 2, 2, ColourAlphas());
}

TEST_F(ShapeTexturesTest, RebuildingAndFreeingDeleteTheTextures)
{
    m_lists.BuildLibraryTextures(SmallLibrary());
    const std::vector<std::uint32_t> firstBuild = m_lists.m_libAlphaTextures;

    // Rebuilding from an empty library empties both lists and deletes every name from the first
    // build.
    m_lists.BuildLibraryTextures({});
    EXPECT_TRUE(m_lists.m_libAlphaTextures.empty());
    EXPECT_TRUE(m_lists.m_libLuminanceTextures.empty());
    EXPECT_TRUE(NoneIsTexture(firstBuild));

    std::vector<std::unique_ptr<CMultiTexture>> shapes;
    shapes.push_back(Shape(AlphaFrame(3, 2, OddGreyPixels())));
    m_lists.BuildProjectTextures(shapes);
    // Copies the lists, so the names can still be checked after freeing clears them.
    const CShapeTextureLists built = m_lists;
    m_lists.FreeProjectTextures();
    EXPECT_TRUE(m_lists.m_projAlphaTextures.empty());
    EXPECT_TRUE(m_lists.m_projGreyTextures.empty());
    EXPECT_TRUE(m_lists.m_projLuminanceTextures.empty());
    EXPECT_TRUE(NoneIsTexture(built.m_projAlphaTextures));
    EXPECT_TRUE(NoneIsTexture(built.m_projGreyTextures));
    EXPECT_TRUE(NoneIsTexture(built.m_projLuminanceTextures));

    // Freeing a second time leaves the lists empty, and TearDown then checks that no GL error was
    // raised.
    m_lists.FreeProjectTextures();
    EXPECT_TRUE(m_lists.m_projAlphaTextures.empty());
}

TEST_F(ShapeTexturesTest, BuildLeavesTheCallersUnpackStateAlone)
{
    // The caller's alignment of 4 would pad the odd rows, so the build must change the unpack
    // state while loading and then put it back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_lists.BuildLibraryTextures(SmallLibrary());
    GLint alignment = 0;
    GLint rowLength = -1;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(rowLength, 0);
}

TEST_F(ShapeTexturesTest, FrameWithoutEnoughPixelsIsReportedAndGetsNoImage)
{
    std::vector<std::unique_ptr<CTextureGroup>> folders;
    folders.push_back(Folder(Shape(AlphaFrame(1, 1, {5}))));
    // A 4 x 4 colour frame needs 64 bytes but is given only 3.
    folders.push_back(Folder(Shape(AlphaFrame(1, 1, {5}), ColourFrame(4, 4, {1, 2, 3}))));

    m_lists.BuildLibraryTextures(folders);

    // The messages name folder 1, shape 0 and frame 1, with one message for each library list.
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"Error creating alpha texture 1:0:1",
                                                      "Error creating luminance texture 1:0:1"}));
    // The faulty frame still gets a texture name, but its width reads back as 0, meaning it has no
    // image.
    ASSERT_EQ(m_lists.m_libAlphaTextures.size(), 3u);
    EXPECT_TRUE(AllAreTextures(m_lists.m_libAlphaTextures));
    EXPECT_EQ(ReadTexture(m_lists.m_libAlphaTextures[2], GL_RGBA, 4).width, 0);
    // The frame before the faulty one is loaded normally.
    ExpectImage(m_lists.m_libAlphaTextures[1], GL_ALPHA, 1, 1, 1, {5});
}

TEST_F(ShapeTexturesTest, ProjectMessagesNameShapeAndFrame)
{
    std::vector<std::unique_ptr<CMultiTexture>> shapes;
    shapes.push_back(Shape(AlphaFrame(1, 1, {5})));
    // A 3 x 2 alpha frame needs 6 bytes and is given 5.
    shapes.push_back(Shape(AlphaFrame(1, 1, {5}), AlphaFrame(3, 2, {1, 2, 3, 4, 5})));

    m_lists.BuildProjectTextures(shapes);

    // Project messages name shape 1 and frame 1, one for each of the three project lists.
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"Error creating project alpha texture 1:1",
                                                      "Error creating project luminance texture 1:1",
                                                      "Error creating project luminance alpha texture 1:1"}));
}

TEST_F(ShapeTexturesTest, EmptyFrameGetsBlankImagesWithoutMessage)
{
    std::vector<std::unique_ptr<CMultiTexture>> shapes;
    shapes.push_back(Shape(ColourFrame(0, 3, {}), AlphaFrame(5, 0, {})));

    m_lists.BuildProjectTextures(shapes);

    EXPECT_TRUE(m_ui.Shown().empty());
    // A frame with zero width or zero height gets a 1 x 1 zero image in each list, in the format
    // of its kind.
    ExpectImage(m_lists.m_projAlphaTextures[0], GL_RGBA, 4, 1, 1, {0, 0, 0, 0});
    ExpectImage(m_lists.m_projGreyTextures[0], GL_LUMINANCE, 1, 1, 1, {0});
    ExpectImage(m_lists.m_projLuminanceTextures[0], GL_LUMINANCE, 1, 1, 1, {0});
    ExpectImage(m_lists.m_projAlphaTextures[1], GL_ALPHA, 1, 1, 1, {0});
    ExpectImage(m_lists.m_projGreyTextures[1], GL_LUMINANCE, 1, 1, 1, {0});
}

}  // namespace
