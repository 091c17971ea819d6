/*
 * Loads a picture file through the imaging library into an RGBA Qt image, keeping the file's bit
 * depth and page count, and draws parts of it with a QPainter.
 */
#include "stage/previews/Dib.h"

#include <new>

#include <QPainter>
#include <QRect>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"

bool CDib::Load(const std::string& path)
{
    try
    {
        const CLoadedImage loaded = LoadImage(path);
        const CImage& image = loaded.image;
        // The QImage wraps the loaded buffer without owning it; copy() gives it its own pixels
        // before `loaded` is destroyed at the end of the block.
        QImage picture = QImage(image.Data(), image.Width(), image.Height(), static_cast<qsizetype>(image.RowBytes()),
                                QImage::Format_RGBA8888)
                             .copy();
        if (picture.isNull())
            return false;
        // Swapped in only after every step has succeeded, so any failure keeps the previous
        // picture and its values.
        m_image.swap(picture);
        m_bitsPerPixel = loaded.info.bitsPerPixel;
        m_frames = loaded.info.pages;
        return true;
    }
    catch (const CImageError&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void CDib::Free()
{
    m_image = QImage();
    m_bitsPerPixel = 0;
    m_frames = 0;
}

void CDib::Draw(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (HasBitmap())
        painter.drawImage(destination, m_image, source);
}
