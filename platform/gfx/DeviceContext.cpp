#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/DcState.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/PrinterJob.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

namespace gfx {

namespace {
std::atomic<int> g_screenWidth{1024};
std::atomic<int> g_screenHeight{768};

long roundDiv(long long num, long long den) {
    // Rounds half away from zero, as the originals' MulDiv does.
    if (den == 0)
        return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return long(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}
} // namespace

void countSelections(const DcAttributes& a, int delta) {
    HandleTable::countSelection(a.pen, delta);
    HandleTable::countSelection(a.brush, delta);
    HandleTable::countSelection(a.font, delta);
    HandleTable::countSelection(a.bitmap, delta);
    HandleTable::countSelection(a.palette, delta);
}

int screenWidth() {
    return g_screenWidth;
}
int screenHeight() {
    return g_screenHeight;
}

DeviceContext::DeviceContext(Type type) : GdiObject(ObjectKind::Dc), type_(type) {
    attrs_.pen = stockPen(BLACK_PEN);
    attrs_.brush = stockBrush(WHITE_BRUSH);
    attrs_.font = stockFont(SYSTEM_FONT);
    if (type == Type::Memory)
        attrs_.bitmap = stockBitmap();
    auto lock = HandleTable::instance().selectionLock();
    countSelections(attrs_, +1);
}

DeviceContext::~DeviceContext() {
    {
        auto lock = HandleTable::instance().selectionLock();
        countSelections(attrs_, -1);
        for (const DcAttributes& s : saved_)
            countSelections(s, -1);
    }
    if (surface_)
        cairo_surface_destroy(surface_);
}

void DeviceContext::setPrinter(std::unique_ptr<PrinterJob> job) {
    printer_ = std::move(job);
}

const PrinterPageSetup* DeviceContext::printerSetup() const {
    if (printer_)
        return &printer_->setup;
    return compatiblePrinter_ ? &*compatiblePrinter_ : nullptr;
}

cairo_surface_t* DeviceContext::surface() const {
    if (type_ == Type::Memory)
        return attrs_.bitmap ? attrs_.bitmap->surface() : nullptr;
    return surface_;
}

int DeviceContext::surfaceWidth() const {
    cairo_surface_t* s = surface();
    return s ? cairo_image_surface_get_width(s) : 0;
}

int DeviceContext::surfaceHeight() const {
    cairo_surface_t* s = surface();
    return s ? cairo_image_surface_get_height(s) : 0;
}

uint32_t* DeviceContext::row(int y) const {
    cairo_surface_t* s = surface();
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       size_t(y) * cairo_image_surface_get_stride(s));
}

void DeviceContext::setSurface(cairo_surface_t* surface, POINT origin,
                               std::optional<PixelRegion> systemClip) {
    if (surface)
        cairo_surface_reference(surface);
    if (surface_)
        cairo_surface_destroy(surface_);
    surface_ = surface;
    origin_ = origin;
    systemClip_ = std::move(systemClip);
}

double DeviceContext::scaleX() const {
    if (attrs_.mapMode == MM_TEXT || attrs_.windowExt.cx == 0)
        return 1.0;
    return double(attrs_.viewportExt.cx) / attrs_.windowExt.cx;
}

double DeviceContext::scaleY() const {
    if (attrs_.mapMode == MM_TEXT || attrs_.windowExt.cy == 0)
        return 1.0;
    return double(attrs_.viewportExt.cy) / attrs_.windowExt.cy;
}

POINT DeviceContext::toDevice(POINT p) const {
    const DcAttributes& a = attrs_;
    if (a.mapMode == MM_TEXT)
        return POINT{p.x - a.windowOrg.x + a.viewportOrg.x, p.y - a.windowOrg.y + a.viewportOrg.y};
    return POINT{
        LONG(roundDiv((long long)(p.x - a.windowOrg.x) * a.viewportExt.cx, a.windowExt.cx) + a.viewportOrg.x),
        LONG(roundDiv((long long)(p.y - a.windowOrg.y) * a.viewportExt.cy, a.windowExt.cy) +
             a.viewportOrg.y)};
}

POINT DeviceContext::toLogical(POINT p) const {
    const DcAttributes& a = attrs_;
    if (a.mapMode == MM_TEXT)
        return POINT{p.x - a.viewportOrg.x + a.windowOrg.x, p.y - a.viewportOrg.y + a.windowOrg.y};
    return POINT{
        LONG(roundDiv((long long)(p.x - a.viewportOrg.x) * a.windowExt.cx, a.viewportExt.cx) + a.windowOrg.x),
        LONG(roundDiv((long long)(p.y - a.viewportOrg.y) * a.windowExt.cy, a.viewportExt.cy) +
             a.windowOrg.y)};
}

RECT DeviceContext::toDevice(const RECT& r) const {
    POINT a = toDevice(POINT{r.left, r.top});
    POINT b = toDevice(POINT{r.right, r.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT DeviceContext::toSurface(const RECT& r) const {
    return RECT{r.left + origin_.x, r.top + origin_.y, r.right + origin_.x, r.bottom + origin_.y};
}

RECT DeviceContext::deviceBounds() const {
    return RECT{-origin_.x, -origin_.y, surfaceWidth() - origin_.x, surfaceHeight() - origin_.y};
}

PixelRegion DeviceContext::surfaceClip() const {
    return surfaceClip(RECT{0, 0, surfaceWidth(), surfaceHeight()});
}

PixelRegion DeviceContext::surfaceClip(const RECT& rect) const {
    if (!surface())
        return {};
    PixelRegion clip(intersect(rect, RECT{0, 0, surfaceWidth(), surfaceHeight()}));
    if (clip.empty())
        return clip;
    if (systemClip_)
        clip.intersect(*systemClip_);
    if (attrs_.clip) {
        PixelRegion own = *attrs_.clip;
        own.offset(origin_.x, origin_.y);
        clip.intersect(own);
    }
    return clip;
}

void DeviceContext::noteDamage(const RECT& surfaceRect) {
    if (type_ == Type::Surface)
        damage_.unite(surfaceClip(surfaceRect));
}

DrawScope::DrawScope(DeviceContext* dc, DeviceContext* source) : dc_(dc), source_(source) {
    if (source_ && source_ != dc_ && source_->type() == DeviceContext::Type::Memory &&
        source_->attrs().bitmap)
        source_->attrs().bitmap->pull();
    if (dc_ && dc_->surface()) {
        if (dc_->type() == DeviceContext::Type::Memory && dc_->attrs().bitmap)
            dc_->attrs().bitmap->pull();
        cairo_surface_flush(dc_->surface());
    }
}

DrawScope::~DrawScope() {
    if (dc_ && dc_->surface()) {
        cairo_surface_mark_dirty(dc_->surface());
        if (dc_->type() == DeviceContext::Type::Memory && dc_->attrs().bitmap) {
            dc_->attrs().bitmap->normalizeMonochrome();
            dc_->attrs().bitmap->push();
        }
    }
}

DeviceContext* findDc(HDC dc) {
    return HandleTable::instance().get<DeviceContext>(dc, ObjectKind::Dc);
}

namespace {
struct Stock {
    Pen* pens[3];
    Brush* brushes[6];
    Font* system;
    Font* gui;
    Font* fixed;
    Bitmap* bitmap;
};

Font* makeStockFont(LONG height, const char* face, LONG weight) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    auto* f = new Font(lf);
    f->markStock();
    HandleTable::instance().add(f);
    return f;
}

Stock& stock() {
    static Stock* s = [] {
        auto* st = new Stock;
        const COLORREF colors[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        for (int i = 0; i < 6; ++i) {
            auto* b = new Brush;
            if (i == NULL_BRUSH) {
                b->style = BS_NULL;
            } else {
                b->color = colors[i];
            }
            b->markStock();
            HandleTable::instance().add(b);
            st->brushes[i] = b;
        }
        st->pens[0] = new Pen(PS_SOLID, 0, 0xFFFFFF);
        st->pens[1] = new Pen(PS_SOLID, 0, 0x000000);
        st->pens[2] = new Pen(PS_NULL, 0, 0x000000);
        for (Pen* p : st->pens) {
            p->markStock();
            HandleTable::instance().add(p);
        }
        st->system = makeStockFont(16, "System", FW_BOLD);
        st->gui = makeStockFont(-12, "ＭＳ Ｐゴシック", FW_NORMAL);
        st->fixed = makeStockFont(16, "monospace", FW_NORMAL);
        st->bitmap = new Bitmap(1, 1, 1);
        st->bitmap->markStock();
        HandleTable::instance().add(st->bitmap);
        return st;
    }();
    return *s;
}
} // namespace

Pen* stockPen(int index) {
    if (index < WHITE_PEN || index > NULL_PEN)
        return nullptr;
    return stock().pens[index - WHITE_PEN];
}

Brush* stockBrush(int index) {
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return stock().brushes[index];
}

Font* stockFont(int index) {
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return stock().system;
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
        return stock().gui;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return stock().fixed;
    default:
        return nullptr;
    }
}

Palette* stockPalette() {
    // The twenty colours every display keeps: the sixteen classic ones and four pale tints.
    static Palette* palette = [] {
        auto* p = new Palette;
        const BYTE c[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                               {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                               {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                               {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                               {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        for (const auto& e : c)
            p->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
        p->markStock();
        HandleTable::instance().add(p);
        return p;
    }();
    return palette;
}

Bitmap* stockBitmap() {
    return stock().bitmap;
}

PrinterJob::~PrinterJob() {
    if (page)
        cairo_surface_destroy(page);
    if (pdf) {
        cairo_surface_finish(pdf);
        cairo_surface_destroy(pdf);
    }
}

} // namespace gfx

using namespace gfx;

void SetScreenMetrics(int width, int height) {
    if (width > 0)
        g_screenWidth = width;
    if (height > 0)
        g_screenHeight = height;
}

HDC CreateCompatibleDC(HDC reference) {
    auto* dc = new DeviceContext(DeviceContext::Type::Memory);
    // A memory context made for a printer measures as the printer does.
    if (DeviceContext* ref = findDc(reference); ref && ref->printerSetup()) {
        dc->setCompatiblePrinter(*ref->printerSetup());
        dc->setDpi(ref->printerSetup()->dpi);
    }
    return toHandle<HDC>(dc);
}

HDC CreateDC(const char* driver, const char*, const char*, const void*) {
    if (!driver || std::strcmp(driver, "DISPLAY") != 0)
        return nullptr;
    return toHandle<HDC>(new DeviceContext(DeviceContext::Type::Information));
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    if (!HandleTable::instance().removeDc(hdc))
        return FALSE;
    delete dc;
    HandleTable::instance().collectPending();
    return TRUE;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return 0;
    auto lock = HandleTable::instance().selectionLock();
    dc->saved().push_back(dc->attrs());
    countSelections(dc->attrs(), +1);
    return int(dc->saved().size());
}

BOOL RestoreDC(HDC hdc, int level) {
    DeviceContext* dc = findDc(hdc);
    if (!dc)
        return FALSE;
    const int count = int(dc->saved().size());
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return FALSE;
    {
        auto lock = HandleTable::instance().selectionLock();
        // The restored state moves from the saved list into the context; the states above
        // it and the current one let go of what they hold.
        countSelections(dc->attrs(), -1);
        for (size_t i = size_t(target); i < dc->saved().size(); ++i)
            countSelections(dc->saved()[i], -1);
        dc->attrs() = std::move(dc->saved()[size_t(target - 1)]);
        dc->saved().resize(size_t(target - 1));
    }
    HandleTable::instance().collectPending();
    return TRUE;
}

#define MQ_DC_OR(fail)                                                                                       \
    DeviceContext* dc = findDc(hdc);                                                                         \
    if (!dc)                                                                                                 \
    return fail

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    MQ_DC_OR(0xFFFFFFFF);
    return std::exchange(dc->attrs().textColor, c & 0xFFFFFF);
}
COLORREF GetTextColor(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    MQ_DC_OR(0xFFFFFFFF);
    return std::exchange(dc->attrs().bkColor, c & 0xFFFFFF);
}
COLORREF GetBkColor(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().bkColor;
}
int SetBkMode(HDC hdc, int mode) {
    MQ_DC_OR(0);
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(dc->attrs().bkMode, mode);
}
int GetBkMode(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().bkMode;
}
int SetROP2(HDC hdc, int rop) {
    MQ_DC_OR(0);
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(dc->attrs().rop2, rop);
}
int GetROP2(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().rop2;
}
int SetStretchBltMode(HDC hdc, int mode) {
    MQ_DC_OR(0);
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(dc->attrs().stretchMode, mode);
}
int GetStretchBltMode(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().stretchMode;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().brushOrg;
    dc->attrs().brushOrg = POINT{x, y};
    return TRUE;
}

// Keeps the aspect ratio of MM_ISOTROPIC: the viewport extent shrinks on the axis where it
// would stretch more.
static void fixIsotropic(DcAttributes& a) {
    if (a.mapMode != MM_ISOTROPIC || a.windowExt.cx == 0 || a.windowExt.cy == 0)
        return;
    const double sx = std::fabs(double(a.viewportExt.cx) / a.windowExt.cx);
    const double sy = std::fabs(double(a.viewportExt.cy) / a.windowExt.cy);
    if (sx > sy) {
        const long v = std::lround(std::fabs(double(a.windowExt.cx)) * sy);
        a.viewportExt.cx = LONG(a.viewportExt.cx < 0 ? -v : v);
    } else if (sy > sx) {
        const long v = std::lround(std::fabs(double(a.windowExt.cy)) * sx);
        a.viewportExt.cy = LONG(a.viewportExt.cy < 0 ? -v : v);
    }
}

int SetMapMode(HDC hdc, int mode) {
    MQ_DC_OR(0);
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    DcAttributes& a = dc->attrs();
    const int old = a.mapMode;
    if (mode == MM_TEXT) {
        a.windowExt = SIZE{1, 1};
        a.viewportExt = SIZE{1, 1};
    } else if (old == MM_TEXT) {
        // Entering a scalable mode keeps the unit scale until extents are set.
        a.windowExt = SIZE{1, 1};
        a.viewportExt = SIZE{1, 1};
    }
    a.mapMode = mode;
    fixIsotropic(a);
    return old;
}
int GetMapMode(HDC hdc) {
    MQ_DC_OR(0);
    return dc->attrs().mapMode;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().windowOrg;
    dc->attrs().windowOrg = POINT{x, y};
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, POINT* out) {
    MQ_DC_OR(FALSE);
    if (out)
        *out = dc->attrs().windowOrg;
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().viewportOrg;
    dc->attrs().viewportOrg = POINT{x, y};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* out) {
    MQ_DC_OR(FALSE);
    if (out)
        *out = dc->attrs().viewportOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().viewportOrg;
    dc->attrs().viewportOrg.x += dx;
    dc->attrs().viewportOrg.y += dy;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().windowOrg;
    dc->attrs().windowOrg.x += dx;
    dc->attrs().windowOrg.y += dy;
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
    MQ_DC_OR(FALSE);
    DcAttributes& a = dc->attrs();
    if (previous)
        *previous = a.windowExt;
    if (a.mapMode == MM_TEXT)
        return TRUE; // fixed in this mode
    if (x == 0 || y == 0)
        return FALSE;
    a.windowExt = SIZE{x, y};
    fixIsotropic(a);
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, SIZE* out) {
    MQ_DC_OR(FALSE);
    if (out)
        *out = dc->attrs().windowExt;
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
    MQ_DC_OR(FALSE);
    DcAttributes& a = dc->attrs();
    if (previous)
        *previous = a.viewportExt;
    if (a.mapMode == MM_TEXT)
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    a.viewportExt = SIZE{x, y};
    fixIsotropic(a);
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* out) {
    MQ_DC_OR(FALSE);
    if (out)
        *out = dc->attrs().viewportExt;
    return TRUE;
}
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    MQ_DC_OR(FALSE);
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->toLogical(points[i]);
    return TRUE;
}
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    MQ_DC_OR(FALSE);
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->toDevice(points[i]);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    MQ_DC_OR(FALSE);
    if (previous)
        *previous = dc->attrs().position;
    dc->attrs().position = POINT{x, y};
    return TRUE;
}
BOOL GetCurrentPositionEx(HDC hdc, POINT* out) {
    MQ_DC_OR(FALSE);
    if (out)
        *out = dc->attrs().position;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    MQ_DC_OR(0);
    const PrinterPageSetup* job = dc->printerSetup();
    int width = screenWidth(), height = screenHeight(), dpi = 96;
    if (job) {
        dpi = job->dpi;
        width = job->printableWidth;
        height = job->printableHeight;
    }
    switch (index) {
    case TECHNOLOGY:
        return job ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case HORZSIZE:
        return int(std::lround(width * 25.4 / dpi));
    case VERTSIZE:
        return int(std::lround(height * 25.4 / dpi));
    case BITSPIXEL:
        return job ? 24 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case PHYSICALWIDTH:
        return job ? job->pageWidth : 0;
    case PHYSICALHEIGHT:
        return job ? job->pageHeight : 0;
    case PHYSICALOFFSETX:
        return job ? job->offsetX : 0;
    case PHYSICALOFFSETY:
        return job ? job->offsetY : 0;
    default:
        return 0;
    }
}
