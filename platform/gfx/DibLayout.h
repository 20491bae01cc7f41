// Reading and writing the pixels of a packed bitmap described by a BITMAPINFO.
#pragma once

#include "platform/gfx/GdiDefs.h"

#include <cstdint>
#include <vector>

namespace gfx {

class DibLayout {
  public:
    // Checks the header: uncompressed, depth 1, 4, 8, 16, 24 or 32, sizes that fit, a colour
    // table no longer than the depth allows. ok() is false otherwise.
    explicit DibLayout(const BITMAPINFO* info);

    bool ok() const { return ok_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bitCount_; }
    bool topDown() const { return topDown_; }
    size_t stride() const { return stride_; }
    size_t imageSize() const { return stride_ * size_t(height_); }
    int colorCount() const { return colorCount_; }
    const RGBQUAD* colors() const { return colors_; }

    // Row y counted from the top of the picture.
    size_t rowOffset(int y) const { return (topDown_ ? size_t(y) : size_t(height_ - 1 - y)) * stride_; }
    // Pixel x of a row as 0xFFRRGGBB.
    uint32_t read(const uint8_t* row, int x) const;
    // count pixels from column x0, opaque (alpha 0xFF).
    void readRow(const uint8_t* row, int x0, int count, uint32_t* out) const;
    void writeRow(uint8_t* row, const uint32_t* pixels, int count, const std::vector<RGBQUAD>& table) const;

  private:
    bool ok_ = false;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    bool topDown_ = false;
    size_t stride_ = 0;
    int colorCount_ = 0;
    const RGBQUAD* colors_ = nullptr;
    uint32_t palette_[256] = {};
};

// The colour table the layer gives to bitmaps of 1, 4 and 8 bits that it makes itself.
std::vector<RGBQUAD> standardColorTable(int bitCount);
// Index of the nearest entry (first of equals).
int nearestColor(const std::vector<RGBQUAD>& table, uint32_t pixel);

} // namespace gfx
