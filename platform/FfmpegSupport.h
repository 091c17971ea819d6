#pragma once

// Ownership and error helpers shared by the movie reader and writer. Only their sources include
// this header: the rest of the program never sees FFmpeg.

#include <memory>
#include <string>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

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

using CCodecContextPtr = std::unique_ptr<AVCodecContext, CCodecContextFree>;
using CFramePtr = std::unique_ptr<AVFrame, CFrameFree>;
using CPacketPtr = std::unique_ptr<AVPacket, CPacketFree>;
using CScaleContextPtr = std::unique_ptr<SwsContext, CScaleContextFree>;

// FFmpeg's text for an AVERROR code.
std::string FfmpegErrorText(int code);

// The path as FFmpeg's file protocol names it: whatever the path holds (a colon, "http://", a
// question mark), it is read as a local file name and never as a URL.
std::string FileProtocolUrl(const std::string& path);

// Options that let FFmpeg open local files only; the caller frees them with av_dict_free.
AVDictionary* FileOnlyOptions();
