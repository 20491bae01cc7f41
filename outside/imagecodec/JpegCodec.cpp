#include "outside/imagecodec/JpegCodec.h"

#include "platform/base/Memory.h"

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <jerror.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace imagecodec {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(e->jump, 1);
}

// Warnings stay quiet, except a picture cut short (the file ends, or a scan runs into a
// marker before its data is complete): the library would fill the rest with grey and report
// success, which for a damaged card file would look like a real picture, and a frame that
// claims far more pixels than its scan holds would cost gigabytes of grey.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        OnError(cinfo);
}

void Silent(j_common_ptr) {}

void InitErrors(ErrorManager& e) {
    jpeg_std_error(&e.pub);
    e.pub.error_exit = OnError;
    e.pub.emit_message = OnMessage;
    e.pub.output_message = Silent;
}

// Everything that must survive a longjmp lives here, outside the jumping frame.
// A large bitmap costs about as much in first-touch page faults as in decoding. While the
// decoder works, a helper asks the kernel to map the bitmap's pages, last rows first
// (they are written first), so that the faults are taken on another core. The helper never
// touches the bytes itself.
class PageWarmer {
  public:
    PageWarmer(BYTE* bytes, size_t size) {
        if (size < kMinBytes)
            return;
        const long page = sysconf(_SC_PAGESIZE);
        const uintptr_t begin = (uintptr_t(bytes) + page - 1) & ~uintptr_t(page - 1);
        const uintptr_t end = (uintptr_t(bytes) + size) & ~uintptr_t(page - 1);
        if (end <= begin)
            return;
        // Large pages where the kernel offers them on request: a few faults instead of one
        // per 4 KiB, and a cheaper unmap when the caller frees the block.
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        worker_ = std::thread([this, begin, end] {
            for (uintptr_t hi = end; hi > begin && !stop_.load(std::memory_order_relaxed);) {
                const uintptr_t lo = hi - begin > kChunk ? hi - kChunk : begin;
                if (madvise(reinterpret_cast<void*>(lo), hi - lo, kPopulateWrite) != 0)
                    return; // not offered by this kernel: the decoder takes the faults itself
                hi = lo;
            }
        });
    }
    ~PageWarmer() { Stop(); }
    void Stop() {
        stop_.store(true, std::memory_order_relaxed);
        if (worker_.joinable())
            worker_.join();
    }
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

