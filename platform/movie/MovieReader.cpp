/*
 * Reads AVI movies through FFmpeg. Open builds a complete decoding state (demuxer, video decoder,
 * scratch frame and packet) and keeps it only when every check passes, so a failed Open leaves the
 * reader closed. ReadFrame serves a repeated index from the last converted picture. Otherwise
 * MustSeekFor decides between seeking back to a key frame and decoding on; DecodeUntil then feeds
 * packets to the decoder until the wanted frame appears, and StoreFrame converts it to bottom-up
 * RGBA. ReadAudio rereads the file from its start and marks the video position as lost, so the
 * next frame read seeks.
 */
#include "platform/movie/MovieReader.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/movie/FfmpegSupport.h"
#include "platform/imaging/Image.h"

extern "C"
{
#include <libavutil/imgutils.h>
}

namespace
{

// Sound larger than this is taken for a damaged file.
constexpr std::size_t kMaxAudioBytes = std::size_t(1) << 30;

// Within the image limits every frame size computed from a stored depth fits an int.
static_assert(kMaxImagePixels * (kMaxStoredBitsPerPixel / 8) + 3LL * kMaxImageSide <= INT32_MAX);

// Bits per sample for the uncompressed PCM codecs the reader takes; 0 for any other codec,
// compressed ones included.
int PcmBitsOf(AVCodecID id)
{
    switch (id)
    {
    case AV_CODEC_ID_PCM_U8: return 8;
    case AV_CODEC_ID_PCM_S16LE: return 16;
    case AV_CODEC_ID_PCM_S24LE: return 24;
    case AV_CODEC_ID_PCM_S32LE: return 32;
    default: return 0;
    }
}

} // namespace

// Everything an open movie needs, owned together so that Close or a failed Open drops it in one
// step. frame and packet are allocated here and can be null, which OpenMovie checks first.
struct CMovieReader::CState
{
    CInputPtr input;
    CCodecContextPtr decoder;
    CFramePtr frame{av_frame_alloc()};
    CPacketPtr packet{av_packet_alloc()};
    CScaleContextPtr scale;
    AVStream* video = nullptr;
    int frameCount = 0;
    // The frame the decoder gave last; decoding on continues after it while positionKnown.
    int decodedIndex = -1;
    // Whether the demuxer and decoder stand just after decodedIndex. Every failure and every sound
    // read clears it, which forces the next frame read to seek.
    bool positionKnown = false;
    // The last frame handed out, kept so that reading it again needs no decoding.
    int cachedIndex = -1;
    std::vector<std::uint8_t> cachedRgba;
    // Set once the end-of-file null packet has gone to the decoder since the last seek, so that it
    // is sent only once.
    bool flushSent = false;
    CFfmpegLoggedLines loggedLines;

    // With avg_frame_rate set to the inverse of time_base, the rescale is the identity: in a
    // stream with time base 1/25 and start 0, frame 10 is timestamp 10. A missing start time
    // counts as 0.
    std::int64_t TimestampOf(int index) const
    {
        const std::int64_t start = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
        return start + av_rescale_q(index, av_inv_q(video->avg_frame_rate), video->time_base);
    }

    // The inverse of TimestampOf. It rounds to the nearest frame, so a timestamp slightly off
    // still names a frame.
    int IndexOf(std::int64_t timestamp) const
    {
        const std::int64_t start = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
        return int(av_rescale_q_rnd(timestamp - start, video->time_base, av_inv_q(video->avg_frame_rate),
                                    AV_ROUND_NEAR_INF));
    }
};

CMovieReader::CMovieReader() = default;

CMovieReader::~CMovieReader() = default;

// Always returns false, so that callers can return Fail(...).
bool CMovieReader::Fail(const std::string& text)
{
    m_lastError = text;
    return false;
}

// An allocation can fail halfway through decoding, so the decoder's position is no longer trusted
// and the next frame read seeks.
bool CMovieReader::OutOfMemory()
{
    if (m_state)
        m_state->positionKnown = false;
    return Fail("Out of memory.");
}

bool CMovieReader::Open(const std::string& path)
{
    // The previous movie is closed first, so a failed Open leaves no movie open rather than the
    // old one.
    Close();
    m_lastError.clear();
    try
    {
        return OpenMovie(path);
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemory();
    }
}

