/*
 * Runs Save Output. Start asks for the output file and the options, makes the buffers and either
 * an AVI writer or a picture write pool, then starts playback. CaptureFrame, called with each
 * paint plan, reads the painted frame back and hands it on, until the frame passes the end or a
 * write fails; Stop then runs after the paint. Movie frames are encoded one at a time on a
 * std::async task, through the m_outputPixels and m_encodingPixels buffers; pictures each give
 * their block to CPictureWritePool. Stop waits for both, closes the movie, reports failures and
 * frees the buffers.
 */
#include "stage/output/SaveOutput.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "model/project/GlintmoteApp.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageFormat.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/Ui.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/output/OutputFormulas.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/OutputPixels.h"
#include "stage/output/OutputStage.h"
#include "stage/view/StageFileFilters.h"
#include "stage/view/StageViewHost.h"
#include "stage/view/StageViewState.h"

namespace
{

// E.g. title "shot" with extension "png" shows "shotxxxx.png".
std::string FileNameFormatNote(const std::string& title, const std::string& extension)
{
    return "Filenames will be in the\nformat:  " + title + "xxxx." + extension;
}

// Copies the compression choices the user made into the app's AVI fields.
void Remember(CGlintmoteApp& app, const CAviCompressOptions& options)
{
    app.m_aviCompressorName = options.m_compressorName;
    app.m_aviQuality = options.m_sliderPosition;
    app.m_aviUseDataRate = options.m_dataRateOn;
    app.m_aviDataRate = options.m_dataRate;
    app.m_aviUseKeyFrames = options.m_keyFramesOn;
    app.m_aviKeyFrameInterval = options.m_keyFrameEvery;
}

// The layers whose movies have sound, in layer order.
std::vector<CLayer*> AudioLayers(CStageContent& content)
{
    std::vector<CLayer*> layers;
    // Only layers whose reader has audio, in m_layers order; the dialog's audio index refers to
    // this list, and SetUpAudio rebuilds it the same way.
    for (auto& layer : content.m_layers)
    {
        if (layer->m_aviReader && layer->m_aviReader->HasAudio())
            layers.push_back(layer.get());
    }
    return layers;
}

// How the read-back blocks of one output become picture files; each worker has its own copy.
struct COutputPictureLayout
{
    int paddedWidth = 0;
    int width = 0;
    int height = 0;
    CImageSaveOptions options;
};

// Writes a read-back block (bottom row first, rows of the padded width, red first) as the picture
// file `name`, trimmed to the width; the text that says why it could not, or an empty one.
std::string SaveOutputImage(const COutputPictureLayout& layout, const std::string& name,
                            const std::vector<std::uint8_t>& block)
{
    try
    {
        // bitsPerPixel / 8 gives the pixel size of the block: 24 gives 3 bytes, 32 gives 4.
        const CImage picture = PictureFromReadBack(block, layout.paddedWidth, layout.width, layout.height,
                                                   layout.options.bitsPerPixel / 8);
        SaveImage(picture, name, layout.options);
    }
    catch (const std::exception& error)
    {
        // Errors become text instead of escaping, as the pool requires of its write function.
        return "The picture " + name + " could not be written:\n" + error.what();
    }
    return {};
}

} // namespace

// The dialogs are held by pointer and used for both the options and the compression.
CSaveOutput::CSaveOutput(CGlintmoteApp& app, COutputStage& stage, COutputDialogs& dialogs)
    : m_app(app), m_stage(stage), m_dialogs(&dialogs)
{
}

bool CSaveOutput::IsRunning() const
{
    return m_stage.State().m_paint.outputRunning;
}

void CSaveOutput::SaveOutput(bool askToStop)
{
    // The question is asked only when the caller wants it and output is running.
    if (askToStop && IsRunning())
    {
        CStageViewHost& host = m_stage.Host();
        // Playback pauses while the question is open, and resumes only if the app is still
        // playing.
        host.SuspendPlayback();
        const Answer answer = CurrentUi().AskYesNo("Stop the output?", MessageIcon::Question);
        if (m_app.m_playing)
            host.ResumePlayback();
        if (answer != Answer::Yes)
            return;
    }
    // A failed Start still runs Stop, so that a half-made writer or buffers are released.
    if (IsRunning())
        Stop();
    else if (!Start())
        Stop();
}

