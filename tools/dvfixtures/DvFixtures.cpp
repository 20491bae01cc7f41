#include "tools/dvfixtures/DvFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

namespace dvfixtures {

const Rgb kBarColours[8] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                            {191, 0, 191},   {191, 0, 0},   {0, 0, 191},   {0, 0, 0}};

namespace {

constexpr int kDifBlockBytes = 80;
constexpr int kBlocksPerSequence = 150;
constexpr int kDcOffsets[6] = {4, 18, 32, 46, 60, 70};

void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// Limited-range BT.601, as DV carries it.
void ToYCbCr(const Rgb& c, int& y, int& cb, int& cr) {
    const double r = c.r, g = c.g, b = c.b;
    y = int(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0));
    cb = int(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0));
    cr = int(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0));
}

void Put16(Bytes& out, unsigned v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

// Fills a planar YUV frame with a test picture; chroma is the mean over its pixels.
void FillFrame(AVFrame* frame, int width, int height, const std::vector<Rgb>& rgb) {
    int cw = 0, ch = 0;
    av_pix_fmt_get_chroma_sub_sample(AVPixelFormat(frame->format), &cw, &ch);
    const int sx = 1 << cw, sy = 1 << ch;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int Y, cb, cr;
            ToYCbCr(rgb[size_t(y) * width + x], Y, cb, cr);
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(Y);
        }
    for (int y = 0; y < height / sy; ++y)
        for (int x = 0; x < width / sx; ++x) {
            int sumB = 0, sumR = 0;
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx) {
                    int Y, cb, cr;
                    ToYCbCr(rgb[size_t(y * sy + dy) * width + (x * sx + dx)], Y, cb, cr);
                    sumB += cb;
                    sumR += cr;
                }
            frame->data[1][y * frame->linesize[1] + x] = uint8_t(sumB / (sx * sy));
            frame->data[2][y * frame->linesize[2] + x] = uint8_t(sumR / (sx * sy));
        }
}

std::vector<Rgb> BarsPicture(int width, int height) {
    std::vector<Rgb> out(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * width + x] = kBarColours[std::min(7, x * 8 / width)];
    return out;
}

} // namespace

int FrameWidth() {
    return 720;
}
int FrameHeight(DvSystem system) {
    return system == DvSystem::Ntsc525 ? 480 : 576;
}
int Sequences(DvSystem system) {
    return system == DvSystem::Ntsc525 ? 10 : 12;
}
int LetterboxBand(DvSystem system) {
    return FrameHeight(system) / 8;
}

Rgb PictureColour(TestPicture picture, DvSystem system, int x, int y) {
    switch (picture) {
    case TestPicture::Grey:
        return {128, 128, 128};
    case TestPicture::ColourBars:
        return kBarColours[std::min(7, x * 8 / FrameWidth())];
    case TestPicture::Letterbox: {
        const int band = LetterboxBand(system);
        if (y < band || y >= FrameHeight(system) - band)
            return {0, 0, 0};
        return kBarColours[std::min(7, x * 8 / FrameWidth())];
    }
    }
    return {};
}

