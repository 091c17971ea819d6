#pragma once

// Ownership, error and log helpers shared by the movie reader and writer, the encoder table and
// the WAV reader. Only their sources include this header: the rest of the program never sees
// FFmpeg.

#include <cstdarg>
#include <memory>
#include <string>
#include <unordered_set>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct CInputClose
{
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CCodecContextFree
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct CFrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct CPacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct CScaleContextFree
{
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CInputPtr = std::unique_ptr<AVFormatContext, CInputClose>;
using CCodecContextPtr = std::unique_ptr<AVCodecContext, CCodecContextFree>;
using CFramePtr = std::unique_ptr<AVFrame, CFrameFree>;
using CPacketPtr = std::unique_ptr<AVPacket, CPacketFree>;
using CScaleContextPtr = std::unique_ptr<SwsContext, CScaleContextFree>;

// FFmpeg's log, as it goes to the program's: errors become Qt warnings, one a line; FFmpeg's
// warnings and reports of its work are dropped. Inside a CFfmpegLogOnceScope a line already
// logged for the scope's movie is dropped too.
void ForwardFfmpegLog(void* source, int level, const char* format, va_list arguments);

// The lines FFmpeg logged for one opened movie: a damaged movie gives the same error for every
// frame that is read, and the log shows it once.
class CFfmpegLoggedLines
{
public:
    // True the first time the line comes.
    bool IsNew(const std::string& line) { return m_lines.insert(line).second; }

private:
    std::unordered_set<std::string> m_lines;
};

// While it lives, what FFmpeg logs on this thread is logged once for `lines`.
class CFfmpegLogOnceScope
{
public:
    explicit CFfmpegLogOnceScope(CFfmpegLoggedLines& lines);
    ~CFfmpegLogOnceScope();
    CFfmpegLogOnceScope(const CFfmpegLogOnceScope&) = delete;
    CFfmpegLogOnceScope& operator=(const CFfmpegLogOnceScope&) = delete;

private:
    CFfmpegLoggedLines* m_previous;
};

// Installs ForwardFfmpegLog in place of FFmpeg's own printing to the console. Every way into
// FFmpeg calls this first; it does its work once.
void RouteFfmpegLog();

// FFmpeg's text for an AVERROR code.
std::string FfmpegErrorText(int code);

// The deepest stored pixels of a movie frame (16-bit red, green, blue and alpha).
inline constexpr int kMaxStoredBitsPerPixel = 64;

// Opens the local file at path as the container formatName ("avi", "wav") and no other; an
// AVERROR code on failure, with its text in `failure`. A path that is not a regular file (a
// folder, a pipe, a device) is refused before FFmpeg sees it. From the first call on, FFmpeg allocates no block larger than a frame
// of the largest size we accept at the deepest pixels: larger sizes come from damaged or hostile
// size fields (a text tag of a 200-byte WAV file can claim 2 GB, which FFmpeg would allocate and
// clear).
int OpenLocalInput(const std::string& path, const char* formatName, CInputPtr& input, std::string& failure);