bool CSaveOutput::Start()
{
    CStageViewState& state = m_stage.State();
    // Per-run state is cleared first, so nothing left from an earlier output is reused.
    m_stopPending = false;
    m_outputPixels.clear();
    m_alphaPixels.clear();
    m_outputToAvi = false;
    if (!ChooseOutputFile() || !RunOptions())
        return false;

    // Output counts as running only after both dialogs succeeded and the buffers were made.
    m_stage.Host().OutputRunningChanged(true);
    state.m_paint.outputRunning = true;
    m_stage.Host().SuspendPreview();
    // Playback drives the frames, so it is started if it is not already running.
    if (!m_app.m_playing)
        m_stage.TogglePlayback();
    return true;
}

bool CSaveOutput::ChooseOutputFile()
{
    CFileDialogOptions options;
    options.title = "Save Output";
    options.filter = kOutputSaveFilter;
    options.defaultExtension = kOutputSaveExtensions;
    const std::optional<std::string> path = CurrentUi().ChooseFileToSave(options);
    if (!path)
        return false;
    const COutputName split = SplitOutputName(*path);
    m_outputName = split.name;
    m_outputExt = split.extension;
    // Picture types are checked up front; a movie skips the check.
    if (m_outputExt != "avi" && !CheckPictureType())
        return false;
    // Only TIF asks for its own options, and cancelling them cancels the output.
    if (m_outputExt == "tif" && !m_dialogs->RunTifOptions(m_tifFormat))
        return false;
    return true;
}

// The type is checked once, before anything runs: the imaging code writes a one-pixel picture of
// it in memory and says what it cannot do.
bool CSaveOutput::CheckPictureType() const
{
    // No save options for the extension means the type is unknown.
    if (!OutputImageOptions(m_outputExt, 24, m_imageQuality, m_tifFormat))
    {
        CurrentUi().ShowMessage("unknown file type.");
        return false;
    }
    try
    {
        // A 1x1 opaque black picture is encoded only to surface a CImageError for a type that
        // cannot be written.
        EncodeImage(CImage(1, 1, CRgba{0, 0, 0, 255}), ImageFormatFromPath("output." + m_outputExt));
    }
    catch (const CImageError& error)
    {
        CurrentUi().ShowMessage(error.what());
        return false;
    }
    return true;
}

