#include "platform/movie/FfmpegSupport.h"

#include "platform/files/RegularFile.h"
#include "platform/imaging/Image.h"

#include <QtGlobal>

#include <array>
#include <mutex>
#include <optional>

extern "C"
{
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace
{
thread_local CFfmpegLoggedLines* t_loggedLines = nullptr;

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

void ForwardFfmpegLog(void* source, int level, const char* format, va_list arguments)
{
    // The bits above the level only colour FFmpeg's own console output.
    if ((level & 0xFF) > AV_LOG_ERROR)
        return;
    // A line can come in pieces; decoding threads log at the same time, each into its own.
    thread_local std::string line;
    thread_local int printPrefix = 1;
    std::array<char, 1024> piece{};
    av_log_format_line2(source, level, format, arguments, piece.data(), int(piece.size()), &printPrefix);
    line += piece.data();
    if (line.empty() || line.back() != '\n')
        return;
    line.pop_back();
    if (t_loggedLines == nullptr || t_loggedLines->IsNew(line))
        qWarning("FFmpeg: %s", line.c_str());
    line.clear();
}

CFfmpegLogOnceScope::CFfmpegLogOnceScope(CFfmpegLoggedLines& lines) : m_previous(t_loggedLines)
{
    t_loggedLines = &lines;
}

CFfmpegLogOnceScope::~CFfmpegLogOnceScope()
{
    t_loggedLines = m_previous;
}

void RouteFfmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(ForwardFfmpegLog); });
}

std::string FfmpegErrorText(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

int OpenLocalInput(const std::string& path, const char* formatName, CInputPtr& input, std::string& failure)
{
    RouteFfmpegLog();
    LimitFfmpegAllocations();
    input.reset();
    // FFmpeg opens the file we opened and checked, through its descriptor's name: a pipe in
    // its place would hold its open() until something wrote to it.
    std::optional<CRegularFile> file;
    try
    {
        file.emplace(path);
    }
    catch (const CFileReadError& error)
    {
        failure = error.what();
        return AVERROR(error.ErrorNumber());
    }
    const std::string openedPath = "/proc/self/fd/" + std::to_string(file->Descriptor());
    AVFormatContext* opened = nullptr;
    AVDictionary* options = FileOnlyOptions();
    const int result =
        avformat_open_input(&opened, FileProtocolUrl(openedPath).c_str(), av_find_input_format(formatName), &options);
    av_dict_free(&options);
    input.reset(result < 0 ? nullptr : opened);
    failure = result < 0 ? FfmpegErrorText(result) : std::string();
    return result;
}
