// The pixel work shared by the drawing calls: fills, masks and source composition, all
// limited to a context's clip.
#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/PixelOps.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace gfx {

// The brush's colour at surface pixel (x, y) (pattern brushes are aligned to the context's
// device origin plus its brush origin).
uint32_t brushPixel(const DeviceContext& dc, const Brush& brush, int x, int y);

// rect in surface coordinates. Pattern from brush (may be null when rop ignores it).
void fillRop3(DeviceContext& dc, const RECT& rect, const Brush* brush, DWORD rop);
// Brush colour through a binary raster operation.
void fillRop2(DeviceContext& dc, const RECT& rect, const Brush& brush, int rop2);

// Coverage of a shape before it is put down: 0 nothing, 1 pen colour, 2 background colour.
struct Mask {
    RECT box{};
    std::vector<uint8_t> bits;
    void reset(const RECT& r);
    void set(int x, int y, uint8_t v) {
        if (x < box.left || x >= box.right || y < box.top || y >= box.bottom)
            return;
        bits[size_t(y - box.top) * size_t(box.right - box.left) + size_t(x - box.left)] = v;
    }
    uint8_t at(int x, int y) const {
        return bits[size_t(y - box.top) * size_t(box.right - box.left) + size_t(x - box.left)];
    }
    void fillRect(const RECT& r, uint8_t v);
};
// outline, when given, is where the shape lies within its box (an outline leaves its inside
// alone), so that only that is reported as damage.
void applyMask(DeviceContext& dc, const Mask& mask, COLORREF pen, COLORREF bk, int rop2,
               const PixelRegion* outline = nullptr);

// Where a stretched source lands: destination rectangle (surface coordinates, width and
// height may be negative to mirror) and source rectangle in source pixels (top-down).
struct StretchGeometry {
    int destX, destY, destW, destH;
    int srcX, srcY, srcW, srcH;
    int srcTotalW, srcTotalH;
};
// Writes count source pixels of row y from column x0, opaque (alpha 0xFF).
using SourceFetch = std::function<void(int y, int x0, int count, uint32_t* out)>;
// Composes the source onto the context with the ternary operation; smooth selects the
// filtered (HALFTONE) resampling. fetch may read the context's own surface when
// sourceIsTarget says so: every source pixel is then read before any pixel is written.
bool composeSource(DeviceContext& dc, const StretchGeometry& g, const SourceFetch& fetch, DWORD rop,
                   bool smooth, bool sourceIsTarget = false);

// The row-copy and row-fill paths are taken when this is on (the default); off, every call
// goes the general per-pixel way, so that tests can compare the two.
bool fastPathsEnabled();
void setFastPathsEnabled(bool on);

// SRCCOPY of a same-size, unmirrored rectangle (g in surface pixels of both contexts) as row
// copies; src may draw on the same surface as dst, overlapping or not. False when g does not
// describe such a copy (nothing is drawn then).
bool copySameSize(DeviceContext& dst, const DeviceContext& src, const StretchGeometry& g);
// Sets the alpha byte of every pixel, as every drawing call leaves it.
void makeOpaque(uint32_t* pixels, int count);
// count pixels made opaque on the way; source and dest may overlap.
void copyPixelsOpaque(uint32_t* dest, const uint32_t* source, int count);

} // namespace gfx