  private:
    static constexpr size_t kMinBytes = size_t(8) << 20;
    static constexpr uintptr_t kChunk = uintptr_t(1) << 20;
    static constexpr int kPopulateWrite = 23; // MADV_POPULATE_WRITE
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// What one decode may cost. A JPEG's header may claim up to 65500 x 65500 pixels whatever
// its data holds: arithmetic-coded scans may legally drop their trailing zero bytes, and the
// decoder then fills the rest of the frame without complaint, so a few hundred bytes can make
// it fill gigabytes. Real pictures compress a few dozen to one; even a flat picture of one
// colour stays far below the ratio allowed here. The same bound holds for the library's own
// buffers (a progressive frame keeps all its coefficients).
constexpr uint64_t kMaxBytesPerFileByte = 1024;
constexpr uint64_t kSmallFileAllowance = uint64_t(16) << 20; // what any file may cost
constexpr uint64_t kMaxDecodeBytes = uint64_t(1) << 30;      // what no file may cost

uint64_t DecodeAllowance(uint64_t fileBytes) {
    const uint64_t relative = fileBytes > kMaxDecodeBytes / kMaxBytesPerFileByte
                                  ? kMaxDecodeBytes
                                  : fileBytes * kMaxBytesPerFileByte;
    const uint64_t allowed = relative > kSmallFileAllowance ? relative : kSmallFileAllowance;
    return allowed < kMaxDecodeBytes ? allowed : kMaxDecodeBytes;
}

uint64_t FileBytes(FILE* file) {
    struct stat st {};
    return ::fstat(fileno(file), &st) == 0 && st.st_size > 0 ? uint64_t(st.st_size) : 0;
}

struct DecodeState {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    HGLOBAL block = nullptr;
    BYTE* cmykRow = nullptr;
    PageWarmer* warmer = nullptr;
};

bool Decode(DecodeState& s, FILE* file, const BYTE* data, size_t size, const DecodeLimits& limits,
            int* width, int* height) {
    jpeg_decompress_struct& c = s.cinfo;
    InitErrors(s.err);
    c.err = &s.err.pub;
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_decompress(&c);
    if (file)
        jpeg_stdio_src(&c, file);
    else
        jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
    jpeg_read_header(&c, TRUE);
    if ((limits.maxWidth > 0 && c.image_width > JDIMENSION(limits.maxWidth)) ||
        (limits.maxHeight > 0 && c.image_height > JDIMENSION(limits.maxHeight)))
        return false;
    // Refused before anything the size asks for is allocated: the bitmap (a row is at most
    // 65500 * 3 bytes rounded, so the product cannot overflow) and the library's buffers.
    const uint64_t allowance = DecodeAllowance(file ? FileBytes(file) : size);
    if (uint64_t(DibStride(int(c.image_width), 24)) * c.image_height > allowance)
        return false;
    c.mem->max_memory_to_use = long(allowance);
    const bool cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
    c.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    const int w = int(c.output_width), h = int(c.output_height);
    BYTE* locked = nullptr;
    BYTE* bits = nullptr;
    s.block = NewDib24(w, h, &locked, &bits);
    if (!s.block)
        return false;
    const size_t stride = DibStride(w, 24);
    s.warmer = new PageWarmer(bits, stride * size_t(h));
    if (cmyk) {
        s.cmykRow = static_cast<BYTE*>(std::malloc(size_t(w) * 4));
        if (!s.cmykRow)
            return false;
    }
    // Rows go straight into the bitmap, bottom row last in the file, first in memory.
    while (c.output_scanline < c.output_height) {
        const JDIMENSION y = c.output_scanline;
        BYTE* dest = bits + size_t(h - 1 - y) * stride;
        if (!cmyk) {
            JSAMPROW rows[4];
            JDIMENSION n = 0;
            for (; n < 4 && y + n < c.output_height; ++n)
                rows[n] = bits + size_t(h - 1 - (y + n)) * stride;
            jpeg_read_scanlines(&c, rows, n);
        } else {
            JSAMPROW row = s.cmykRow;
            jpeg_read_scanlines(&c, &row, 1);
            // Adobe files store the inks inverted; plain CMYK stores them as they are.
            const bool inverted = c.saw_Adobe_marker;
            for (int x = 0; x < w; ++x) {
                unsigned cc = s.cmykRow[4 * x], m = s.cmykRow[4 * x + 1], yy = s.cmykRow[4 * x + 2],
                         k = s.cmykRow[4 * x + 3];
                if (!inverted) {
                    cc = 255 - cc;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dest[3 * x] = BYTE(yy * k / 255);
                dest[3 * x + 1] = BYTE(m * k / 255);
                dest[3 * x + 2] = BYTE(cc * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&c);
    *width = w;
    *height = h;
    return true;
}

HGLOBAL DecodeAny(FILE* file, const BYTE* data, size_t size, const DecodeLimits& limits, int* width,
                  int* height) {
    DecodeState s{};
    int w = 0, h = 0;
    const bool ok = Decode(s, file, data, size, limits, &w, &h);
    delete s.warmer; // joins the helper before the block can be freed
    jpeg_destroy_decompress(&s.cinfo);
    std::free(s.cmykRow);
    if (!ok) {
        if (s.block)
            GlobalFree(s.block);
        return nullptr;
    }
    GlobalUnlock(s.block);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return s.block;
}

struct EncodeState {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    BYTE* row = nullptr;
};

template <class RowSource>
bool Encode(EncodeState& s, int width, int height, const JpegEncodeOptions& o, RowSource rowSource) {
    jpeg_compress_struct& c = s.cinfo;
    InitErrors(s.err);
    c.err = &s.err.pub;
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &s.buffer, &s.size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    int quality = o.quality < 1 ? 1 : (o.quality > 100 ? 100 : o.quality);
    jpeg_set_quality(&c, quality, TRUE);
    const int h = o.subsample ? 2 : 1;
    c.comp_info[0].h_samp_factor = h;
    c.comp_info[0].v_samp_factor = h;
    if (o.app1)
        c.write_JFIF_header = FALSE;
    jpeg_start_compress(&c, TRUE);
    if (o.app1)
        jpeg_write_marker(&c, JPEG_APP0 + 1, o.app1->data(), unsigned(o.app1->size()));
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = rowSource(int(c.next_scanline));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    return true;
}

template <class RowSource>
bool EncodeWith(int width, int height, const JpegEncodeOptions& o, std::vector<BYTE>& out, RowSource src) {
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    if (o.app1 && o.app1->size() > 65533)
        return false;
    EncodeState s{};
    const bool ok = Encode(s, width, height, o, src);
    if (ok)
        out.assign(s.buffer, s.buffer + s.size);
    jpeg_destroy_compress(&s.cinfo);
    std::free(s.buffer);
    return ok;
}

} // namespace

FILE* OpenRegularFile(const char* path) {
    // Opened without blocking and checked, so that a FIFO or device named like a picture
    // cannot stall the reader.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

HGLOBAL DecodeJpegFile(const char* path, int* width, int* height) {
    if (!path)
        return nullptr;
    FILE* f = OpenRegularFile(path);
    if (!f)
        return nullptr;
    HGLOBAL dib = DecodeAny(f, nullptr, 0, DecodeLimits{}, width, height);
    std::fclose(f);
    return dib;
}

HGLOBAL DecodeJpegMemory(const BYTE* data, size_t size, int* width, int* height, const DecodeLimits& limits) {
    if (!data || size < 2)
        return nullptr;
    return DecodeAny(nullptr, data, size, limits, width, height);
}

bool EncodeJpeg(const DibView& view, const JpegEncodeOptions& options, std::vector<BYTE>& out) {
    std::vector<BYTE> row(size_t(view.width) * 3);
    return EncodeWith(view.width, view.height, options, out, [&](int y) {
        DibRowToBgr(view, y, row.data());
        return row.data();
    });
}

bool EncodeJpegBgr(const BYTE* bgr, int width, int height, const JpegEncodeOptions& options,
                   std::vector<BYTE>& out) {
    return EncodeWith(width, height, options, out,
                      [&](int y) { return const_cast<BYTE*>(bgr + size_t(y) * width * 3); });
}

} // namespace imagecodec
