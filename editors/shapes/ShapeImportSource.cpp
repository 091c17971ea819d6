/*
 * Supplies an import's frames, either from a movie reader or by loading each file, and keeps the
 * last error as a message for the user. Open must succeed before ReadFrame; it sets up the movie
 * reader or reads only the first file's description, from which HasAlpha comes. Frame indices run
 * from 0 to FrameCount() - 1, with one frame per file or per movie frame. Movie frames arrive
 * bottom-up and are turned into top-down pictures.
 */
#include "editors/shapes/ShapeImportSource.h"

#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/imaging/Imaging.h"

namespace
{
// The message for a picture that does not load: the unsupported format's own words, else the
// program's with the reason the file is damaged or unreadable.
std::string LoadFailure(const std::string& path, const CImageError& error)
{
    if (error.kind() == CImageError::Kind::UnsupportedFormat)
        return error.what();
    return "Error loading: " + path + "\n\n" + error.what();
}
} // namespace

bool CShapeImportSource::Open(const std::vector<std::string>& files, bool isMovie)
{
    m_files = files;
    m_isMovie = isMovie;
    // Reset first, so a failed Open keeps no alpha flag or message from an earlier open.
    m_hasAlpha = false;
    m_error.clear();
    if (files.empty())
    {
        m_error = "Error loading: ";
        return false;
    }
    if (isMovie)
    {
        m_movie = std::make_unique<CMovieReader>();
        // A movie that opens but has no frames fails in the same way as one that cannot be opened.
        if (!m_movie->Open(files.front()) || m_movie->FrameCount() < 1)
        {
            m_error = "Error initializing AVI.";
            return false;
        }
        return true;
    }
    try
    {
        // Only the first file is checked, and alpha is taken to mean 32 bits per pixel.
        m_hasAlpha = ReadImageInfo(files.front()).bitsPerPixel == 32;
    }
    catch (const CImageError& error)
    {
        m_error = LoadFailure(files.front(), error);
        return false;
    }
    return true;
}

int CShapeImportSource::FrameCount() const
{
    if (m_isMovie)
        return m_movie ? m_movie->FrameCount() : 0;
    return static_cast<int>(m_files.size());
}

bool CShapeImportSource::ReadFrame(int index, CImage& picture)
{
    if (index < 0 || index >= FrameCount())
        return false;
    if (m_isMovie)
    {
        // m_movieRows is reused from frame to frame as the buffer the reader fills.
        if (!m_movie->ReadFrame(index, m_movieRows))
        {
            m_error = "Error loading AVI frame.";
            return false;
        }
        picture = ImageFromBottomUpRows(m_movie->Width(), m_movie->Height(), m_movieRows.data());
        return true;
    }
    try
    {
        picture = LoadImage(m_files[static_cast<std::size_t>(index)]).image;
    }
    catch (const CImageError& error)
    {
        m_error = LoadFailure(m_files[static_cast<std::size_t>(index)], error);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        m_error = "Error loading: " + m_files[static_cast<std::size_t>(index)];
        return false;
    }
    return true;
}

std::string CShapeImportSource::UnusableFrameText(int index) const
{
    if (m_isMovie)
        return "Error loading AVI frame.";
    return "Error loading: " + m_files[static_cast<std::size_t>(index)];
}
