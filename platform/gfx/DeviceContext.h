// One device context: where it draws, what is selected, and the state SaveDC keeps.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/HandleTable.h"
#include "platform/gfx/Palette.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/PrinterDC.h"
#include "platform/gfx/Region.h"

#include <cairo.h>
#include <optional>
#include <utility>
#include <vector>

namespace gfx {

struct DcAttributes {
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr;
    Palette* palette = nullptr; // null: the default palette
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT position{};
    POINT brushOrg{};
    std::optional<PixelRegion> clip; // device coordinates
};

class PrinterJob;

class DeviceContext : public GdiObject {
  public:
    enum class Type { Memory, Surface, Printer, Information };

    explicit DeviceContext(Type type);
    ~DeviceContext() override;

    Type type() const { return type_; }
    // Where drawing lands; null for an information context.
    cairo_surface_t* surface() const;
    int surfaceWidth() const;
    int surfaceHeight() const;
    uint32_t* row(int y) const;

    DcAttributes& attrs() { return attrs_; }
    const DcAttributes& attrs() const { return attrs_; }
    std::vector<DcAttributes>& saved() { return saved_; }
    const std::vector<DcAttributes>& saved() const { return saved_; }

    // systemClip in surface coordinates; none: the whole surface.
    void setSurface(cairo_surface_t* surface, POINT origin, std::optional<PixelRegion> systemClip);
    POINT origin() const { return origin_; }
    int dpi() const { return dpi_; }
    void setDpi(int dpi) { dpi_ = dpi; }
    PrinterJob* printer() const { return printer_.get(); }
    void setPrinter(std::unique_ptr<PrinterJob> job);
    // The printer this context answers for: its own, or the one of the context it was made
    // compatible with; null for screen contexts.
    const PrinterPageSetup* printerSetup() const;
    void setCompatiblePrinter(const PrinterPageSetup& setup) { compatiblePrinter_ = setup; }

    // Logical to device and back (device = the context's own pixels, before the origin).
    POINT toDevice(POINT p) const;
    POINT toLogical(POINT p) const;
    // A logical rectangle as device pixels, ordered.
    RECT toDevice(const RECT& r) const;
    double scaleX() const;
    double scaleY() const;
    // Device rectangle to surface rectangle and back.
    RECT toSurface(const RECT& r) const;
    // The clip in surface coordinates, limited to the surface.
    PixelRegion surfaceClip() const;
    // The clip limited to a surface rectangle: where a drawing call confined to rect may
    // change pixels.
    PixelRegion surfaceClip(const RECT& rect) const;

    // What drawing changed on a window system's surface since the last takeDamage (surface
    // coordinates). Drawing calls report the clipped area they touched; other kinds of
    // context keep nothing.
    void noteDamage(const PixelRegion& touched) {
        if (type_ == Type::Surface)
            damage_.unite(touched);
    }
    void noteDamage(const RECT& surfaceRect);
    PixelRegion takeDamage() { return std::exchange(damage_, PixelRegion()); }
    const PixelRegion& damage() const { return damage_; }
    // The rectangle the context may draw in, as device coordinates (no clip region).
    RECT deviceBounds() const;

  private:
    Type type_;
    cairo_surface_t* surface_ = nullptr; // referenced while the context lives (not for memory contexts)
    POINT origin_{};
    std::optional<PixelRegion> systemClip_;
    PixelRegion damage_;
    int dpi_ = 96;
    DcAttributes attrs_;
    std::vector<DcAttributes> saved_;
    std::unique_ptr<PrinterJob> printer_;
    std::optional<PrinterPageSetup> compatiblePrinter_;
};

// Around every drawing call: brings the target (and a section source) up to date before and
// writes changes back after.
class DrawScope {
  public:
    DrawScope(DeviceContext* dc, DeviceContext* source = nullptr);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    DeviceContext* dc_;
    DeviceContext* source_;
};

DeviceContext* findDc(HDC dc);
// Counts the objects a state holds in (+1) or out (-1); call with the selection lock held.
void countSelections(const DcAttributes& attrs, int delta);
// Stock objects, made once.
Pen* stockPen(int index);
Brush* stockBrush(int index);
Font* stockFont(int index);
Bitmap* stockBitmap();
Palette* stockPalette();
int screenWidth();
int screenHeight();

} // namespace gfx