Bytes EncodeDvFrame(TestPicture picture, DvSystem system, std::string* error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_DVVIDEO);
    if (!codec) {
        SetError(error, "no DV encoder");
        return {};
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    Bytes out;
    const int width = FrameWidth(), height = FrameHeight(system);
    ctx->width = width;
    ctx->height = height;
    ctx->pix_fmt = system == DvSystem::Ntsc525 ? AV_PIX_FMT_YUV411P : AV_PIX_FMT_YUV420P;
    ctx->time_base = system == DvSystem::Ntsc525 ? AVRational{1001, 30000} : AVRational{1, 25};
    ctx->framerate = av_inv_q(ctx->time_base);
    ctx->sample_aspect_ratio = system == DvSystem::Ntsc525 ? AVRational{10, 11} : AVRational{59, 54};
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        SetError(error, "DV encoder refused the frame format");
    } else {
        frame->format = ctx->pix_fmt;
        frame->width = width;
        frame->height = height;
        if (av_frame_get_buffer(frame, 0) < 0) {
            SetError(error, "no memory for the frame");
        } else {
            std::vector<Rgb> rgb(size_t(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    rgb[size_t(y) * width + x] = PictureColour(picture, system, x, y);
            FillFrame(frame, width, height, rgb);
            frame->pts = 0;
            if (avcodec_send_frame(ctx, frame) >= 0 && avcodec_send_frame(ctx, nullptr) >= 0 &&
                avcodec_receive_packet(ctx, packet) >= 0) {
                out.assign(packet->data, packet->data + packet->size);
            } else {
                SetError(error, "DV encoder failed");
            }
        }
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    const size_t expected = size_t(Sequences(system)) * kBlocksPerSequence * kDifBlockBytes;
    if (!out.empty() && out.size() != expected) {
        SetError(error, "DV encoder gave a frame of an unexpected size");
        out.clear();
    }
    return out;
}

Bytes StillHeader(const char magic[4], DvSystem system, uint32_t totalLength) {
    Bytes h(32, 0);
    std::memcpy(h.data(), magic, 4);
    std::memcpy(h.data() + 4, "1.00", 4);
    if (system == DvSystem::Ntsc525)
        std::memcpy(h.data() + 8, "SD5\0", 4);
    else
        std::memcpy(h.data() + 8, "SD6\0", 4);
    h[12] = uint8_t(totalLength >> 24);
    h[13] = uint8_t(totalLength >> 16);
    h[14] = uint8_t(totalLength >> 8);
    h[15] = uint8_t(totalLength);
    return h;
}

Bytes MakeDvf(const Bytes& difFrame, DvSystem system) {
    const int n = Sequences(system);
    const uint32_t total = uint32_t(32 + n * 149 * kDifBlockBytes);
    Bytes out = StillHeader("DVF ", system, total);
    for (int i = 0; i < n; ++i) {
        const uint8_t* seq = difFrame.data() + size_t(i) * kBlocksPerSequence * kDifBlockBytes;
        out.insert(out.end(), seq + kDifBlockBytes, seq + kBlocksPerSequence * kDifBlockBytes);
    }
    return out;
}

Bytes MakeDcf(const Bytes& difFrame, DvSystem system) {
    const int n = Sequences(system);
    const uint32_t total = uint32_t(32 + n * 135 * 6);
    Bytes out = StillHeader("DCF ", system, total);
    for (int i = 0; i < n; ++i)
        for (int j = 6; j < kBlocksPerSequence; ++j) {
            if ((j - 6) % 16 == 0)
                continue;
            const uint8_t* block = difFrame.data() + (size_t(i) * kBlocksPerSequence + j) * kDifBlockBytes;
            for (int offset : kDcOffsets)
                out.push_back(block[offset]);
        }
    return out;
}

Bytes MakeTitle(int width, int height, const std::vector<Rgb>& palette, const std::vector<uint8_t>& indices) {
    Bytes out = {'M', 'Q', 'T', 'L'};
    Put16(out, 1);
    Put16(out, unsigned(width));
    Put16(out, unsigned(height));
    Put16(out, unsigned(palette.size()));
    for (const Rgb& c : palette) {
        out.push_back(uint8_t(c.b));
        out.push_back(uint8_t(c.g));
        out.push_back(uint8_t(c.r));
        out.push_back(0);
    }
    for (size_t i = 0; i < indices.size();) {
        size_t run = 1;
        while (i + run < indices.size() && run < 255 && indices[i + run] == indices[i])
            ++run;
        out.push_back(uint8_t(run));
        out.push_back(indices[i]);
        i += run;
    }
    return out;
}

Bytes MakeBarsTitle(int width, int height) {
    std::vector<Rgb> palette(std::begin(kBarColours), std::end(kBarColours));
    std::vector<uint8_t> indices(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[size_t(y) * width + x] = uint8_t(std::min(7, x * 8 / width));
    return MakeTitle(width, height, palette, indices);
}

bool WriteAsfClip(const std::string& path, int width, int height, int frames, int leadingPackets,
                  std::string* error) {
    const AVOutputFormat* format = av_guess_format("asf", nullptr, nullptr);
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
    if (!format || !codec) {
        SetError(error, "no ASF muxer or WMV2 encoder");
        return false;
    }
    AVFormatContext* oc = nullptr;
    if (avformat_alloc_output_context2(&oc, format, nullptr, path.c_str()) < 0) {
        SetError(error, "cannot make the ASF writer");
        return false;
    }
    bool ok = false;
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    AVStream* audio = nullptr;
    if (leadingPackets > 0) {
        audio = avformat_new_stream(oc, nullptr);
        audio->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        audio->codecpar->codec_id = AV_CODEC_ID_PCM_S16LE;
        audio->codecpar->sample_rate = 8000;
        av_channel_layout_default(&audio->codecpar->ch_layout, 1);
        audio->codecpar->bits_per_coded_sample = 16;
        audio->codecpar->block_align = 2;
        audio->codecpar->bit_rate = 128000;
        audio->time_base = {1, 1000};
    }
    AVStream* video = avformat_new_stream(oc, nullptr);
    enc->width = width;
    enc->height = height;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->time_base = {1, 25};
    enc->bit_rate = 400000;
    enc->gop_size = 12;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int64_t leadMs = int64_t(leadingPackets) * 20;
    if (avcodec_open2(enc, codec, nullptr) < 0 || avcodec_parameters_from_context(video->codecpar, enc) < 0) {
        SetError(error, "WMV2 encoder refused the frame format");
    } else if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        SetError(error, "cannot create " + path);
    } else {
        video->time_base = enc->time_base;
        ok = avformat_write_header(oc, nullptr) >= 0;
        // A long stretch of silence in front of the first picture.
        for (int i = 0; ok && i < leadingPackets; ++i) {
            AVPacket* a = av_packet_alloc();
            ok = av_new_packet(a, 320) >= 0;
            if (ok) {
                std::memset(a->data, 0, 320);
                a->stream_index = audio->index;
                a->pts = a->dts = av_rescale_q(i * 20, {1, 1000}, audio->time_base);
                a->duration = av_rescale_q(20, {1, 1000}, audio->time_base);
                ok = av_write_frame(oc, a) >= 0;
            }
            av_packet_free(&a);
        }
        frame->format = enc->pix_fmt;
        frame->width = width;
        frame->height = height;
        ok = ok && av_frame_get_buffer(frame, 0) >= 0;
        if (ok)
            FillFrame(frame, width, height, BarsPicture(width, height));
        const int64_t leadFrames = av_rescale_q(leadMs, {1, 1000}, enc->time_base);
        for (int f = 0; ok && f <= frames; ++f) {
            if (f < frames) {
                ok = av_frame_make_writable(frame) >= 0;
                frame->pts = leadFrames + f;
                ok = ok && avcodec_send_frame(enc, frame) >= 0;
            } else {
                avcodec_send_frame(enc, nullptr);
            }
            while (ok && avcodec_receive_packet(enc, packet) >= 0) {
                av_packet_rescale_ts(packet, enc->time_base, video->time_base);
                packet->stream_index = video->index;
                ok = av_write_frame(oc, packet) >= 0;
                av_packet_unref(packet);
            }
        }
        ok = ok && av_write_trailer(oc) >= 0;
        avio_closep(&oc->pb);
        if (!ok)
            SetError(error, "writing the ASF clip failed");
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avformat_free_context(oc);
    return ok;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace dvfixtures
