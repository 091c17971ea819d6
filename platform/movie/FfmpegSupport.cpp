#include "platform/movie/FfmpegSupport.h"

#include "platform/imaging/Image.h"

#include <array>
#include <mutex>

extern "C"
{
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace
{
// Row padding and the decoders' extra rows come on top of the frame itself.
constexpr std::size_t kMaxAllocationBytes =
    std::size_t(kMaxImagePixels) * (kMaxStoredBitsPerPixel / 8) + (std::size_t(16) << 20);

void LimitFfmpegAllocations()
{
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(kMaxAllocationBytes); });
}

// The path as FFmpeg's file protocol names it: whatever the path holds (a colon, "http://", a
// question mark), it is read as a local file name and never as a URL.
std::string FileProtocolUrl(const std::string& path)
{
    return "file:" + path;
}

// Options that let FFmpeg open local files only; the caller frees them with av_dict_free.
AVDictionary* FileOnlyOptions()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}
}

std::string FfmpegErrorText(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

int OpenLocalInput(const std::string& path, const char* formatName, CInputPtr& input)
{
    LimitFfmpegAllocations();
    AVFormatContext* opened = nullptr;
    AVDictionary* options = FileOnlyOptions();
    const int result =
        avformat_open_input(&opened, FileProtocolUrl(path).c_str(), av_find_input_format(formatName), &options);
    av_dict_free(&options);
    input.reset(result < 0 ? nullptr : opened);
    return result;
}