bool CMovieReader::OpenMovie(const std::string& path)
{
    // Built in a local and moved into m_state only at the end: any early return frees it, and the
    // reader stays closed.
    auto state = std::make_unique<CState>();
    if (!state->frame || !state->packet)
        return Fail("Out of memory.");
    // Declared after state, so it is destroyed first and stops pointing at state->loggedLines
    // before they can go.
    const CFfmpegLogOnceScope logOnce(state->loggedLines);

    std::string failure;
    // Anything that is not a regular file is refused, and the file is opened as AVI only.
    if (OpenLocalInput(path, "avi", state->input, failure) < 0)
        return Fail("The movie cannot be opened: " + failure);
    AVFormatContext* input = state->input.get();

    // Reads the start of the file to fill in the stream parameters checked below.
    const int found = avformat_find_stream_info(input, nullptr);
    if (found < 0)
        return Fail("The movie cannot be read: " + FfmpegErrorText(found));
    const AVCodec* codec = nullptr;
    // Also finds the stream's decoder; a stream whose codec FFmpeg cannot decode leaves codec
    // null.
    const int streamIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streamIndex < 0 || codec == nullptr)
        return Fail("The movie has no video that can be decoded.");
    state->video = input->streams[streamIndex];
    AVStream* video = state->video;
    // Every chunk of an AVI video stream is one frame of the stream's time unit.
    video->avg_frame_rate = av_inv_q(video->time_base);
    // The check is made on time_base itself, since the rate set above is only its inverse.
    if (video->time_base.num <= 0 || video->time_base.den <= 0)
        return Fail("The movie's frame rate is invalid.");

    const AVCodecParameters* parameters = video->codecpar;
    // Negative sizes become huge unsigned values here and fail, as do zero sizes and sizes whose
    // planes would overflow.
    if (av_image_check_size(unsigned(parameters->width), unsigned(parameters->height), 0, nullptr) < 0)
        return Fail("The movie's frame size is invalid.");
    if (!ImageSizeFits(parameters->width, parameters->height))
        return Fail("The movie's frames are too large: " + std::to_string(parameters->width) + " x " +
                    std::to_string(parameters->height) + " pixels.");
    // The declared depth is kept within 0..kMaxStoredBitsPerPixel, the depth the static_assert
    // above sizes frames with.
    if (parameters->bits_per_coded_sample < 0 || parameters->bits_per_coded_sample > kMaxStoredBitsPerPixel)
        return Fail("The movie's frames claim " + std::to_string(parameters->bits_per_coded_sample) +
                    " bits per pixel.");
    // The header's frame count, or else the duration, which in this stream's time base also counts
    // frames. It must fit the int that frame indices use.
    const std::int64_t frames = video->nb_frames > 0 ? video->nb_frames : video->duration;
    if (frames <= 0 || frames > INT32_MAX)
        return Fail("The movie holds no frames.");
    state->frameCount = int(frames);

    state->decoder.reset(avcodec_alloc_context3(codec));
    if (!state->decoder)
        return Fail("Out of memory.");
    // The stream's parameters (size, pixel format, extradata) go into the decoder before it is
    // opened.
    int result = avcodec_parameters_to_context(state->decoder.get(), parameters);
    if (result >= 0)
        result = avcodec_open2(state->decoder.get(), codec, nullptr);
    if (result < 0)
        return Fail("The movie's video cannot be decoded: " + FfmpegErrorText(result));

    // A fresh input stands before frame 0 with decodedIndex at -1, so reading frame 0 decodes on
    // without a seek.
    state->positionKnown = true;
    m_state = std::move(state);
    return true;
}

void CMovieReader::Close()
{
    m_state.reset();
}

bool CMovieReader::IsOpen() const
{
    return m_state != nullptr;
}

int CMovieReader::FrameCount() const
{
    return m_state ? m_state->frameCount : 0;
}

double CMovieReader::FrameRate() const
{
    // For a stream whose time base is 1/25 this gives 25.0.
    return m_state ? av_q2d(m_state->video->avg_frame_rate) : 0.0;
}

int CMovieReader::Width() const
{
    return m_state ? m_state->video->codecpar->width : 0;
}

int CMovieReader::Height() const
{
    return m_state ? m_state->video->codecpar->height : 0;
}

int CMovieReader::StoredBitsPerPixel() const
{
    if (!m_state)
        return 0;
    const int bits = m_state->video->codecpar->bits_per_coded_sample;
    return bits > 0 ? bits : 24;
}

bool CMovieReader::ReadFrame(int index, std::vector<std::uint8_t>& rgba)
{
    try
    {
        return ReadFrameAt(index, rgba);
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemory();
    }
}