bool CSaveOutput::RunOptions()
{
    CStageViewState& state = m_stage.State();
    CStageContent& content = state.m_content;
    const bool movie = m_outputExt == "avi";
    const std::vector<CLayer*> audioLayers = AudioLayers(content);

    COutputOptions options;
    options.stageWidth = content.m_stageWidth;
    options.stageHeight = content.m_stageHeight;
    options.clientWidth = state.m_clientWidth;
    options.clientHeight = state.m_clientHeight;
    // The zoom factor becomes a truncated percent, e.g. 1.5 gives 150 and 1.234 gives 123.
    options.zoomPercent = static_cast<int>(state.m_paint.zoom * 100.0f);
    options.alphaAllowed = OutputTypeAllowsAlpha(m_outputExt);
    options.qualityAllowed = OutputTypeAllowsQuality(m_outputExt);
    options.quality = m_imageQuality;
    options.movie = movie;
    // The dialog shows the opposite flag, so keeping the background shows as unticked.
    options.removeBlackBackground = !m_keepBlackBackground;
    options.startFrame = m_app.m_outputStartFrame;
    options.endFrame = m_app.m_outputEndFrame;
    options.currentFrame = m_app.m_currentFrame;
    options.singleImage = m_app.m_singleImageOutput != 0;
    options.saveAlpha = m_app.m_saveAlpha != 0;
    options.alphaShrink = m_app.m_alphaShrink;
    if (movie)
    {
        // Sound layers are offered only for a movie.
        for (const CLayer* layer : audioLayers)
            options.audioLayers.push_back(layer->m_name);
    }
    if (!m_dialogs->RunOutputOptions(options, m_app))
    {
        // On Cancel only the drag-start zoom is reset; the view and app settings stay as they
        // were.
        state.m_zoomAtDragStart = state.m_paint.zoom;
        return false;
    }

    // The range and the shrink factor are saved with the project.
    const bool projectChanged = options.startFrame != m_app.m_outputStartFrame ||
                                options.endFrame != m_app.m_outputEndFrame ||
                                (options.saveAlpha && options.alphaShrink != m_app.m_alphaShrink);
    m_app.m_outputStartFrame = options.startFrame;
    m_app.m_outputEndFrame = options.endFrame;
    m_app.m_saveAlpha = options.saveAlpha ? 1 : 0;
    m_app.m_singleImageOutput = options.singleImage ? 1 : 0;
    // The shrink factor is kept when alpha is off, as in the projectChanged test above.
    if (options.saveAlpha)
        m_app.m_alphaShrink = options.alphaShrink;
    if (projectChanged)
        m_stage.Host().MarkProjectModified();
    m_outputWidth = options.outputWidth;
    m_outputHeight = options.outputHeight;
    // Scroll and zoom are set before PlaceStage, so the stage is placed for the chosen zoom, e.g.
    // 150% gives 1.5.
    state.m_paint.scrollX = 0.0f;
    state.m_paint.scrollY = 0.0f;
    state.m_paint.zoom = static_cast<float>(options.zoomPercent) * 0.01f;
    state.m_zoomAtDragStart = state.m_paint.zoom;
    state.PlaceStage();
    // Playback starts from the first output frame.
    m_app.m_currentFrame = options.startFrame;
    if (options.qualityAllowed)
        m_imageQuality = options.quality;
    m_keepBlackBackground = !options.removeBlackBackground;
    // Alpha is saved for pictures only; a movie never reads the alpha image.
    state.m_paint.saveAlpha = options.saveAlpha && !movie;
    m_singleImage = options.singleImage && !movie;

    if (movie)
    {
        // -1 asks for no sound.
        if (!StartMovie(options.useAudio ? options.audioLayer : -1))
            return false;
    }
    else if (!m_singleImage &&
             CurrentUi().AskOkCancel(FileNameFormatNote(OutputFileTitle(m_outputName), m_outputExt),
                                     MessageIcon::Information) != Answer::Ok)
    {
        return false;
    }
    // The unpadded width is kept for trimming the pictures; the buffers and the read-back use the
    // padded one.
    m_outputWidthUnpadded = m_outputWidth;
    m_outputWidth = PaddedOutputWidth(m_outputWidth);
    return MakeBuffers();
}

bool CSaveOutput::StartMovie(int audioLayer)
{
    SetUpAudio(audioLayer);
    CAviCompressOptions compression;
    CAviFrameFormat format;
    format.width = m_outputWidth;
    format.height = m_outputHeight;
    format.bitsPerPixel = 24;
    format.imageSize = format.ComputedImageSize();
    if (!m_dialogs->EditCompression(compression, format, RememberedAviChoices(m_app)))
        return false;
    Remember(m_app, compression);
    // The movie plays at the project's frame rate, as the stage plays it.
    if (!m_aviWriter.SetFormat(format, compression.m_compressorName, compression.m_quality,
                               compression.m_keyFramesOn != 0, compression.m_keyFrameEvery,
                               compression.m_dataRateOn != 0, compression.m_dataRate, m_app.m_frameRate))
    {
        CurrentUi().ShowMessage("error on AVI init!", MessageIcon::Stop);
        return false;
    }
    // The movie file is the chosen name with ".avi" added.
    if (!m_aviWriter.Create(m_outputName + ".avi"))
    {
        CurrentUi().ShowMessage("Error initializing AVI\n" + m_aviWriter.LastErrorText(), MessageIcon::Stop);
        return false;
    }
    // From here on MakeBuffers adds the encoding buffer and makes no picture pool.
    m_outputToAvi = true;
    // A failed audio stream is reported, and the movie goes on without sound.
    if (m_audio && !m_aviWriter.CreateAudioStream(m_audio->Format()))
    {
        CurrentUi().ShowMessage("Error creating audio output stream!");
        m_audio.reset();
    }
    return true;
}

