#pragma once

// Save Output: writes the frames the stage plays, as drawn, into an AVI movie (with the sound of
// a layer's movie when asked) or into numbered picture files (with an alpha channel when asked).
// Starting asks for the file and the options and starts playback at the first frame of the
// range; every paint of a played frame hands its images to CaptureFrame; the frame after the
// last one, the user's Stop or a failure to write ends it.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/media/AviWriter.h"
#include "stage/output/OutputAudio.h"
#include "stage/output/PictureWritePool.h"
#include "stage/painting/PaintPlan.h"

class CGlintmoteApp;
class COutputDialogs;
class COutputStage;

class CSaveOutput
{
public:
    CSaveOutput(CGlintmoteApp& app, COutputStage& stage, COutputDialogs& dialogs);
    CSaveOutput(const CSaveOutput&) = delete;
    // The option dialogs (not owned).
    void SetDialogs(COutputDialogs& dialogs) { m_dialogs = &dialogs; }
    CSaveOutput& operator=(const CSaveOutput&) = delete;

    // Starts output when none runs, else stops it; with askToStop the user is asked first
    // ("Stop the output?") while playback waits.
    void SaveOutput(bool askToStop);
    bool IsRunning() const;
    // Stops the output at once, without asking: what was written is kept.
    void Stop();

    // After a played frame was painted (the current frame already advanced), inside the paint.
    void CaptureFrame(const CPaintPlan& plan);

    // Writes the sound of the frame drawn into the movie; true when there is none to write.
    bool CopyAudioFrame(int drawnFrame);

    // The values of the last start.
    const std::string& OutputName() const { return m_outputName; }
    const std::string& OutputExtension() const { return m_outputExt; }
    int OutputWidth() const { return m_outputWidth; }
    int OutputWidthUnpadded() const { return m_outputWidthUnpadded; }
    int OutputHeight() const { return m_outputHeight; }
    bool OutputToAvi() const { return m_outputToAvi; }
    std::int64_t AudioSamplesWritten() const { return m_audioWritePos; }
    int ImageQuality() const { return m_imageQuality; }
    bool KeepBlackBackground() const { return m_keepBlackBackground; }

private:
    bool Start();
    bool ChooseOutputFile();
    bool CheckPictureType() const;
    bool RunOptions();
    bool StartMovie(int audioLayer);
    void SetUpAudio(int audioLayer);
    bool MakeBuffers();
    // The workers that write the pictures of a sequence.
    bool StartPictureWriters();
    // Hands the frame in m_outputPixels over to the workers, to be written as `fileName`; false
    // once a frame before could not be written.
    bool WritePicture(const std::string& fileName);
    // Waits for the pictures in hand; when one could not be written, says so.
    void FinishPictures();
    void ReadBlock(PaintImage image, int bytesPerPixel, std::vector<std::uint8_t>& pixels);
    // Reads the frame and hands it to a worker thread, which encodes it while the next frame is
    // painted; first waits for the frame handed over before.
    bool WriteMovieFrame(int drawnFrame);
    // On the worker: the frame in m_encodingPixels and its sound into the movie.
    bool EncodeMovieFrame(int drawnFrame);
    // Waits for the frame being encoded; when it was refused, says so and returns false.
    bool FinishEncodingFrame();
    // After a frame could not be written: the message is shown (after the paint).
    void FailFrame(const std::string& text);
    // From inside a paint: output stops once the paint is over, and captures nothing before.
    void StopAfterPaint();

    CGlintmoteApp& m_app;
    COutputStage& m_stage;
    COutputDialogs* m_dialogs;

    std::string m_outputName;
    std::string m_outputExt;
    int m_outputWidth = 0;
    int m_outputWidthUnpadded = 0;
    int m_outputHeight = 0;
    int m_imageQuality = 32;
    int m_tifFormat = 87;
    bool m_keepBlackBackground = false;
    bool m_singleImage = false;
    bool m_outputToAvi = false;
    bool m_stopPending = false;
    std::vector<std::uint8_t> m_outputPixels;
    std::vector<std::uint8_t> m_alphaPixels;
    CAviWriter m_aviWriter;
    std::optional<COutputAudio> m_audio;
    std::vector<std::uint8_t> m_audioBuffer;
    std::int64_t m_audioWritePos = 0;
    // The movie frame the worker encodes, and why it was refused. While it runs, only the worker
    // touches the writer, the sound and these.
    std::vector<std::uint8_t> m_encodingPixels;
    std::string m_encodingError;
    // Last, so that it is waited for before the writer goes.
    std::future<bool> m_encodingFrame;
    // The pictures being written; they own what they write.
    std::unique_ptr<CPictureWritePool> m_pictures;
};
