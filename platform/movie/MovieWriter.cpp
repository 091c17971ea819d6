/*
 * Writes an AVI movie through FFmpeg into a CSafeFileWriter, which replaces the target file only
 * when Close commits it. Open checks the settings and sets up the video stream, with either an
 * FFmpeg encoder or raw storage. It also builds a scaler from the caller's pixel layout to the
 * stored format, allocates the first frame and creates the file. AddAudioStream may follow, but
 * only before the header, which the first WriteFrame, WriteAudio or Close writes. Each frame is
 * converted into a frame the encoder has released, then encoded or stored raw. After the state
 * exists, any failure marks it failed: writes are refused from then on, and Close only discards.
 */
#include "platform/movie/MovieWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/SafeFileWriter.h"
#include "platform/movie/FfmpegSupport.h"

extern "C"
{
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace
{

// Bytes the muxer gathers before it hands them to the file.
constexpr int kOutputBufferBytes = 64 * 1024;

// Frees a muxer context without touching its pb, which belongs to the state's fileOutput.
struct COutputFree
{
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
using COutputPtr = std::unique_ptr<AVFormatContext, COutputFree>;

struct CFileOutputFree
{
    // avio_context_free leaves the buffer alone, and FFmpeg may have replaced the buffer it was
    // given, so the one the context holds now is freed first.
    void operator()(AVIOContext* context) const
    {
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};
using CFileOutputPtr = std::unique_ptr<AVIOContext, CFileOutputFree>;

int FfmpegError(const CFileWriteError& error)
{
    return AVERROR(error.ErrorNumber());
}

// Callback for the muxer's writes. No exception may pass into FFmpeg's C code, so a write error
// becomes the negative AVERROR of its errno; on success the whole size counts as written.
int WriteToFile(void* file, std::uint8_t* bytes, int size)
{
    try
    {
        static_cast<CSafeFileWriter*>(file)->Write(bytes, std::size_t(size));
        return size;
    }
    catch (const CFileWriteError& error)
    {
        return FfmpegError(error);
    }
}

// AVSEEK_SIZE asks for the file's size instead of a move. AVSEEK_FORCE is masked off before the
// remaining whence goes to Seek.
std::int64_t SeekInFile(void* opaque, std::int64_t offset, int whence)
{
    auto& file = *static_cast<CSafeFileWriter*>(opaque);
    try
    {
        if (whence & AVSEEK_SIZE)
            return file.Size();
        return file.Seek(offset, whence & ~AVSEEK_FORCE);
    }
    catch (const CFileWriteError& error)
    {
        return FfmpegError(error);
    }
}

// The muxer's output into the writer's file, which checks every write.
CFileOutputPtr FileOutput(CSafeFileWriter& file)
{
    // Allocated with av_malloc, because FFmpeg may free or replace this buffer.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kOutputBufferBytes));
    if (buffer == nullptr)
        return nullptr;
    // Write flag 1 and no read callback: the context only writes, but it can seek, so the muxer
    // can go back to earlier bytes.
    CFileOutputPtr output(avio_alloc_context(buffer, kOutputBufferBytes, 1, &file, nullptr, WriteToFile, SeekInFile));
    // The deleter never runs for a null context, so the buffer is freed here.
    if (!output)
        av_free(buffer);
    return output;
}

AVPixelFormat InputPixelFormat(CMoviePixelLayout layout)
{
    switch (layout)
    {
    case CMoviePixelLayout::Rgba32: return AV_PIX_FMT_RGBA;
    case CMoviePixelLayout::Bgra32: return AV_PIX_FMT_BGRA;
    case CMoviePixelLayout::Bgr24: return AV_PIX_FMT_BGR24;
    }
    return AV_PIX_FMT_NONE;
}

// 8-bit PCM is unsigned and wider samples are signed little-endian. Any other width is taken as 32
// bits; AddAudioStream checks the format before asking.
AVCodecID PcmCodec(int bitsPerSample)
{
    switch (bitsPerSample)
    {
    case 8: return AV_CODEC_ID_PCM_U8;
    case 16: return AV_CODEC_ID_PCM_S16LE;
    case 24: return AV_CODEC_ID_PCM_S24LE;
    default: return AV_CODEC_ID_PCM_S32LE;
    }
}

// The frames keep their size, so the scaler only repacks the pixels, exactly. For an RGB target
// it turns on full chroma interpolation by itself unless told to scale fast bilinearly, and it
// has none for 15-bit RGB (and says so); fast bilinear reaches the same exact repacking there.
int ScaleFlags(AVPixelFormat storedFormat)
{
    const int scaling = storedFormat == AV_PIX_FMT_RGB555LE ? SWS_FAST_BILINEAR : SWS_POINT;
    return scaling | SWS_ACCURATE_RND | SWS_BITEXACT;
}

// 0..10000 onto a scale that runs from worst to best.
int ScaleQuality(int quality, int worst, int best)
{
    // Integer division truncates toward zero: quality 7500 on 31..2 gives 31 - 21 = 10, and on
    // 51..0 gives 51 - 38 = 13.
    return worst + (best - worst) * quality / 10000;
}

// The scaler rounds alpha going into a separate plane (128 becomes 129), which would make
// lossless movies lossy; the alpha bytes are copied as they are instead.
void CopyAlphaPlane(const std::uint8_t* firstRow, int stride, AVFrame& frame)
{
    // Byte 3 of each 4-byte pixel is alpha in both RGBA and BGRA input. The stride is negative for
    // bottom-up input, hence the signed offset.
    for (int y = 0; y < frame.height; ++y)
    {
        const std::uint8_t* pixel = firstRow + std::ptrdiff_t(stride) * y + 3;
        std::uint8_t* alpha = frame.data[3] + std::ptrdiff_t(frame.linesize[3]) * y;
        for (int x = 0; x < frame.width; ++x, pixel += 4)
            alpha[x] = *pixel;
    }
}

} // namespace

struct CMovieWriter::CState
{
    CMovieWriterSettings settings;
    // Declared before the muxer that writes into it, so that it goes after it.
    std::unique_ptr<CSafeFileWriter> file;
    // Declared before output, so the muxer goes before the output context its pb points at.
    CFileOutputPtr fileOutput;
    COutputPtr output;
    // Owned by output; audio stays null unless AddAudioStream creates it.
    AVStream* video = nullptr;
    AVStream* audio = nullptr;
    CPcmFormat audioFormat;
    // No encoder for raw frames: they are stored as the converted bitmap rows.
    CCodecContextPtr encoder;
    AVPixelFormat storedFormat = AV_PIX_FMT_NONE;
    CScaleContextPtr scale;
    // The frames given to the encoder, and the one being filled. Encoders with frame threads
    // hold several frames at once, each until it is coded.
    std::vector<CFramePtr> frames;
    // Points at the frame in frames that ConvertInput fills next. Moving a unique_ptr within the
    // vector keeps the frame's address, so this pointer stays valid.
    AVFrame* frame = nullptr;
    CPacketPtr packet{av_packet_alloc()};
    // Once the header is written the streams are fixed, so AddAudioStream is refused from then on.
    bool headerWritten = false;
    // Set by Fail. From then on only Close and Discard do anything, and Close does not commit.
    bool failed = false;
    // Counts the frames accepted so far; it is also the next frame's timestamp, in frames.
    int framesWritten = 0;
    std::int64_t samplesWritten = 0;
};

CMovieWriter::CMovieWriter() = default;

// An open writer is finished and committed on destruction, as Close would do it. The result is
// lost, so callers who need it call Close themselves.
CMovieWriter::~CMovieWriter()
{
    if (m_state)
        Close();
}

int CMovieWriter::RowBytes(CMoviePixelLayout layout, int width)
{
    // Rows are padded to a multiple of 4 bytes: width 10 gives 32 bytes in Bgr24 (30 + 2 padding)
    // and 40 in the 4-byte layouts.
    const int bytesPerPixel = layout == CMoviePixelLayout::Bgr24 ? 3 : 4;
    return (width * bytesPerPixel + 3) & ~3;
}

bool CMovieWriter::Fail(const std::string& text)
{
    m_lastError = text;
    if (m_state)
        m_state->failed = true;
    return false;
}

bool CMovieWriter::Open(const std::string& path, const CMovieWriterSettings& settings)
{
    if (m_state)
        Close();
    m_lastError.clear();
    RouteFfmpegLog();
    // Only an encoder this build offers can be used; an unknown name is refused before any state
    // is made.
    const CMovieEncoder* encoder = FindMovieEncoder(settings.encoderName);
    if (encoder == nullptr)
    {
        m_lastError = "The compressor \"" + settings.encoderName + "\" is not available.";
        return false;
    }
    // These checks come before the state exists, so failing them leaves the writer closed.
    if (settings.width <= 0 || settings.height <= 0 ||
        av_image_check_size(unsigned(settings.width), unsigned(settings.height), 0, nullptr) < 0 ||
        settings.frameRate <= 0)
    {
        m_lastError = "The movie's frame size or rate is invalid.";
        return false;
    }
    // For example, an encoder with a size multiple of 2 refuses a width of 321.
    if (settings.width % encoder->sizeMultiple != 0 || settings.height % encoder->sizeMultiple != 0)
    {
        m_lastError = encoder->name + " needs a frame width and height that are multiples of " +
                      std::to_string(encoder->sizeMultiple) + ".";
        return false;
    }

    // From here on, a failure goes through Fail, which leaves the writer open but failed until
    // Close or Discard.
    m_state = std::make_unique<CState>();
    CState& state = *m_state;
    state.settings = settings;
    if (!state.packet)
        return Fail("Out of memory.");

    AVFormatContext* output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "avi", nullptr) < 0 || output == nullptr)
        return Fail("The AVI format is not available.");
    state.output.reset(output);
    state.video = avformat_new_stream(output, nullptr);
    if (state.video == nullptr)
        return Fail("Out of memory.");
    // One tick per frame. The muxer may still change time_base when it writes the header.
    state.video->time_base = AVRational{1, settings.frameRate};
    state.video->avg_frame_rate = AVRational{settings.frameRate, 1};

    const bool hasAlpha = settings.layout != CMoviePixelLayout::Bgr24;
    // Frames in either 4-byte layout are stored in the encoder's alpha format. For encoders that
    // keep no alpha, that is the same format as the other.
    const std::string& pixelFormat = hasAlpha ? encoder->alphaPixelFormat : encoder->pixelFormat;
    state.storedFormat = av_get_pix_fmt(pixelFormat.c_str());
    // Raw frames bypass any encoder. The stream's parameters are filled in by hand, with the depth
    // taken from the format's descriptor (24 for bgr24, 32 for bgra).
    if (encoder->name == kUncompressedEncoderName)
    {
        AVCodecParameters* parameters = state.video->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_VIDEO;
        parameters->codec_id = AV_CODEC_ID_RAWVIDEO;
        parameters->codec_tag = 0;
        parameters->width = settings.width;
        parameters->height = settings.height;
        parameters->format = state.storedFormat;
        parameters->bits_per_coded_sample = av_get_bits_per_pixel(av_pix_fmt_desc_get(state.storedFormat));
    }
    else if (!OpenVideoEncoder(*encoder, pixelFormat))
    {
        return false;
    }

    const AVPixelFormat inputFormat = InputPixelFormat(settings.layout);
    // Input and output are the same size, so the scaler only repacks the caller's pixels into the
    // stored format; raw frames go through it too.
    state.scale.reset(sws_getContext(settings.width, settings.height, inputFormat, settings.width,
                                     settings.height, state.storedFormat, ScaleFlags(state.storedFormat),
                                     nullptr, nullptr, nullptr));
    if (!state.scale)
        return Fail("The frames cannot be converted for " + encoder->name + ".");
    // The first frame is allocated now, so a lack of memory shows at Open rather than at the first
    // frame.
    if (!TakeFreeFrame())
        return false;

    try
    {
        // The file is created last, after every step that can fail without leaving a file behind.
        state.file = std::make_unique<CSafeFileWriter>(path);
    }
    catch (const CFileWriteError& error)
    {
        // The state is dropped here, so this failure leaves the writer closed, not failed.
        m_state.reset();
        m_lastError = "The movie file cannot be created: " + std::string(error.what());
        return false;
    }
    state.fileOutput = FileOutput(*state.file);
    if (!state.fileOutput)
        return Fail("Out of memory.");
    output->pb = state.fileOutput.get();
    return true;
}

bool CMovieWriter::OpenVideoEncoder(const CMovieEncoder& encoder, const std::string& pixelFormat)
{
    CState& state = *m_state;
    const CMovieWriterSettings& settings = state.settings;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.codecName.c_str());
    state.encoder.reset(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (!state.encoder)
        return Fail("The compressor \"" + encoder.name + "\" cannot be opened.");
    AVCodecContext& context = *state.encoder;
    context.width = settings.width;
    context.height = settings.height;
    // The format names come from the encoder table, and the availability check has already
    // confirmed that the encoder takes them.
    context.pix_fmt = av_get_pix_fmt(pixelFormat.c_str());
    context.time_base = AVRational{1, settings.frameRate};
    context.framerate = AVRational{settings.frameRate, 1};
    // An AVI stream has no presentation times, so frames are never reordered.
    context.max_b_frames = 0;
    // Without a positive setting, the encoder's own key frame distance stays.
    if (encoder.hasKeyFrames && settings.keyFrameEvery > 0)
    {
        context.gop_size = settings.keyFrameEvery;
        // With keyFrameEvery 15, an encoder that counts the frames between key frames gets 14, and
        // the others get 15.
        context.keyint_min = encoder.countsFramesBetweenKeyFrames ? settings.keyFrameEvery - 1 : settings.keyFrameEvery;
    }

    AVDictionary* options = nullptr;
    if (encoder.hasDataRate && settings.dataRate > 0)
    {
        // The data rate is taken in kilobytes per second and turned into bits per second: 100
        // gives 819200. It takes the place of any quality setting.
        context.bit_rate = std::int64_t(settings.dataRate) * 1024 * 8;
    }
    else if (settings.quality >= 0)
    {
        const int quality = std::min(settings.quality, 10000);
        if (encoder.quality == CMovieQualityControl::QuantiserScale)
        {
            context.flags |= AV_CODEC_FLAG_QSCALE;
            // QSCALE makes the encoder use this fixed quantiser, in FFmpeg's lambda units; quality
            // 7500 gives quantiser 10.
            context.global_quality = FF_QP2LAMBDA * ScaleQuality(quality, 31, 2);
        }
        else if (encoder.quality == CMovieQualityControl::ConstantRateFactor)
        {
            // Passed as an option because crf is a private option of the encoder. Options
            // avcodec_open2 does not use stay in the dictionary and are freed below.
            av_dict_set_int(&options, "crf", ScaleQuality(quality, 51, 0), 0);
        }
    }
    if (encoder.lossless)
    {
        // Lossless encoders code each frame, or each slice of a frame, on its own, so they give
        // the same bytes on one thread as on several: as many as FFmpeg finds cores for, each
        // coding a frame of its own where the encoder can, else a slice.
        context.thread_count = 0;
        context.thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    if (state.output->oformat->flags & AVFMT_GLOBALHEADER)
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(&context, codec, &options);
    av_dict_free(&options);
    if (opened < 0)
        return Fail("The compressor \"" + encoder.name + "\" refused the frames: " + FfmpegErrorText(opened));
    // Copied after opening, so the stream gets what the encoder set up there, such as its
    // extradata.
    const int copied = avcodec_parameters_from_context(state.video->codecpar, &context);
    if (copied < 0)
        return Fail("Out of memory.");
    return true;
}

bool CMovieWriter::AddAudioStream(const CPcmFormat& format)
{
    if (!Writable())
        return false;
    CState& state = *m_state;
    // The muxer fixes its streams when the header is written.
    if (state.headerWritten || state.audio != nullptr)
    {
        m_lastError = "A sound stream can only be added once, before the first frame.";
        return false;
    }
    if (!format.IsSupported())
    {
        m_lastError = "The sound format is not supported.";
        return false;
    }
    AVStream* audio = avformat_new_stream(state.output.get(), nullptr);
    if (audio == nullptr)
        return Fail("Out of memory.");
    AVCodecParameters* parameters = audio->codecpar;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = PcmCodec(format.bitsPerSample);
    parameters->sample_rate = format.sampleRate;
    av_channel_layout_default(&parameters->ch_layout, format.channels);
    parameters->bits_per_coded_sample = format.bitsPerSample;
    parameters->block_align = format.BlockAlign();
    // For 16-bit stereo at 44100 Hz the block is 4 bytes, giving 44100 × 4 × 8 = 1411200 bits per
    // second.
    parameters->bit_rate = std::int64_t(format.sampleRate) * format.BlockAlign() * 8;
    // One tick per sample frame, so timestamps count samples.
    audio->time_base = AVRational{1, format.sampleRate};
    state.audio = audio;
    state.audioFormat = format;
    return true;
}

bool CMovieWriter::Writable()
{
    if (!m_state)
    {
        m_lastError = "No movie is open for writing.";
        return false;
    }
    if (m_state->failed)
    {
        m_lastError = "The movie failed earlier and takes nothing more.";
        return false;
    }
    return true;
}

int CMovieWriter::WritePacket(AVPacket& packet)
{
    AVFormatContext& output = *m_state->output;
    // The muxer orders the two streams' packets by time and takes over the packet's data; the
    // unref only makes sure the packet is empty for its next use.
    int written = av_interleaved_write_frame(&output, &packet);
    av_packet_unref(&packet);
    // The file's write errors are kept in its context; the muxer does not always pass them on.
    if (written >= 0 && output.pb->error < 0)
        written = output.pb->error;
    return written;
}

// Written lazily, so that AddAudioStream can follow Open; frames, sound and Close all come through
// here first.
bool CMovieWriter::EnsureHeader()
{
    CState& state = *m_state;
    if (state.headerWritten)
        return true;
    AVDictionary* options = nullptr;
    // Raw rows are stored bottom row first, as the frames of uncompressed AVI files are.
    if (!state.encoder)
        av_dict_set(&options, "flipped_raw_rgb", "1", 0);
    const int written = avformat_write_header(state.output.get(), &options);
    av_dict_free(&options);
    if (written < 0)
        return Fail("The movie header cannot be written: " + FfmpegErrorText(written));
    state.headerWritten = true;
    return true;
}

bool CMovieWriter::WriteFrame(const std::uint8_t* pixels)
{
    if (!Writable())
        return false;
    if (pixels == nullptr)
    {
        m_lastError = "No frame was given.";
        return false;
    }
    if (!EnsureHeader() || !ConvertInput(pixels))
        return false;
    // Encoders take the frame itself; raw storage copies its rows into a packet.
    if (!(m_state->encoder ? EncodeFrame(false) : WriteRawFrame()))
        return false;
    // Counted only after success, since the count is the next frame's timestamp.
    ++m_state->framesWritten;
    return true;
}

bool CMovieWriter::TakeFreeFrame()
{
    CState& state = *m_state;
    // The encoder holds a reference to each frame it was given until it has coded it.
    for (const CFramePtr& frame : state.frames)
    {
        // Writable means nothing else holds the frame's buffers, so the encoder is done with it.
        if (av_frame_is_writable(frame.get()))
        {
            state.frame = frame.get();
            return true;
        }
    }
    CFramePtr frame(av_frame_alloc());
    if (!frame)
        return Fail("Out of memory.");
    frame->format = state.storedFormat;
    frame->width = state.settings.width;
    frame->height = state.settings.height;
    // Alignment 0 lets FFmpeg pick the alignment for the current CPU.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return Fail("Out of memory.");
    state.frame = frame.get();
    state.frames.push_back(std::move(frame));
    return true;
}

bool CMovieWriter::ConvertInput(const std::uint8_t* pixels)
{
    CState& state = *m_state;
    const CMovieWriterSettings& settings = state.settings;
    if (!TakeFreeFrame())
        return false;
    const int rowBytes = RowBytes(settings.layout, settings.width);
    const std::uint8_t* source[4] = {pixels};
    int strides[4] = {rowBytes};
    if (settings.bottomUp)
    {
        // Read from the last row up, so that the encoder gets the top row first.
        source[0] = pixels + std::size_t(rowBytes) * std::size_t(settings.height - 1);
        strides[0] = -rowBytes;
    }
    sws_scale(state.scale.get(), source, strides, 0, settings.height, state.frame->data,
              state.frame->linesize);
    // Among the table's stored formats, GBRAP is the only one with a separate alpha plane; the
    // scaler's alpha is overwritten there with the input's bytes.
    if (state.storedFormat == AV_PIX_FMT_GBRAP)
        CopyAlphaPlane(source[0], strides[0], *state.frame);
    return true;
}

bool CMovieWriter::WriteRawFrame()
{
    CState& state = *m_state;
    const AVFrame& frame = *state.frame;
    const int bytesPerPixel = state.video->codecpar->bits_per_coded_sample / 8;
    // Rows are padded to 4 bytes, as in uncompressed AVI frames: width 10 at 3 bytes a pixel gives
    // 32 bytes a row.
    const int rowBytes = (frame.width * bytesPerPixel + 3) & ~3;
    AVPacket& packet = *state.packet;
    if (av_new_packet(&packet, rowBytes * frame.height) < 0)
        return Fail("Out of memory.");
    // Zeroing fills the row padding, which the copy below leaves alone.
    std::memset(packet.data, 0, std::size_t(packet.size));
    for (int row = 0; row < frame.height; ++row)
    {
        // Frame row 0, the top, goes last, so the stored picture is bottom row first, as the
        // header's flipped_raw_rgb option declares.
        std::memcpy(packet.data + std::size_t(rowBytes) * (frame.height - 1 - row),
                    frame.data[0] + std::size_t(frame.linesize[0]) * row,
                    std::size_t(frame.width) * bytesPerPixel);
    }
    packet.flags |= AV_PKT_FLAG_KEY;
    packet.stream_index = state.video->index;
    // The frame counter is rescaled from one tick per frame into the stream's time base; unless
    // the muxer changed it, frame 7 gets timestamp 7.
    packet.pts = packet.dts =
        av_rescale_q(state.framesWritten, AVRational{1, state.settings.frameRate}, state.video->time_base);
    packet.duration = av_rescale_q(1, AVRational{1, state.settings.frameRate}, state.video->time_base);
    const int written = WritePacket(packet);
    if (written < 0)
        return Fail("A movie frame cannot be written: " + FfmpegErrorText(written));
    return true;
}

bool CMovieWriter::EncodeFrame(bool flush)
{
    CState& state = *m_state;
    AVCodecContext& encoder = *state.encoder;
    if (!flush)
    {
        state.frame->pts = state.framesWritten;
        // Carries the fixed quantiser to the encoder with every frame; it is 0 unless QSCALE was
        // set up in OpenVideoEncoder.
        state.frame->quality = encoder.global_quality;
    }
    // A null frame tells the encoder to give up everything it still holds.
    int result = avcodec_send_frame(&encoder, flush ? nullptr : state.frame);
    if (result < 0)
        return Fail("A movie frame cannot be compressed: " + FfmpegErrorText(result));
    for (;;)
    {
        result = avcodec_receive_packet(&encoder, state.packet.get());
        // EAGAIN means the encoder needs more frames; EOF means it is fully drained after a flush.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return Fail("A movie frame cannot be compressed: " + FfmpegErrorText(result));
        AVPacket& packet = *state.packet;
        // The encoder counts in frames, while the stream's time base is whatever the muxer settled
        // on at the header.
        av_packet_rescale_ts(&packet, encoder.time_base, state.video->time_base);
        packet.stream_index = state.video->index;
        result = WritePacket(packet);
        if (result < 0)
            return Fail("A movie frame cannot be written: " + FfmpegErrorText(result));
    }
}

bool CMovieWriter::WriteAudio(const std::uint8_t* samples, std::size_t bytes)
{
    if (!Writable())
        return false;
    CState& state = *m_state;
    if (state.audio == nullptr)
    {
        m_lastError = "The movie has no sound stream.";
        return false;
    }
    const std::size_t blockAlign = std::size_t(state.audioFormat.BlockAlign());
    // Only whole sample frames are taken: with a 4-byte block, 17640 bytes are 4410 samples, a
    // tenth of a second at 44100 Hz, and 17641 bytes are refused.
    if (samples == nullptr || bytes % blockAlign != 0 || bytes > INT32_MAX / 2)
    {
        m_lastError = "The sound does not hold whole samples.";
        return false;
    }
    // An empty write changes nothing and does not write the header.
    if (bytes == 0)
        return true;
    if (!EnsureHeader())
        return false;
    AVPacket& packet = *state.packet;
    if (av_new_packet(&packet, int(bytes)) < 0)
        return Fail("Out of memory.");
    std::memcpy(packet.data, samples, bytes);
    const std::int64_t count = std::int64_t(bytes / blockAlign);
    const AVRational sampleTime{1, state.audioFormat.sampleRate};
    packet.pts = packet.dts = av_rescale_q(state.samplesWritten, sampleTime, state.audio->time_base);
    packet.duration = av_rescale_q(count, sampleTime, state.audio->time_base);
    packet.flags |= AV_PKT_FLAG_KEY;
    packet.stream_index = state.audio->index;
    const int written = WritePacket(packet);
    if (written < 0)
        return Fail("The sound cannot be written: " + FfmpegErrorText(written));
    state.samplesWritten += count;
    return true;
}

bool CMovieWriter::Close()
{
    if (!m_state)
    {
        m_lastError = "No movie is open for writing.";
        return false;
    }
    // A writer that failed earlier skips every step and only drops its state.
    bool finished = !m_state->failed;
    // The header is written even when no frame came, so an empty movie is still a whole file; an
    // encoder is then drained of the frames it still holds.
    if (finished && (!EnsureHeader() || (m_state->encoder && !EncodeFrame(true))))
        finished = false;
    if (finished)
    {
        // Each step runs only if all before it succeeded. Fail returns false, so assigning its
        // result also marks the step as failed.
        const int written = av_write_trailer(m_state->output.get());
        if (written < 0)
            finished = Fail("The movie index cannot be written: " + FfmpegErrorText(written));
    }
    if (finished)
    {
        AVIOContext& fileOutput = *m_state->fileOutput;
        // Buffered bytes reach the file now, and their write errors show only in the context's
        // error field.
        avio_flush(&fileOutput);
        if (fileOutput.error < 0)
            finished = Fail("The movie file cannot be written: " + FfmpegErrorText(fileOutput.error));
    }
    if (finished)
    {
        try
        {
            // Only the commit replaces the target file.
            m_state->file->Commit();
        }
        catch (const CFileWriteError& error)
        {
            finished = Fail("The movie file cannot be saved: " + std::string(error.what()));
        }
    }
    // Unless committed, the file goes with the state and the old file stays.
    m_state.reset();
    return finished;
}

void CMovieWriter::Discard()
{
    // Drops the state with no header, trailer or commit.
    m_state.reset();
}

bool CMovieWriter::IsOpen() const
{
    // Also true after a failure, until Close or Discard.
    return m_state != nullptr;
}

int CMovieWriter::FramesWritten() const
{
    return m_state ? m_state->framesWritten : 0;
}
