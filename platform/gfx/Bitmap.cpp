#include "platform/gfx/Bitmap.h"

#include "platform/gfx/DibLayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace gfx {

namespace {

// Surfaces of bitmaps just deleted, so that a bitmap of the same size made next (the memory
// bitmap of each paint, a thumbnail's section) takes memory that is already mapped.
class SurfacePool {
  public:
    cairo_surface_t* take(int width, int height) {
        std::lock_guard lock(mutex_);
        // The one freed last first: it is the most likely to be in the caches still.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            cairo_surface_t* s = *it;
            if (cairo_image_surface_get_width(s) != width || cairo_image_surface_get_height(s) != height)
                continue;
            kept_.erase(std::next(it).base());
            bytes_ -= sizeOf(s);
            return s;
        }
        return nullptr;
    }
    // Keeps the surface or destroys it.
    void give(cairo_surface_t* s) {
        const size_t size = sizeOf(s);
        // Someone else still holds the surface: it is not ours to hand out again.
        // Small surfaces cost little to make again and would push the large ones out.
        if (cairo_surface_get_reference_count(s) != 1 || size > kMaxBytes || size < kMinBytes) {
            cairo_surface_destroy(s);
            return;
        }
        std::vector<cairo_surface_t*> evicted;
        {
            std::lock_guard lock(mutex_);
            while (!kept_.empty() && (kept_.size() >= kMaxSurfaces || bytes_ + size > kMaxBytes)) {
                bytes_ -= sizeOf(kept_.front());
                evicted.push_back(kept_.front());
                kept_.erase(kept_.begin());
            }
            kept_.push_back(s);
            bytes_ += size;
        }
        for (cairo_surface_t* e : evicted)
            cairo_surface_destroy(e);
    }

  private:
    static constexpr size_t kMaxSurfaces = 4;
    static constexpr size_t kMaxBytes = size_t(64) << 20;
    static constexpr size_t kMinBytes = size_t(64) << 10;
    static size_t sizeOf(cairo_surface_t* s) {
        return size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s));
    }
    std::mutex mutex_;
    std::vector<cairo_surface_t*> kept_; // oldest first
    size_t bytes_ = 0;
};

SurfacePool& surfacePool() {
    // Never destroyed: bitmaps may be deleted from destructors of other statics.
    static SurfacePool* pool = new SurfacePool;
    return *pool;
}

cairo_surface_t* newSurface(int width, int height) {
    if (cairo_surface_t* s = surfacePool().take(width, height)) {
        // As black as a new surface.
        cairo_surface_flush(s);
        std::memset(cairo_image_surface_get_data(s), 0,
                    size_t(cairo_image_surface_get_stride(s)) * size_t(height));
        cairo_surface_mark_dirty(s);
        return s;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

} // namespace

Bitmap::Bitmap(int width, int height, int bitsPerPixel)
    : GdiObject(ObjectKind::Bitmap), bitsPerPixel_(bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return;
    cairo_surface_t* s = newSurface(width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    surface_ = s;
    ownSurface_ = true;
    width_ = width;
    height_ = height;
    strideWords_ = cairo_image_surface_get_stride(s) / 4;
}

Bitmap::Bitmap(cairo_surface_t* surface) : GdiObject(ObjectKind::Bitmap) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t f = cairo_image_surface_get_format(surface);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24)
        return;
    surface_ = cairo_surface_reference(surface);
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    strideWords_ = cairo_image_surface_get_stride(surface) / 4;
}

Bitmap::~Bitmap() {
    if (surface_ && ownSurface_)
        surfacePool().give(surface_);
    else if (surface_)
        cairo_surface_destroy(surface_);
}

uint32_t* Bitmap::row(int y) const {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_)) +
           size_t(y) * size_t(strideWords_);
}

