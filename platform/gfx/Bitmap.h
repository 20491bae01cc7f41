// A bitmap: always an image surface; a DIB section also keeps its pixels in its own layout
// where the caller reads and writes them.
#pragma once

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"

#include <cairo.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

class Bitmap : public GdiObject {
  public:
    // A new RGB24 surface of the size (filled with black); null surface on failure.
    Bitmap(int width, int height, int bitsPerPixel);
    // Drawing into a surface someone else keeps.
    explicit Bitmap(cairo_surface_t* surface);
    ~Bitmap() override;

    bool valid() const { return surface_ != nullptr; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // 1 for monochrome bitmaps, 32 for device bitmaps, the section's depth for sections.
    int bitsPerPixel() const { return bitsPerPixel_; }
    bool monochrome() const { return bitsPerPixel_ == 1; }
    uint32_t* row(int y) const;
    int strideWords() const { return strideWords_; }

    // DIB sections.
    bool makeSection(const BITMAPINFO* info);
    bool isSection() const { return !sectionBits_.empty(); }
    void* sectionBits() { return sectionBits_.data() + sectionOffset_; }
    const BITMAPINFOHEADER& sectionHeader() const {
        return *reinterpret_cast<const BITMAPINFOHEADER*>(sectionInfo_.data());
    }
    const BITMAPINFO* sectionInfo() const { return reinterpret_cast<const BITMAPINFO*>(sectionInfo_.data()); }
    const std::vector<RGBQUAD>& sectionColors() const { return sectionColors_; }
    // Brings the surface up to date with the section's pixels before drawing or reading
    // (nothing to do when the pixels have not changed since the last time).
    void pull(bool force = false);
    // Writes back into the section the pixels that drawing changed since pull().
    void push();
    // One pixel of a section read or written in the section's own bytes (x, y from the top),
    // so that single-pixel access does not go through the whole surface.
    uint32_t sectionPixel(int x, int y) const;
    void setSectionPixel(int x, int y, uint32_t pixel);
    // Replaces colour-table entries of a section of 8 bits or less; the number replaced.
    unsigned setColors(unsigned start, unsigned count, const RGBQUAD* colors);
    // Keeps a monochrome bitmap black and white after drawing.
    void normalizeMonochrome();

  private:
    cairo_surface_t* surface_ = nullptr;
    bool ownSurface_ = false; // made here (and given back to the pool), not someone else's
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 32;
    int strideWords_ = 0;
    std::vector<uint8_t> sectionInfo_; // header and colour table, as the caller gave them
    std::vector<RGBQUAD> sectionColors_;
    std::vector<uint8_t> sectionBits_;
    size_t sectionOffset_ = 0;
    std::vector<uint32_t> snapshot_;
    std::vector<uint8_t> pulledBits_; // the section's bytes as the surface last showed them
};

// Pull/push around one drawing call on a bitmap that may be a section or monochrome.
class BitmapAccess {
  public:
    BitmapAccess(Bitmap* bitmap, bool writes);
    ~BitmapAccess();
    BitmapAccess(const BitmapAccess&) = delete;
    BitmapAccess& operator=(const BitmapAccess&) = delete;

  private:
    Bitmap* bitmap_;
    bool writes_;
};

} // namespace gfx
