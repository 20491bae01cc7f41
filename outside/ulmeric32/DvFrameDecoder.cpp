// The FFmpeg half of the DV still decoder: one DIF frame decoded with libavcodec's DV
// decoder and scaled. Loaded by the other half on its first decode.
#include "outside/avsupport/AvHandles.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kFrameWidth = 720;

// Decodes the frame and scales it to width x height, blue-green-red, top row first.
bool DecodeFrame(const uint8_t* frameData, size_t frameSize, bool is525, int width, int height,
                 uint8_t* picture) {
    // The decoder reads a little past the end of its input.
    std::vector<uint8_t> frameBytes(frameSize + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(frameBytes.data(), frameData, frameSize);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
    if (!codec)
        return false;
    avsupport::CodecContextPtr ctx(avcodec_alloc_context3(codec));
    avsupport::FramePtr frame(av_frame_alloc());
    avsupport::PacketPtr packet(av_packet_alloc());
    if (!ctx || !frame || !packet)
        return false;
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return false;
    packet->data = frameBytes.data();
    packet->size = int(frameSize);
    if (avcodec_send_packet(ctx.get(), packet.get()) < 0 || avcodec_receive_frame(ctx.get(), frame.get()) < 0)
        return false;
    const int frameHeight = is525 ? 480 : 576;
    const AVPixelFormat expected = is525 ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    if (frame->width != kFrameWidth || frame->height != frameHeight || frame->format != expected)
        return false;
    avsupport::SwsPtr sws(sws_getContext(frame->width, frame->height, expected, width, height,
                                         AV_PIX_FMT_BGR24, SWS_AREA, nullptr, nullptr, nullptr));
    if (!sws)
        return false;
    uint8_t* dst[4] = {picture, nullptr, nullptr, nullptr};
    int dstStride[4] = {width * 3, 0, 0, 0};
    return sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, dst, dstStride) == height;
}

} // namespace

// 1 when the frame of `frameSize` bytes was decoded into `picture` (width x height x 3
// bytes), 0 when it could not be, -1 when memory ran out.
extern "C" __attribute__((visibility("default"))) int UlmericDecodeDvFrame(const uint8_t* frame,
                                                                           size_t frameSize, int is525,
                                                                           int width, int height,
                                                                           uint8_t* picture) {
    // Damaged stills are expected here; the decoder's complaints are not the caller's business.
    static const bool quiet = [] {
        if (av_log_get_level() > AV_LOG_FATAL)
            av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)quiet;
    try {
        return DecodeFrame(frame, frameSize, is525 != 0, width, height, picture) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
