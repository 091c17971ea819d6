#pragma once

// A picture loaded for a preview, with what its file tells of it.

#include <string>

#include <QImage>

class QPainter;
class QRect;

class CDib
{
public:
    // Loads the picture file. On failure the picture held before stays. True on success.
    bool Load(const std::string& path);
    void Free();

    bool HasBitmap() const { return !m_image.isNull(); }
    // 0 without a picture.
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    // As the file stores the picture: 32 with an alpha channel, 24 for colour, 8 for grey,
    // 1, 4 or 8 with a palette.
    int GetBitsPerPixel() const { return m_bitsPerPixel; }
    // The file's pages (TIF) or 1.
    int GetFrames() const { return m_frames; }

    // Draws the part `source` of the picture into `destination`, stretched when the sizes differ.
    void Draw(QPainter& painter, const QRect& destination, const QRect& source) const;

private:
    QImage m_image;
    int m_bitsPerPixel = 0;
    int m_frames = 0;
};