bool Bitmap::makeSection(const BITMAPINFO* info) {
    DibLayout layout(info);
    if (!layout.ok() || !surface_ || layout.width() != width_ || layout.height() != height_)
        return false;
    const size_t infoSize = info->bmiHeader.biSize + size_t(layout.colorCount()) * 4;
    sectionInfo_.assign(reinterpret_cast<const uint8_t*>(info),
                        reinterpret_cast<const uint8_t*>(info) + infoSize);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(sectionInfo_.data());
    h->biSizeImage = DWORD(layout.imageSize());
    sectionColors_.assign(layout.colors(), layout.colors() + layout.colorCount());
    // 16 bytes more so that the pixels can start on a 16-byte boundary.
    sectionBits_.assign(layout.imageSize() + 16, 0);
    sectionOffset_ = (16 - reinterpret_cast<uintptr_t>(sectionBits_.data()) % 16) % 16;
    bitsPerPixel_ = layout.bitCount();
    pull(true);
    return true;
}

void Bitmap::pull(bool force) {
    if (!isSection())
        return;
    const size_t imageBytes = sectionBits_.size() - 16;
    const auto* current = static_cast<const uint8_t*>(sectionBits());
    if (!force && pulledBits_.size() == imageBytes &&
        std::memcmp(pulledBits_.data(), current, imageBytes) == 0)
        return;
    pulledBits_.assign(current, current + imageBytes);
    DibLayout layout(sectionInfo());
    cairo_surface_flush(surface_);
    const uint8_t* bits = static_cast<const uint8_t*>(sectionBits());
    snapshot_.resize(size_t(width_) * size_t(height_));
    for (int y = 0; y < height_; ++y) {
        uint32_t* dst = row(y);
        layout.readRow(bits + layout.rowOffset(y), 0, width_, dst);
        std::memcpy(&snapshot_[size_t(y) * size_t(width_)], dst, size_t(width_) * 4);
    }
    cairo_surface_mark_dirty(surface_);
}

void Bitmap::push() {
    if (!isSection() || snapshot_.empty())
        return;
    DibLayout layout(sectionInfo());
    cairo_surface_flush(surface_);
    uint8_t* bits = static_cast<uint8_t*>(sectionBits());
    std::vector<uint32_t> line(static_cast<size_t>(width_));
    const size_t imageBytes = sectionBits_.size() - 16;
    bool surfaceTouched = false;
    for (int y = 0; y < height_; ++y) {
        uint32_t* cur = row(y);
        uint32_t* old = &snapshot_[size_t(y) * size_t(width_)];
        if (std::memcmp(cur, old, size_t(width_) * 4) == 0)
            continue;
        bool rowChanged = false;
        // Only the pixels drawing changed go back, so that unchanged section bytes (the
        // fourth byte of 32-bit pixels, duplicate colour-table entries) stay as they were.
        for (int x = 0; x < width_; ++x) {
            if (((cur[x] ^ old[x]) & 0xFFFFFFu) == 0)
                continue;
            rowChanged = true;
            int end = x + 1;
            while (end < width_ && ((cur[end] ^ old[end]) & 0xFFFFFFu) != 0)
                ++end;
            if (bitsPerPixel_ >= 8) {
                const size_t bytesPer = size_t(bitsPerPixel_ / 8);
                layout.writeRow(bits + layout.rowOffset(y) + size_t(x) * bytesPer, cur + x, end - x,
                                sectionColors_);
            } else {
                // Sub-byte pixels: rewrite whole bytes, with unchanged pixels read back first.
                const int perByte = 8 / bitsPerPixel_;
                const int x0 = x / perByte * perByte;
                const int x1 = std::min(width_, (end + perByte - 1) / perByte * perByte);
                uint8_t* r = bits + layout.rowOffset(y);
                for (int i = x0; i < x1; ++i)
                    line[size_t(i - x0)] = (i >= x && i < end) ? cur[i] : layout.read(r, i);
                // Keep the original index of unchanged pixels exactly.
                std::vector<uint8_t> keep(r + x0 / perByte, r + (x1 + perByte - 1) / perByte);
                layout.writeRow(r + x0 / perByte, line.data(), x1 - x0, sectionColors_);
                for (int i = x0; i < x1; ++i) {
                    if (i >= x && i < end)
                        continue;
                    const int shift = (perByte - 1 - (i % perByte)) * bitsPerPixel_;
                    const int mask = ((1 << bitsPerPixel_) - 1) << shift;
                    uint8_t& b = r[i / perByte];
                    b = uint8_t((b & ~mask) | (keep[size_t(i / perByte - x0 / perByte)] & mask));
                }
            }
            x = end - 1;
        }
        if (!rowChanged)
            continue;
        // The surface row now shows what the section stores (5-5-5 and colour tables round
        // colours), and both copies remember it.
        const uint8_t* stored = bits + layout.rowOffset(y);
        layout.readRow(stored, 0, width_, cur);
        std::memcpy(old, cur, size_t(width_) * 4);
        if (pulledBits_.size() == imageBytes)
            std::memcpy(pulledBits_.data() + layout.rowOffset(y), stored, layout.stride());
        surfaceTouched = true;
    }
    if (surfaceTouched)
        cairo_surface_mark_dirty(surface_);
}

