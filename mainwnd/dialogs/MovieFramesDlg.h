#pragma once

// "Movie frames": how many frames of a movie or numbered picture sequence a new shape keeps.
// Skipping s frames keeps frames 0, s + 1, 2 (s + 1), ...

#include <QDialog>
#include <string>

class QLabel;
class QSpinBox;

class CMovieFramesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CMovieFramesDlg(QWidget* parent = nullptr);

    // Shows the texts for m_frameCount, m_bytesPerFrame and m_isMovie; call before exec().
    void Initialise();

    QSpinBox* SkipBox() const { return m_skip; }
    QString CountText() const;
    QString ResultText() const;

    // The result: every m_stride-th frame is kept.
    int m_stride = 1;
    int m_bytesPerFrame = 0;
    int m_frameCount = 0;
    int m_isMovie = 1;

private:
    void SkipChanged(int skip);

    int m_initialising = 1;
    QLabel* m_countText = nullptr;
    QLabel* m_resultText = nullptr;
    QSpinBox* m_skip = nullptr;
};

// Frames kept from `frameCount` with every `stride`-th one used.
int KeptFrameCount(int frameCount, int stride);
// "Shape contains %d frames  ( %d KB)"; the size is counted in 64 bits.
std::string ShapeFramesSummary(int frames, int bytesPerFrame);