bool CMovieReader::ReadFrameAt(int index, std::vector<std::uint8_t>& rgba)
{
    if (!m_state)
        return Fail("No movie is open.");
    // The message counts frames from 1: in a 3-frame movie, index 3 is reported as frame 4.
    if (index < 0 || index >= m_state->frameCount)
        return Fail("The movie has no frame " + std::to_string(index + 1) + ".");
    const CFfmpegLogOnceScope logOnce(m_state->loggedLines);
    // A hit on the cached frame skips both seeking and decoding.
    if (index != m_state->cachedIndex)
    {
        if (MustSeekFor(index) && !SeekBefore(index))
            return false;
        if (!DecodeUntil(index))
            return false;
    }
    rgba = m_state->cachedRgba;
    return true;
}

bool CMovieReader::MustSeekFor(int index) const
{
    const CState& state = *m_state;
    // Going back, asking for the frame just decoded again, or an unknown position always needs a
    // seek.
    if (!state.positionKnown || index <= state.decodedIndex)
        return true;
    if (index == state.decodedIndex + 1)
        return false;
    // Decoding on is cheaper than seeking when no key frame lies between here and the frame.
    const AVIndexEntry* key =
        avformat_index_get_entry_from_timestamp(state.video, state.TimestampOf(index), AVSEEK_FLAG_BACKWARD);
    // For example, with frame 10 decoded and frame 40 asked for, a key frame at 30 means seeking
    // and decoding 11 frames instead of 30. If the nearest key frame before 40 is at 5, decoding
    // goes on from 11. A missing index entry means seeking.
    return key == nullptr || key->timestamp > state.TimestampOf(state.decodedIndex);
}

bool CMovieReader::SeekBefore(int index)
{
    CState& state = *m_state;
    // AVSEEK_FLAG_BACKWARD lands on the key frame at or before the timestamp, from which decoding
    // can start.
    const int result =
        av_seek_frame(state.input.get(), state.video->index, state.TimestampOf(index), AVSEEK_FLAG_BACKWARD);
    if (result < 0)
        return Fail("Seeking in the movie failed: " + FfmpegErrorText(result));
    // Frames still inside the decoder belong to the old position and are dropped. The end-of-file
    // drain may be needed again, and decodedIndex stays unknown until the first frame's timestamp
    // arrives.
    avcodec_flush_buffers(state.decoder.get());
    state.flushSent = false;
    state.decodedIndex = -1;
    state.positionKnown = true;
    return true;
}

bool CMovieReader::DecodeUntil(int index)
{
    CState& state = *m_state;
    for (;;)
    {
        // Frames are taken out before new packets go in: the decoder can hold several from one
        // packet, and it answers EAGAIN when it needs more.
        const int received = avcodec_receive_frame(state.decoder.get(), state.frame.get());
        if (received == 0)
        {
            const std::int64_t timestamp = state.frame->best_effort_timestamp;
            // A frame without a timestamp is taken as the one after the last frame decoded.
            const int frameIndex =
                timestamp == AV_NOPTS_VALUE ? state.decodedIndex + 1 : state.IndexOf(timestamp);
            state.decodedIndex = frameIndex;
            // Frames before the wanted one are decoded only to build up the picture, and then
            // dropped.
            if (frameIndex < index)
            {
                av_frame_unref(state.frame.get());
                continue;
            }
            // A frame missing from the file is shown as the next one present.
            const bool stored = StoreFrame(frameIndex);
            // StoreFrame caches the picture under frameIndex, which for a missing frame lies
            // beyond the index asked for, so reading that index again decodes anew.
            av_frame_unref(state.frame.get());
            return stored;
        }
        // The decoder is drained, so the wanted frame lies past the end of the stream.
        if (received == AVERROR_EOF)
        {
            state.positionKnown = false;
            return Fail("The movie has no frame " + std::to_string(index + 1) + ".");
        }
        if (received != AVERROR(EAGAIN))
        {
            state.positionKnown = false;
            return Fail("A movie frame cannot be decoded: " + FfmpegErrorText(received));
        }

        const int read = av_read_frame(state.input.get(), state.packet.get());
        // At the end of the file a null packet is sent once, so that the decoder gives up the
        // frames it still holds; the loop then receives them.
        if (read == AVERROR_EOF && !state.flushSent)
        {
            state.flushSent = true;
            avcodec_send_packet(state.decoder.get(), nullptr);
            continue;
        }
        if (read < 0)
        {
            state.positionKnown = false;
            return Fail("The movie cannot be read: " + FfmpegErrorText(read));
        }
        int sent = 0;
        // Packets of other streams, such as sound, never reach the decoder.
        if (state.packet->stream_index == state.video->index)
            sent = avcodec_send_packet(state.decoder.get(), state.packet.get());
        av_packet_unref(state.packet.get());
        // A damaged packet is skipped and decoding goes on with the next one; any other send error
        // ends the read.
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
        {
            state.positionKnown = false;
            return Fail("A movie frame cannot be decoded: " + FfmpegErrorText(sent));
        }
    }
}