uint32_t Bitmap::sectionPixel(int x, int y) const {
    DibLayout layout(sectionInfo());
    const auto* bits = sectionBits_.data() + sectionOffset_;
    return layout.read(bits + layout.rowOffset(y), x);
}

void Bitmap::setSectionPixel(int x, int y, uint32_t pixel) {
    DibLayout layout(sectionInfo());
    auto* bits = static_cast<uint8_t*>(sectionBits());
    uint8_t* row = bits + layout.rowOffset(y);
    if (bitsPerPixel_ >= 8) {
        layout.writeRow(row + size_t(x) * size_t(bitsPerPixel_ / 8), &pixel, 1, sectionColors_);
        return;
    }
    // Sub-byte pixels: write the whole byte with its other pixels kept.
    const int perByte = 8 / bitsPerPixel_;
    const int x0 = x / perByte * perByte;
    uint32_t line[8];
    for (int i = 0; i < perByte; ++i)
        line[i] = (x0 + i == x) ? pixel : layout.read(row, std::min(x0 + i, width_ - 1));
    const uint8_t before = row[x0 / perByte];
    layout.writeRow(row + x0 / perByte, line, perByte, sectionColors_);
    const int shift = (perByte - 1 - (x % perByte)) * bitsPerPixel_;
    const int mask = ((1 << bitsPerPixel_) - 1) << shift;
    row[x0 / perByte] = uint8_t((before & ~mask) | (row[x0 / perByte] & mask));
}

unsigned Bitmap::setColors(unsigned start, unsigned count, const RGBQUAD* colors) {
    if (!isSection() || bitsPerPixel_ > 8 || !colors || start >= sectionColors_.size())
        return 0;
    const unsigned n = std::min<unsigned>(count, unsigned(sectionColors_.size()) - start);
    std::copy(colors, colors + n, sectionColors_.begin() + start);
    auto* table = reinterpret_cast<RGBQUAD*>(sectionInfo_.data() + sectionHeader().biSize);
    std::copy(colors, colors + n, table + start);
    // The same bytes now stand for other colours.
    pull(true);
    return n;
}

void Bitmap::normalizeMonochrome() {
    if (bitsPerPixel_ != 1 || isSection() || !surface_)
        return;
    cairo_surface_flush(surface_);
    for (int y = 0; y < height_; ++y) {
        uint32_t* r = row(y);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = r[x];
            const unsigned luma = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
            r[x] = luma >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(surface_);
}

BitmapAccess::BitmapAccess(Bitmap* bitmap, bool writes) : bitmap_(bitmap), writes_(writes) {
    if (bitmap_)
        bitmap_->pull();
}

BitmapAccess::~BitmapAccess() {
    if (bitmap_ && writes_) {
        bitmap_->normalizeMonochrome();
        bitmap_->push();
    }
}

} // namespace gfx
