#pragma once

// Where the frames of an imported shape come from: the pictures of a list of files or the
// frames of one movie, each as a top-down RGBA picture.

#include <memory>
#include <string>
#include <vector>

#include "platform/imaging/Image.h"
#include "platform/movie/MovieReader.h"

class CShapeImportSource
{
public:
    // Opens the movie, or reads the first picture's description. On failure the message for the
    // user is in Error().
    bool Open(const std::vector<std::string>& files, bool isMovie);

    int FrameCount() const;
    bool IsMovie() const { return m_isMovie; }
    // 32 for a picture file with an alpha channel; a movie's frames have none.
    bool HasAlpha() const { return m_hasAlpha; }
    // Frame `index`; false with Error() set when it cannot be read.
    bool ReadFrame(int index, CImage& picture);
    const std::string& Error() const { return m_error; }
    // The message for frame `index` when it was read but cannot be made into a frame.
    std::string UnusableFrameText(int index) const;

private:
    std::vector<std::string> m_files;
    bool m_isMovie = false;
    bool m_hasAlpha = false;
    std::unique_ptr<CMovieReader> m_movie;
    std::vector<std::uint8_t> m_movieRows;
    std::string m_error;
};
