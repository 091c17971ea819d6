/*
 * Builds, once per run, the list of video encoders offered for writing AVI movies. A fixed table
 * is filtered down to the entries whose FFmpeg encoder exists, can be stored by the AVI muxer and
 * accepts both of the entry's pixel formats. The uncompressed entry is kept unconditionally,
 * because the writer stores its frames itself. The list lives in a function-local static, so the
 * pointers FindMovieEncoder hands out stay valid for the rest of the program.
 */
#include "platform/movie/MovieEncoders.h"

#include "platform/movie/FfmpegSupport.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace
{

std::vector<CMovieEncoder> EncoderTable()
{
    using Q = CMovieQualityControl;
    // name, codec, pixel format, with alpha, quality, data rate, key frames, lossless,
    // size multiple, default quality, default key frame distance, counts the frames between
    return {
        {std::string(kUncompressedEncoderName), "rawvideo", "bgr24", "bgra", Q::None, false, false, true, 1,
         0, 0},
        {"Microsoft Video 1", "msvideo1", "rgb555le", "rgb555le", Q::None, false, true, false, 4, 0, 15, true},
        {"Cinepak", "cinepak", "rgb24", "rgb24", Q::None, false, true, false, 4, 0, 15},
        {"Motion JPEG", "mjpeg", "yuvj420p", "yuvj420p", Q::QuantiserScale, true, false, false, 2, 7500, 0},
        {"MPEG-4 Part 2", "mpeg4", "yuv420p", "yuv420p", Q::QuantiserScale, true, true, false, 2, 7500, 15},
        {"H.264", "libx264", "yuv420p", "yuv420p", Q::ConstantRateFactor, true, true, false, 2, 7500, 15},
        {"Huffyuv", "huffyuv", "rgb24", "bgra", Q::None, false, false, true, 1, 0, 0},
        {"Ut Video", "utvideo", "gbrp", "gbrap", Q::None, false, false, true, 1, 0, 0},
        {"FFV1 (lossless)", "ffv1", "bgr0", "bgra", Q::None, false, false, true, 1, 0, 0},
        {"PNG (lossless)", "png", "rgb24", "rgba", Q::None, false, false, true, 1, 0, 0},
    };
}

bool EncoderTakesPixelFormat(const AVCodec& codec, const std::string& name)
{
    // A pixel format name FFmpeg does not know makes the entry unavailable rather than matching
    // anything.
    const AVPixelFormat wanted = av_get_pix_fmt(name.c_str());
    if (wanted == AV_PIX_FMT_NONE)
        return false;
    if (codec.pix_fmts == nullptr)
        return true; // rawvideo takes any format
    // pix_fmts is a list ended by AV_PIX_FMT_NONE.
    for (const AVPixelFormat* format = codec.pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
    {
        if (*format == wanted)
            return true;
    }
    return false;
}

bool IsAvailable(const CMovieEncoder& encoder, const AVOutputFormat& avi)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.codecName.c_str());
    // avformat_query_codec answers 1 only when the muxer can store the codec; 0 and negative
    // answers both count as no. Both pixel formats are checked, since the writer picks one by
    // whether the frames carry alpha.
    return codec != nullptr && avformat_query_codec(&avi, codec->id, FF_COMPLIANCE_NORMAL) == 1 &&
           EncoderTakesPixelFormat(*codec, encoder.pixelFormat) &&
           EncoderTakesPixelFormat(*codec, encoder.alphaPixelFormat);
}

std::vector<CMovieEncoder> FindAvailableEncoders()
{
    std::vector<CMovieEncoder> available;
    // Without an AVI muxer no compressed entry is offered, but the uncompressed one still is.
    const AVOutputFormat* avi = av_guess_format("avi", nullptr, nullptr);
    // The table is a temporary kept alive for the loop, so its entries can be moved out.
    for (CMovieEncoder& encoder : EncoderTable())
    {
        // Raw frames are stored by the writer itself; they need no encoder.
        const bool raw = encoder.name == kUncompressedEncoderName;
        if (raw || (avi != nullptr && IsAvailable(encoder, *avi)))
            available.push_back(std::move(encoder));
    }
    return available;
}

} // namespace

const std::vector<CMovieEncoder>& AvailableMovieEncoders()
{
    // Built on first use. C++ runs the initialisation of a local static once, even with concurrent
    // callers, and the vector never changes afterwards.
    static const std::vector<CMovieEncoder> available = FindAvailableEncoders();
    return available;
}

const CMovieEncoder* FindMovieEncoder(std::string_view name)
{
    // A linear search by exact name, so a stored choice that this build lacks gives nullptr.
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
    {
        if (encoder.name == name)
            return &encoder;
    }
    return nullptr;
}

bool LoadVideoForWindows()
{
    RouteFfmpegLog();
    return av_guess_format("avi", nullptr, nullptr) != nullptr && av_find_input_format("avi") != nullptr;
}
