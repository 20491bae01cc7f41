// The FFmpeg half of the clip thumbnailer: the first video frame of an ASF clip as a packed
// bitmap. The call bounds its own time, the data it reads before giving up and the size of the
// picture it will decode, so that a caller never has to stop a thread stuck in it. Loaded by
// the other half on its first call.
#include "outside/avsupport/AvHandles.h"
#include "outside/dibsupport/Dib24.h"

#include "platform/base/Memory.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#define WS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeLimit = std::chrono::seconds(3);
constexpr int kMaxSide = 2048;
constexpr int kMaxOtherPackets = 4000; // packets of other streams before the first picture
constexpr int kMaxVideoPackets = 300;  // video packets that give no picture
constexpr int64_t kMaxBytesRead = 64 << 20;

struct InputClose {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};

struct Deadline {
    Clock::time_point end;
    bool Passed() const { return Clock::now() >= end; }
};

int Interrupt(void* opaque) {
    return static_cast<const Deadline*>(opaque)->Passed() ? 1 : 0;
}

HGLOBAL ToBitmap(const AVFrame* frame) {
    const int w = frame->width, h = frame->height;
    avsupport::SwsPtr sws(sws_getContext(w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_BGR24,
                                         SWS_POINT, nullptr, nullptr, nullptr));
    if (!sws)
        return nullptr;
    const int stride = dibsupport::Stride24(w);
    BYTE* bytes = nullptr;
    HGLOBAL block = dibsupport::NewLockedDib24(w, h, &bytes);
    if (!block)
        return nullptr;
    // Bottom-up: start at the last row and walk backwards.
    uint8_t* dst[4] = {bytes + sizeof(BITMAPINFOHEADER) + size_t(stride) * (h - 1), nullptr, nullptr,
                       nullptr};
    int dstStride[4] = {-stride, 0, 0, 0};
    const bool ok = sws_scale(sws.get(), frame->data, frame->linesize, 0, h, dst, dstStride) == h;
    GlobalUnlock(block);
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

bool Plausible(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

HGLOBAL FirstFrame(const char* path) {
    // Only regular files: a FIFO or a device would block the open itself, beyond any deadline.
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return nullptr;

    Deadline deadline{Clock::now() + kTimeLimit};
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return nullptr;
    raw->interrupt_callback = {Interrupt, &deadline};
    raw->probesize = 1 << 20;
    const AVInputFormat* asf = av_find_input_format("asf");
    if (!asf || avformat_open_input(&raw, path, asf, nullptr) < 0)
        return nullptr; // the context is freed on failure
    std::unique_ptr<AVFormatContext, InputClose> input(raw);

    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return nullptr;
    const AVCodecParameters* par = input->streams[stream]->codecpar;
    if (!Plausible(par->width, par->height))
        return nullptr;
    avsupport::CodecContextPtr ctx(avcodec_alloc_context3(codec));
    avsupport::FramePtr frame(av_frame_alloc());
    avsupport::PacketPtr packet(av_packet_alloc());
    if (!ctx || !frame || !packet || avcodec_parameters_to_context(ctx.get(), par) < 0)
        return nullptr;
    ctx->thread_count = 1;
    ctx->max_pixels = int64_t(kMaxSide) * kMaxSide;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return nullptr;

    int others = 0, videos = 0;
    bool flushed = false;
    while (!deadline.Passed()) {
        const int got = avcodec_receive_frame(ctx.get(), frame.get());
        if (got == 0) {
            if (!Plausible(frame->width, frame->height))
                return nullptr;
            return ToBitmap(frame.get());
        }
        if (got != AVERROR(EAGAIN) || flushed)
            return nullptr;
        if (others > kMaxOtherPackets || videos > kMaxVideoPackets ||
            (input->pb && avio_tell(input->pb) > kMaxBytesRead))
            return nullptr;
        if (av_read_frame(input.get(), packet.get()) < 0) {
            avcodec_send_packet(ctx.get(), nullptr); // end of the clip: drain what is buffered
            flushed = true;
            continue;
        }
        if (packet->stream_index == stream) {
            ++videos;
            const int sent = avcodec_send_packet(ctx.get(), packet.get());
            av_packet_unref(packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA)
                return nullptr;
        } else {
            ++others;
            av_packet_unref(packet.get());
        }
    }
    return nullptr;
}

} // namespace

// The first picture of the clip at `path`, or null.
WS_EXPORT HGLOBAL WistraneFirstFrame(const char* path) {
    // Damaged clips are expected here; the decoder's complaints are not the caller's business.
    static const bool quiet = [] {
        if (av_log_get_level() > AV_LOG_FATAL)
            av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    return FirstFrame(path);
}