bool CMovieReader::StoreFrame(int index)
{
    CState& state = *m_state;
    const AVFrame& frame = *state.frame;
    const int width = Width();
    const int height = Height();
    // The picture buffer is sized from the movie's header, so a frame of another size is refused
    // rather than converted.
    if (frame.width != width || frame.height != height)
    {
        state.positionKnown = false;
        return Fail("A movie frame differs in size from the movie.");
    }
    // release() hands the previous context to FFmpeg, which reuses it when the source format and
    // sizes are unchanged, and otherwise frees it and makes a new one. Source and target sizes are
    // equal, so SWS_POINT only converts the pixels.
    state.scale.reset(sws_getCachedContext(
        state.scale.release(), width, height, AVPixelFormat(frame.format), width, height, AV_PIX_FMT_RGBA,
        SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr));
    if (!state.scale)
    {
        state.positionKnown = false;
        return Fail("The movie's pixel format cannot be converted.");
    }
    const int rowBytes = width * 4;
    // Cleared before the resize, which can throw: after a failed allocation no frame is marked as
    // cached over a half-written picture.
    state.cachedIndex = -1;
    state.cachedRgba.resize(std::size_t(rowBytes) * std::size_t(height));
    // Written from the last row up, so that the picture comes out bottom row first.
    std::uint8_t* bottomUp[4] = {state.cachedRgba.data() + std::size_t(rowBytes) * (height - 1)};
    // A negative stride makes the scaler step back one row at a time, starting from the last row.
    const int strides[4] = {-rowBytes};
    sws_scale(state.scale.get(), frame.data, frame.linesize, 0, height, bottomUp, strides);
    state.cachedIndex = index;
    return true;
}

bool CMovieReader::HasAudio() const
{
    return m_state && av_find_best_stream(m_state->input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

bool CMovieReader::ReadAudio(CPcmAudio& audio)
{
    try
    {
        return ReadWholeAudio(audio);
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemory();
    }
}

bool CMovieReader::ReadWholeAudio(CPcmAudio& audio)
{
    if (!m_state)
        return Fail("No movie is open.");
    CState& state = *m_state;
    const CFfmpegLogOnceScope logOnce(state.loggedLines);
    // The audio stream FFmpeg picks as best, found independently of the video stream.
    const int streamIndex = av_find_best_stream(state.input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return Fail("The movie has no sound.");
    const AVCodecParameters* parameters = state.input->streams[streamIndex]->codecpar;
    CPcmAudio read;
    read.format = {parameters->sample_rate, parameters->ch_layout.nb_channels,
                   PcmBitsOf(parameters->codec_id)};
    if (!read.format.IsSupported())
        return Fail("The movie's sound is not uncompressed PCM.");

    // The video must find its place again afterwards.
    state.positionKnown = false;
    // Stream -1 with timestamps bounded to 0 moves the whole file back to its start, so the sound
    // is read from its first packet whatever frame was read last.
    const int sought = avformat_seek_file(state.input.get(), -1, INT64_MIN, 0, 0, 0);
    if (sought < 0)
        return Fail("Seeking in the movie failed: " + FfmpegErrorText(sought));
    for (;;)
    {
        const int result = av_read_frame(state.input.get(), state.packet.get());
        if (result == AVERROR_EOF)
            break;
        if (result < 0)
            return Fail("The movie's sound cannot be read: " + FfmpegErrorText(result));
        const AVPacket& packet = *state.packet;
        if (packet.stream_index == streamIndex)
        {
            // Checked before appending, so the buffer never grows past 1 GiB.
            if (read.samples.size() + std::size_t(packet.size) > kMaxAudioBytes)
            {
                // The packet is released on this early return too, so the next read starts with an
                // empty packet.
                av_packet_unref(state.packet.get());
                return Fail("The movie's sound is too long.");
            }
            read.samples.insert(read.samples.end(), packet.data, packet.data + packet.size);
        }
        av_packet_unref(state.packet.get());
    }
    // A trailing part sample is cut off: with 16-bit stereo, four bytes a block, 1003 bytes become
    // 1000.
    read.samples.resize(read.samples.size() - read.samples.size() % std::size_t(read.format.BlockAlign()));
    // The caller's audio is replaced only on success; a failure leaves it as it was.
    audio = std::move(read);
    return true;
}
