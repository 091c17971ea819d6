/*
 * Reads the sound of a WAV file into a CPcmAudio through FFmpeg. CWavDecoding opens the input,
 * finds its best audio stream and opens a decoder for it, then fixes the stored format from the
 * decoder's sample format. It then reads every packet and drains the decoded frames, turning each
 * frame into interleaved little-endian bytes of that stored width. The caller's audio is replaced
 * only when all of this succeeds; any failure leaves a message in the error string, and
 * ReadWavFile turns allocation failures into a message too.
 */
#include "platform/movie/PcmAudio.h"

#include <cstring>
#include <new>

#include "platform/movie/FfmpegSupport.h"

namespace
{

// Sound larger than this is not a sound track for an effect movie but a damaged size field.
constexpr std::size_t kMaxSampleBytes = std::size_t(1) << 30;

// Bits of one stored sample for what the decoder gives: 8 unsigned, 16, 24 or 32 signed; 0 for
// sample formats we do not store (floating point).
int StoredBitsOf(const AVCodecContext& decoder)
{
    // Planar formats are folded into their packed forms, so planar and interleaved decoder output
    // get the same width; AppendSamples interleaves both.
    switch (av_get_packed_sample_fmt(decoder.sample_fmt))
    {
    case AV_SAMPLE_FMT_U8: return 8;
    case AV_SAMPLE_FMT_S16: return 16;
    // 24-bit samples come in the upper three bytes of 32-bit ones.
    case AV_SAMPLE_FMT_S32: return decoder.bits_per_raw_sample == 24 ? 24 : 32;
    // The 0 fails CPcmFormat::IsSupported in Run, so such files end with the "not supported"
    // message.
    default: return 0;
    }
}

// AppendSamples reaches this only with U8, S16 or S32 data (packed or planar), because Run rejects
// every other format. U8 stays 0..255, S16 is sign-extended, and S32 is read as four bytes; memcpy
// reads without any alignment requirement.
std::int32_t SampleAt(const std::uint8_t* sample, AVSampleFormat format)
{
    switch (av_get_packed_sample_fmt(format))
    {
    case AV_SAMPLE_FMT_U8: return *sample;
    case AV_SAMPLE_FMT_S16:
    {
        std::int16_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        return value;
    }
    default:
    {
        std::int32_t value = 0;
        std::memcpy(&value, sample, sizeof value);
        return value;
    }
    }
}

// Appends the frame's samples interleaved and little-endian, each of `bits` bits.
void AppendSamples(const AVFrame& frame, int bits, std::vector<std::uint8_t>& samples)
{
    const auto format = AVSampleFormat(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int size = av_get_bytes_per_sample(format);
    // 24-bit sound sits in the top three bytes of a 32-bit sample, so the low byte is shifted out.
    // For example, 0x12345600 becomes 0x123456 and is written as 56 34 12; -256 (0xFFFFFF00)
    // becomes 0xFFFFFF, which is -1 in 24 bits.
    const int dropped = bits == 24 ? 8 : 0;
    for (int i = 0; i < frame.nb_samples; ++i)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            // In planar data each channel has its own plane indexed by sample. In packed data the
            // channels of one sample lie side by side in plane 0.
            const std::uint8_t* sample = planar ? frame.extended_data[channel] + std::size_t(i) * size
                                                : frame.extended_data[0] + (std::size_t(i) * channels + channel) * size;
            const auto value = std::uint32_t(SampleAt(sample, format)) >> dropped;
            // Writes the low bits/8 bytes, lowest first; for example, a 16-bit -2 gives FE FF.
            for (int byte = 0; byte < bits / 8; ++byte)
                samples.push_back(std::uint8_t(value >> (8 * byte)));
        }
    }
}

class CWavDecoding
{
public:
    CWavDecoding(CPcmAudio& audio, std::string& error) : m_audio(audio), m_error(error) {}

    bool Run(const std::string& path)
    {
        std::string failure;
        const int opened = OpenLocalInput(path, "wav", m_input, failure);
        // An open result of AVERROR_INVALIDDATA is reported as "not a WAV file"; other negative
        // results carry the opener's text.
        if (opened == AVERROR_INVALIDDATA)
            return Fail("The file is not a WAV file.");
        if (opened < 0)
            return Fail("The WAV file cannot be opened: " + failure);
        const int found = avformat_find_stream_info(m_input.get(), nullptr);
        if (found < 0)
            return Fail("The WAV file cannot be read: " + FfmpegErrorText(found));
        if (!OpenDecoder())
            return false;
        CPcmAudio read;
        // Channels and rate come from the opened decoder, not from the file header fields.
        read.format = {m_decoder->sample_rate, m_decoder->ch_layout.nb_channels, StoredBitsOf(*m_decoder)};
        if (!read.format.IsSupported())
            return Fail("The WAV file's sample format is not supported.");
        if (!DecodeAll(read))
            return false;
        if (read.samples.empty())
            return Fail("The WAV file holds no samples.");
        // This is the only write to the caller's audio, so a failure before it leaves that audio
        // untouched.
        m_audio = std::move(read);
        return true;
    }

private:
    bool Fail(const std::string& text)
    {
        m_error = text;
        return false;
    }

