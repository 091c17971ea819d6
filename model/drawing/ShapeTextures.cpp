#include "model/drawing/ShapeTextures.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "model/drawing/ColorConversions.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/drawing/TextureGroup.h"
#include "platform/ui/Ui.h"

static_assert(std::is_same_v<GLuint, std::uint32_t>, "texture names are kept as 32-bit values");

namespace {

// Where a frame sits, for the messages; the folder is left out for project shapes.
struct CFramePosition
{
    int folder;
    int shape;
    int frame;
};

constexpr int kNoFolder = -1;

std::string Describe(const char* message, const CFramePosition& at)
{
    std::string text = message;
    if (at.folder != kNoFolder)
        text += std::to_string(at.folder) + ":";
    return text + std::to_string(at.shape) + ":" + std::to_string(at.frame);
}

// What one texture of a frame holds.
enum class TextureContent
{
    ColourOrAlpha,  // the frame's own pixels: RGBA for a colour frame, alpha for the other kind
    Grey,           // each colour pixel's grey value, or an alpha frame's bytes
    AlphaChannel,   // a colour frame's alpha bytes; 2 x 2 zero bytes for an alpha frame
};

enum class BitmapState
{
    Usable,
    Empty,    // width or height 0: nothing to upload
    Missing,  // the pixels do not cover width x height
};

BitmapState CheckBitmap(const CTexture& frame)
{
    if (frame.m_width == 0 || frame.m_height == 0)
        return BitmapState::Empty;
    if (frame.m_width < 0 || frame.m_height < 0)
        return BitmapState::Missing;
    const std::int64_t pixelBytes = frame.BytesPerPixel();
    const std::int64_t rowBytes = frame.m_width * pixelBytes;
    if (frame.m_bytesPerLine < rowBytes || frame.m_bytesPerLine % pixelBytes != 0)
        return BitmapState::Missing;
    const std::int64_t lastByte = (frame.m_height - std::int64_t{1}) * frame.m_bytesPerLine + rowBytes;
    return static_cast<std::int64_t>(frame.m_pixels.size()) >= lastByte ? BitmapState::Usable
                                                                         : BitmapState::Missing;
}

// Unpacking as the frames need it: byte-aligned rows (a grey frame's rows are not padded to 4),
// rows apart as given per upload. The caller's unpack state comes back afterwards.
class CUnpackState
{
public:
    CUnpackState()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_alignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &m_rowLength);
        glGetIntegerv(GL_UNPACK_SKIP_ROWS, &m_skipRows);
        glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &m_skipPixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    }
    ~CUnpackState()
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, m_rowLength);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, m_skipRows);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, m_skipPixels);
    }
    CUnpackState(const CUnpackState&) = delete;
    CUnpackState& operator=(const CUnpackState&) = delete;

private:
    GLint m_alignment = 4;
    GLint m_rowLength = 0;
    GLint m_skipRows = 0;
    GLint m_skipPixels = 0;
};

// Uploads width x height texels of one byte per component, rows rowLength texels apart (0: as
// wide as the image).
void Upload(GLint internalFormat, GLenum format, int width, int height, int rowLength, const std::uint8_t* texels)
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, texels);
}

// An image of zero bytes: it draws nothing in any of the blendings the textures are used with.
void UploadBlank(GLint internalFormat, GLenum format, int size)
{
    static const std::uint8_t zeros[16] = {};
    Upload(internalFormat, format, size, size, 0, zeros);
}

// One byte per pixel of a colour frame, picked or computed from its red, green, blue, alpha.
template <typename ByteOfPixel>
void UploadConvertedColourFrame(const CTexture& frame, ByteOfPixel byteOfPixel)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frame.m_width) * frame.m_height);
    std::uint8_t* out = bytes.data();
    for (int row = 0; row < frame.m_height; ++row)
    {
        const std::uint8_t* pixel = frame.m_pixels.data() + static_cast<std::size_t>(row) * frame.m_bytesPerLine;
        for (int column = 0; column < frame.m_width; ++column, pixel += 4)
            *out++ = byteOfPixel(pixel);
    }
    Upload(GL_LUMINANCE8, GL_LUMINANCE, frame.m_width, frame.m_height, 0, bytes.data());
}

void UploadContent(const CTexture& frame, TextureContent content)
{
    const bool colour = frame.m_hasColor != 0;
    const int rowLength = frame.m_bytesPerLine / frame.BytesPerPixel();
    switch (content)
    {
    case TextureContent::ColourOrAlpha:
        if (colour)
            Upload(GL_RGBA8, GL_RGBA, frame.m_width, frame.m_height, rowLength, frame.m_pixels.data());
        else
            Upload(GL_ALPHA8, GL_ALPHA, frame.m_width, frame.m_height, rowLength, frame.m_pixels.data());
        break;
    case TextureContent::Grey:
        if (colour)
            UploadConvertedColourFrame(frame, [](const std::uint8_t* p) { return GreyValue(p[0], p[1], p[2], p[3]); });
        else
            Upload(GL_LUMINANCE8, GL_LUMINANCE, frame.m_width, frame.m_height, rowLength, frame.m_pixels.data());
        break;
    case TextureContent::AlphaChannel:
        if (colour)
            UploadConvertedColourFrame(frame, [](const std::uint8_t* p) { return p[3]; });
        else
            UploadBlank(GL_LUMINANCE8, GL_LUMINANCE, 2);
        break;
    }
}