void CSaveOutput::SetUpAudio(int audioLayer)
{
    // Sound from an earlier run is dropped before looking for this one.
    m_audio.reset();
    m_audioWritePos = 0;
    const std::vector<CLayer*> layers = AudioLayers(m_stage.State().m_content);
    // -1 or any index outside the list means no sound.
    if (audioLayer < 0 || audioLayer >= static_cast<int>(layers.size()))
        return;
    CLayer& layer = *layers[static_cast<std::size_t>(audioLayer)];
    CPcmAudio sound;
    if (!layer.m_aviReader->ReadAudio(sound))
    {
        CurrentUi().ShowMessage("Error searching to start of audio stream!\n" + layer.m_aviReader->LastError());
        return;
    }
    // The frame-to-sample mapping is built from the layer's image start frame and the project
    // frame rate.
    m_audio.emplace(std::move(sound), layer.m_imageStartFrame, m_app.m_frameRate);
}

bool CSaveOutput::MakeBuffers()
{
    CStageViewState& state = m_stage.State();
    const int bytesPerPixel = state.m_paint.saveAlpha ? 4 : 3;
    // The size is checked before anything is allocated.
    if (!ImageSizeFits(m_outputWidth, m_outputHeight))
    {
        CurrentUi().ShowMessage("Error allocating output buffer!");
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(m_outputWidth) * static_cast<std::size_t>(m_outputHeight);
    // One byte run of padded width x height pixels, e.g. 640 x 480 x 3 = 921600 bytes.
    m_outputPixels.assign(pixels * static_cast<std::size_t>(bytesPerPixel), 0);
    // The encoder works on a second buffer of the same size while the next frame is read.
    if (m_outputToAvi)
        m_encodingPixels.assign(m_outputPixels.size(), 0);
    if (state.m_paint.saveAlpha)
        m_alphaPixels.assign(pixels, 0);
    // A movie needs no picture pool.
    return m_outputToAvi || StartPictureWriters();
}

bool CSaveOutput::StartPictureWriters()
{
    const int bitsPerPixel = m_stage.State().m_paint.saveAlpha ? 32 : 24;
    const std::optional<CImageSaveOptions> options =
        OutputImageOptions(m_outputExt, bitsPerPixel, m_imageQuality, m_tifFormat);
    if (!options)
    {
        CurrentUi().ShowMessage("unknown file type.");
        return false;
    }
    // The first field is the padded width and the second the unpadded one.
    const COutputPictureLayout layout{m_outputWidth, m_outputWidthUnpadded, m_outputHeight, *options};
    // Workers are sized for this machine: one a core, at most four.
    const int workers = CPictureWritePool::WorkerCountForMachine();
    // One frame more than the workers take, so a worker that finishes finds the next one waiting.
    m_pictures = std::make_unique<CPictureWritePool>(
        [layout](const std::string& name, const std::vector<std::uint8_t>& block) {
            return SaveOutputImage(layout, name, block);
        },
        workers, workers + 1);
    return true;
}

void CSaveOutput::Stop()
{
    CStageViewState& state = m_stage.State();
    // Stop can run when output never started, so the cleanup below has to allow for partial
    // set-up.
    const bool wasRunning = state.m_paint.outputRunning;
    state.m_paint.outputRunning = false;
    // Playback is stopped only if it was playing for a running output.
    if (m_app.m_playing && wasRunning)
        m_stage.TogglePlayback();
    // The frame in the worker's hands goes into the movie before it is finished.
    FinishEncodingFrame();
    // Waits for every picture in hand, then reports the first that failed.
    FinishPictures();
    if (m_aviWriter.IsOpen())
    {
        // A movie that was never started (a set-up failure) goes with its file.
        if (!m_aviWriter.Close(wasRunning))
            CurrentUi().ShowMessage("The movie could not be finished:\n" + m_aviWriter.LastErrorText());
    }
    // Sound state is cleared for the next run.
    m_audio.reset();
    m_audioBuffer.clear();
    m_outputToAvi = false;
    state.m_paint.saveAlpha = false;
    // Assigning {} here, not clear(), frees the memory of the large buffers.
    m_outputPixels = {};
    m_alphaPixels = {};
    m_encodingPixels = {};
    // The host hears false only after it heard true in Start.
    if (wasRunning)
        m_stage.Host().OutputRunningChanged(false);
}

// ComputeReadPosition turns the stage placement, zoom, grey-line adjustments and client size into
// the lower-left corner to read from. The block is padded width x height pixels, so `pixels` must
// hold that many times bytesPerPixel.
void CSaveOutput::ReadBlock(PaintImage image, int bytesPerPixel, std::vector<std::uint8_t>& pixels)
{
    const CStageViewState& state = m_stage.State();
    const CStagePaintView& paint = state.m_paint;
    CReadPositionRequest request;
    request.stageLeft = paint.placement.stageRect.left;
    request.stageTop = paint.placement.stageRect.top;
    request.stageHeight = state.m_content.m_stageHeight;
    request.visibleHeight = paint.placement.visibleHeight;
    request.zoom = paint.zoom;
    request.lineAdjH = m_app.m_lineAdjH;
    request.lineAdjV = m_app.m_lineAdjV;
    request.clientWidth = state.m_clientWidth;
    request.clientHeight = state.m_clientHeight;
    request.readWidth = m_outputWidth;
    request.readHeight = m_outputHeight;
    const CReadPosition position = ComputeReadPosition(request);
    m_stage.ReadImage(image, position.x, position.y, m_outputWidth, m_outputHeight, bytesPerPixel, pixels.data());
}

void CSaveOutput::CaptureFrame(const CPaintPlan& plan)
{
    // Paints while stopped, after a stop was asked for, or without capture produce nothing.
    if (!IsRunning() || m_stopPending || !plan.captureOutput)
        return;
    CStageViewState& state = m_stage.State();
    const int frame = m_app.m_currentFrame;
    // The code treats the painted frame as m_currentFrame - 1, while the file name and the end
    // test use m_currentFrame.
    const int drawnFrame = frame - 1;
    const int start = m_app.m_outputStartFrame;
    const int end = m_app.m_outputEndFrame;
    const std::size_t pixelCount = static_cast<std::size_t>(m_outputWidth) * static_cast<std::size_t>(m_outputHeight);
    // Progress is shown once per frame, in the colour pass, not again in the alpha pass.
    if (!plan.alphaPass)
    {
        if (state.m_statusText)
            m_stage.Host().SetWindowTitle(OutputProgressTitle(OutputProgressPercent(frame, start, end), *state.m_statusText));
        m_stage.Host().ShowOutputProgress(drawnFrame, start, end);
    }

    const std::string fileName = OutputFrameFileName(m_outputName, m_outputExt, frame, m_singleImage);
    bool written = true;
    if (m_outputToAvi)
    {
        written = WriteMovieFrame(drawnFrame);
    }
    else if (!state.m_paint.saveAlpha)
    {
        ReadBlock(PaintImage::Colour, 3, m_outputPixels);
        written = WritePicture(fileName);
    }
    else
    {
        // With motion blur, colour and alpha are read in one paint; otherwise the colour pass
        // reads colour and returns, and the alpha pass adds alpha and writes the picture.
        const bool motionBlur = plan.kind == PaintKind::PlayingMotionBlur;
        if (motionBlur || !plan.alphaPass)
            ReadBlock(PaintImage::Colour, 4, m_outputPixels);
        if (!motionBlur && !plan.alphaPass)
            return;
        ReadBlock(PaintImage::Alpha, 1, m_alphaPixels);
        CombineColourAndAlpha(m_outputPixels.data(), m_alphaPixels.data(), pixelCount, m_keepBlackBackground);
        written = WritePicture(fileName);
    }
    // Stops after a failed write or once past the end, e.g. with end 119 the capture at frame 120
    // is written and then stops.
    if (!written || frame > end)
        StopAfterPaint();
}

void CSaveOutput::StopAfterPaint()
{
    // No further frame is played meanwhile.
    m_stage.Host().SuspendPlayback();
    // m_stopPending makes CaptureFrame ignore paints that come before the deferred Stop.
    m_stopPending = true;
    m_stage.RunAfterPaint([this] {
        m_stopPending = false;
        // Output may have been stopped in the meantime, so Stop runs only if it is still running.
        if (IsRunning())
            Stop();
    });
}

bool CSaveOutput::WriteMovieFrame(int drawnFrame)
{
    // The new frame is read before waiting, while the previous encoding still holds
    // m_encodingPixels.
    ReadBlock(PaintImage::Colour, 3, m_outputPixels);
    if (!FinishEncodingFrame())
        return false;
    // Swapped only after the previous task has ended, so no task touches the buffer being
    // refilled.
    std::swap(m_outputPixels, m_encodingPixels);
    // The task uses this object's members; Stop waits for it through FinishEncodingFrame before
    // freeing the buffers.
    m_encodingFrame = std::async(std::launch::async, [this, drawnFrame] { return EncodeMovieFrame(drawnFrame); });
    return true;
}

bool CSaveOutput::EncodeMovieFrame(int drawnFrame)
{
    // The pixel count includes the padding columns, as the buffer holds padded rows.
    SwapRedAndBlue(m_encodingPixels.data(), m_encodingPixels.size() / 3, 3);
    if (!CopyAudioFrame(drawnFrame))
    {
        m_encodingError = "The sound of frame " + std::to_string(drawnFrame + 1) + " could not be written:\n" +
                          m_aviWriter.LastErrorText();
        return false;
    }
    if (!m_aviWriter.WriteFrame(m_encodingPixels.data()))
    {
        m_encodingError = "Frame " + std::to_string(drawnFrame + 1) + " could not be written to the movie:\n" +
                          m_aviWriter.LastErrorText();
        return false;
    }
    return true;
}

bool CSaveOutput::FinishEncodingFrame()
{
    // No task, or one that succeeded, counts as finished; get() consumes the future, so a second
    // call returns true.
    if (!m_encodingFrame.valid() || m_encodingFrame.get())
        return true;
    // m_encodingError was set by the task before it returned false, and get() orders that write
    // before this read.
    FailFrame(m_encodingError);
    return false;
}

bool CSaveOutput::CopyAudioFrame(int drawnFrame)
{
    if (!m_audio || !m_aviWriter.IsOpen())
        return true;
    // An empty buffer means this frame has no samples to write.
    m_audio->FrameSamples(drawnFrame, m_audioBuffer);
    if (m_audioBuffer.empty())
        return true;
    if (!m_aviWriter.WriteAudio(m_audioBuffer.data(), m_audioBuffer.size()))
        return false;
    // Bytes over BlockAlign give sample frames, e.g. 16-bit stereo with BlockAlign 4 makes 7056
    // bytes into 1764.
    m_audioWritePos += static_cast<std::int64_t>(m_audioBuffer.size()) / m_audio->Format().BlockAlign();
    return true;
}

bool CSaveOutput::WritePicture(const std::string& fileName)
{
    // The block goes with its frame; the next frame is read into a new one.
    std::vector<std::uint8_t> block(m_outputPixels.size());
    std::swap(block, m_outputPixels);
    // The pool owns the filled block from here; false once an earlier picture has failed.
    return m_pictures->Write(fileName, std::move(block));
}

void CSaveOutput::FinishPictures()
{
    if (!m_pictures)
        return;
    const std::optional<std::string> failure = m_pictures->Finish();
    // Destroying the pool joins its workers.
    m_pictures.reset();
    if (failure)
        FailFrame(*failure);
}

void CSaveOutput::FailFrame(const std::string& text)
{
    // All output failures are reported through this one message.
    CurrentUi().ShowMessage(text + "\nOutput has stopped.", MessageIcon::Stop);
}