    bool OpenDecoder()
    {
        const AVCodec* codec = nullptr;
        // Besides the stream index, this also returns the decoder for that stream.
        m_stream = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (m_stream < 0 || codec == nullptr)
            return Fail("The WAV file holds no sound that can be decoded.");
        m_decoder.reset(avcodec_alloc_context3(codec));
        // The frame and packet were allocated in the member initializers. A null from any of the
        // three allocations throws, and ReadWavFile catches it.
        if (!m_decoder || !m_frame || !m_packet)
            throw std::bad_alloc();
        int result = avcodec_parameters_to_context(m_decoder.get(), m_input->streams[m_stream]->codecpar);
        if (result >= 0)
            result = avcodec_open2(m_decoder.get(), codec, nullptr);
        if (result < 0)
            return Fail("The WAV file's sound cannot be decoded: " + FfmpegErrorText(result));
        return true;
    }

    bool DecodeAll(CPcmAudio& read)
    {
        for (;;)
        {
            const int result = av_read_frame(m_input.get(), m_packet.get());
            if (result == AVERROR_EOF)
                break;
            if (result < 0)
                return Fail("The WAV file cannot be read: " + FfmpegErrorText(result));
            const bool ours = m_packet->stream_index == m_stream;
            // Packets of other streams are skipped but still unreferenced.
            const int sent = ours ? avcodec_send_packet(m_decoder.get(), m_packet.get()) : 0;
            av_packet_unref(m_packet.get());
            if (sent < 0)
                return Fail("The WAV file's sound cannot be decoded: " + FfmpegErrorText(sent));
            if (!ReceiveFrames(read))
                return false;
        }
        // A null packet puts the decoder into draining, so its buffered frames come out in the
        // last ReceiveFrames.
        avcodec_send_packet(m_decoder.get(), nullptr);
        return ReceiveFrames(read);
    }

    bool ReceiveFrames(CPcmAudio& read)
    {
        for (;;)
        {
            const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            // EAGAIN means the decoder wants more input, and EOF follows the drain; both end this
            // pass without error.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return true;
            if (received < 0)
                return Fail("The WAV file's sound cannot be decoded: " + FfmpegErrorText(received));
            // For example, 1024 samples of 24-bit stereo have a BlockAlign of 6 and so take 6144
            // bytes.
            const std::size_t bytes = std::size_t(m_frame->nb_samples) * std::size_t(read.format.BlockAlign());
            // A frame whose channel count or sample format differs from the one fixed at open
            // would not fit the stored format, so it counts as damage.
            const bool sameLayout = m_frame->ch_layout.nb_channels == read.format.channels &&
                                    m_frame->format == m_decoder->sample_fmt;
            if (!sameLayout || read.samples.size() + bytes > kMaxSampleBytes)
            {
                av_frame_unref(m_frame.get());
                return Fail(sameLayout ? "The WAV file's sound is too long." : "The WAV file is damaged.");
            }
            AppendSamples(*m_frame, read.format.bitsPerSample, read.samples);
            av_frame_unref(m_frame.get());
        }
    }

    CPcmAudio& m_audio;
    std::string& m_error;
    CInputPtr m_input;
    CCodecContextPtr m_decoder;
    CFramePtr m_frame{av_frame_alloc()};
    CPacketPtr m_packet{av_packet_alloc()};
    int m_stream = -1;
};

} // namespace

// Accepts 8, 16, 24 or 32 bits per sample, 1 to 8 channels and 1 to 384000 samples per second.
bool CPcmFormat::IsSupported() const
{
    const bool knownBits =
        bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    return knownBits && channels >= 1 && channels <= 8 && sampleRate >= 1 && sampleRate <= 384000;
}

bool ReadWavFile(const std::string& path, CPcmAudio& audio, std::string& error)
{
    try
    {
        return CWavDecoding(audio, error).Run(path);
    }
    catch (const std::bad_alloc&)
    {
        error = "Not enough memory for the WAV file.";
        return false;
    }
}