void UploadBlankContent(const CTexture& frame, TextureContent content)
{
    if (content != TextureContent::ColourOrAlpha)
        UploadBlank(GL_LUMINANCE8, GL_LUMINANCE, content == TextureContent::AlphaChannel && !frame.m_hasColor ? 2 : 1);
    else if (frame.m_hasColor)
        UploadBlank(GL_RGBA8, GL_RGBA, 1);
    else
        UploadBlank(GL_ALPHA8, GL_ALPHA, 1);
}

// Generates a texture name into `name` and gives it the frame's content. A frame whose pixels
// are missing gets the message and keeps its name without an image; an empty frame, or one whose
// conversion buffer cannot be had, gets a blank image.
void MakeTexture(std::uint32_t& name, const CTexture& frame, TextureContent content,
                 const char* missingBitmapMessage, const CFramePosition& at)
{
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    switch (CheckBitmap(frame))
    {
    case BitmapState::Missing:
        CurrentUi().ShowMessage(Describe(missingBitmapMessage, at));
        return;
    case BitmapState::Empty:
        UploadBlankContent(frame, content);
        return;
    case BitmapState::Usable:
        break;
    }
    try
    {
        UploadContent(frame, content);
    }
    catch (const std::bad_alloc&)
    {
        CurrentUi().ShowMessage(Describe("Error creating grayscale version of texture ", {kNoFolder, at.shape, at.frame}));
        UploadBlankContent(frame, content);
    }
}

// Common set-up of both builders, after the old textures are gone: the lists sized to the frame
// count and texturing set to modulate.
void PrepareBuild(std::initializer_list<std::vector<std::uint32_t>*> lists, std::size_t frameCount)
{
    for (std::vector<std::uint32_t>* list : lists)
        list->assign(frameCount, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void DeleteTextures(std::initializer_list<std::vector<std::uint32_t>*> lists)
{
    for (std::vector<std::uint32_t>* list : lists)
    {
        if (list->empty())
            continue;
        glDeleteTextures(static_cast<GLsizei>(list->size()), list->data());
        list->clear();
    }
}

}  // namespace

void CShapeTextureLists::BuildLibraryTextures(const std::vector<std::unique_ptr<CTextureGroup>>& shapeFolders)
{
    glEnable(GL_TEXTURE_2D);
    FreeLibraryTextures();
    std::size_t frameCount = 0;
    for (const auto& folder : shapeFolders)
        for (const auto& shape : folder->m_shapes)
            frameCount += shape->m_frames.size();
    PrepareBuild({&m_libAlphaTextures, &m_libLuminanceTextures}, frameCount);

    const CUnpackState unpack;
    std::size_t i = 0;
    for (std::size_t folderIndex = 0; folderIndex < shapeFolders.size(); ++folderIndex)
    {
        const CTextureGroup& folder = *shapeFolders[folderIndex];
        for (std::size_t shapeIndex = 0; shapeIndex < folder.m_shapes.size(); ++shapeIndex)
        {
            const CMultiTexture& shape = *folder.m_shapes[shapeIndex];
            for (std::size_t frameIndex = 0; frameIndex < shape.m_frames.size(); ++frameIndex, ++i)
            {
                const CTexture& frame = *shape.m_frames[frameIndex];
                const CFramePosition at{static_cast<int>(folderIndex), static_cast<int>(shapeIndex),
                                        static_cast<int>(frameIndex)};
                MakeTexture(m_libAlphaTextures[i], frame, TextureContent::ColourOrAlpha,
                            "Error creating alpha texture ", at);
                MakeTexture(m_libLuminanceTextures[i], frame, TextureContent::Grey,
                            "Error creating luminance texture ", at);
            }
        }
    }
}

void CShapeTextureLists::BuildProjectTextures(const std::vector<std::unique_ptr<CMultiTexture>>& projectShapes)
{
    glEnable(GL_TEXTURE_2D);
    FreeProjectTextures();
    std::size_t frameCount = 0;
    for (const auto& shape : projectShapes)
        frameCount += shape->m_frames.size();
    PrepareBuild({&m_projAlphaTextures, &m_projGreyTextures, &m_projLuminanceTextures}, frameCount);

    const CUnpackState unpack;
    std::size_t i = 0;
    for (std::size_t shapeIndex = 0; shapeIndex < projectShapes.size(); ++shapeIndex)
    {
        const CMultiTexture& shape = *projectShapes[shapeIndex];
        for (std::size_t frameIndex = 0; frameIndex < shape.m_frames.size(); ++frameIndex, ++i)
        {
            const CTexture& frame = *shape.m_frames[frameIndex];
            const CFramePosition at{kNoFolder, static_cast<int>(shapeIndex), static_cast<int>(frameIndex)};
            MakeTexture(m_projAlphaTextures[i], frame, TextureContent::ColourOrAlpha,
                        "Error creating project alpha texture ", at);
            MakeTexture(m_projGreyTextures[i], frame, TextureContent::Grey,
                        "Error creating project luminance texture ", at);
            MakeTexture(m_projLuminanceTextures[i], frame, TextureContent::AlphaChannel,
                        "Error creating project luminance alpha texture ", at);
        }
    }
}

void CShapeTextureLists::FreeLibraryTextures()
{
    DeleteTextures({&m_libAlphaTextures, &m_libLuminanceTextures});
}

void CShapeTextureLists::FreeProjectTextures()
{
    DeleteTextures({&m_projAlphaTextures, &m_projGreyTextures, &m_projLuminanceTextures});
}
