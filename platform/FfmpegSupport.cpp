/*
 * Builds FFmpeg error text with av_strerror, prefixes paths with "file:" so they stay local files,
 * and whitelists the file protocol alone.
 */
#include "platform/FfmpegSupport.h"

#include <array>

extern "C"
{
#include <libavutil/error.h>
}

std::string FfmpegErrorText(int code)
{
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

std::string FileProtocolUrl(const std::string& path)
{
    return "file:" + path;
}

AVDictionary* FileOnlyOptions()
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}
