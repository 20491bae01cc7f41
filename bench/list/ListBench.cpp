// The thumbnail list on a list of 10,000 records with thumbnails, in a 1280 x 1024 window of
// the headless desktop: a full repaint and one wheel step of scrolling, each as a ratio to a
// plain cairo paint of the same picture (background, cell frames, thumbnails, names) into the
// window's own surface, timed next to it in the same run; the layout of the 10,000 records;
// and the allocations of one paint with 1,000 and with 10,000 records.
#include "browser/images/Dib.h"
#include "browser/views/OwnerDrawListCtrl.h"
#include "platform/gfx/SurfaceDC.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/WinApp.h"
#include "platform/ui/controls/ScrollBarControl.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kRecords = 10000;
constexpr int kPictures = 16; // the records share these blocks (a holder that does not own its block)
constexpr int kThumbWidth = 128, kThumbHeight = 96;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

HGLOBAL Picture(int seed) {
    HGLOBAL dib = DibCreate(kThumbWidth, kThumbHeight, 24);
    CDib d;
    d.Attach(dib);
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x) {
            BYTE* p = d.GetBits() + size_t(y) * d.GetStride() + size_t(x) * 3;
            p[0] = BYTE(x * 2 + seed * 9);
            p[1] = BYTE(y * 2 + seed * 5);
            p[2] = BYTE(x + y + seed * 13);
        }
    d.Detach();
    return dib;
}

class CBenchFrame : public CWnd {};

// The list in its window with the records, and what the floor paints from.
struct Scene {
    std::vector<HGLOBAL> pictures;
    std::vector<cairo_surface_t*> pictureSurfaces; // the same pixels for the plain paint
    cairo_surface_t* frameSurface = nullptr;
    COwnerDrawListCtrl list;
    CWnd parent;
    std::vector<PangoLayout*> labels;
    cairo_t* labelContext = nullptr;

    Scene(HINSTANCE pictureModule, int records) {
        for (int i = 0; i < kPictures; ++i) {
            pictures.push_back(Picture(i));
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbWidth, kThumbHeight);
            CDib d;
            d.Attach(pictures.back());
            cairo_surface_flush(s);
            uint8_t* out = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < kThumbHeight; ++y)
                for (int x = 0; x < kThumbWidth; ++x) {
                    const BYTE* p =
                        d.GetBits() + size_t(kThumbHeight - 1 - y) * d.GetStride() + size_t(x) * 3;
                    auto* q = reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(stride)) + x;
                    *q = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                }
            d.Detach();
            cairo_surface_mark_dirty(s);
            pictureSurfaces.push_back(s);
        }
        const char* cls = AfxRegisterWndClass(0);
        parent.CreateEx(0, cls, "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
        list.SetResourceModules(pictureModule, pictureModule);
        list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &parent, 1001);
        for (int i = 0; i < records; ++i)
            Add(i);
        list.UpdateScrollBar();
        list.Scroll(SB_THUMBPOSITION, list.GetScrollMax() / 2);

        HDC dc = CreateCompatibleDC(nullptr);
        CBitmap frame;
        frame.LoadBitmap(pictureModule, COwnerDrawListCtrl::kFrameBitmaps[0]);
        frameSurface = cairo_surface_reference(GetBitmapSurface(frame));
        DeleteDC(dc);

        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        labelContext = cairo_create(scratch);
        cairo_surface_destroy(scratch);
        PangoFontDescription* font = pango_font_description_from_string("IPAPGothic 9px");
        for (int i = 0; i < 64; ++i) {
            PangoLayout* l = pango_cairo_create_layout(labelContext);
            pango_layout_set_font_description(l, font);
            const std::string name = "IMG_" + std::to_string(5000 + i) + ".JPG";
            pango_layout_set_text(l, name.c_str(), -1);
            pango_layout_set_width(l, kThumbWidth * PANGO_SCALE);
            pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
            labels.push_back(l);
        }
        pango_font_description_free(font);
    }
    ~Scene() {
        for (PangoLayout* l : labels)
            g_object_unref(l);
        cairo_destroy(labelContext);
        cairo_surface_destroy(frameSurface);
        list.DestroyWindow();
        parent.DestroyWindow();
        for (cairo_surface_t* s : pictureSurfaces)
            cairo_surface_destroy(s);
        for (HGLOBAL p : pictures)
            DibFree(p);
    }
    void Add(int i) {
        auto* r = new CItemInfo;
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
        r->name = name;
        r->kind = 1;
        r->state = kThumbDone;
        r->SetSize(uint64_t(1000000 + i));
        r->thumbnail = new CDibHolder;
        r->thumbnail->dib = pictures[size_t(i % kPictures)];
        r->thumbnail->width = 4000;
        r->thumbnail->height = 3000;
        r->thumbnail->bitCount = 24;
        r->thumbnail->owned = FALSE;
        if (i % 7 == 0)
            r->flags = kItemSelected;
        list.GetStore().AddItem(r, INT32_MAX);
    }

    void FullRepaint() {
        list.Invalidate(FALSE);
        list.UpdateWindow();
    }
    bool down = true;
    void WheelStep() {
        list.WheelScroll(down ? -120 : 120);
        down = !down;
        list.UpdateWindow();
    }
    // The same picture drawn straight with cairo into the window's surface: background,
    // each visible cell's frame, its thumbnail and its name.
    void PlainPaint() {
        HDC dc = ::GetDC(list.GetSafeHwnd());
        cairo_surface_t* target = GetDCSurface(dc);
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 68 / 255.0, 68 / 255.0, 68 / 255.0);
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
        const int count = list.GetVisibleCount(), first = list.GetFirstVisibleIndex();
        for (int slot = 0; slot < count; ++slot) {
            const CRect cell = list.GetCellRect(slot);
            cairo_set_source_surface(cr, frameSurface, cell.left, cell.top);
            cairo_rectangle(cr, cell.left, cell.top, cell.Width(), cell.Height());
            cairo_fill(cr);
            const CRect image = list.GetImageRect(slot);
            const int y = image.top + (image.Height() - kThumbHeight) / 2;
            cairo_set_source_surface(cr, pictureSurfaces[size_t((first + slot) % kPictures)], image.left, y);
            cairo_rectangle(cr, image.left, y, kThumbWidth, kThumbHeight);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 74 / 255.0, 167 / 255.0, 100 / 255.0);
            cairo_move_to(cr, image.left, image.bottom + 4);
            pango_cairo_show_layout(cr, labels[size_t(slot) % labels.size()]);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target);
        ::ReleaseDC(list.GetSafeHwnd(), dc);
    }
    void PlainThumbnailsOnly() {
        HDC dc = ::GetDC(list.GetSafeHwnd());
        cairo_surface_t* target = GetDCSurface(dc);
        cairo_t* cr = cairo_create(target);
        const int count = list.GetVisibleCount(), first = list.GetFirstVisibleIndex();
        for (int slot = 0; slot < count; ++slot) {
            const CRect image = list.GetImageRect(slot);
            cairo_set_source_surface(cr, pictureSurfaces[size_t((first + slot) % kPictures)], image.left,
                                     image.top);
            cairo_rectangle(cr, image.left, image.top, kThumbWidth, kThumbHeight);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        ::ReleaseDC(list.GetSafeHwnd(), dc);
    }
};

double TimeMs(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Timing {
    double ms;
    double floorMs;
};

// Alternates the run with the floor so both see the same machine state.
Timing Measure(const std::function<void()>& run, const std::function<void()>& floor, int runs) {
    std::vector<double> a, b;
    for (int i = 0; i < 3; ++i) {
        run();
        floor();
    }
    for (int i = 0; i < runs; ++i) {
        b.push_back(TimeMs(floor));
        a.push_back(TimeMs(run));
    }
    return {Median(a), Median(b)};
}

uint64_t AllocationsOfOnePaint(Scene& scene) {
    scene.FullRepaint();
    const uint64_t before = g_allocations.load();
    scene.FullRepaint();
    return g_allocations.load() - before;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
    HeadlessDesktop desktop(kWidth + 200, kHeight + 200);
    CWinApp app("ListBench");
    HINSTANCE module = LoadResourceLibrary("Mossgrave.dll");
    if (!module) {
        std::printf("the Mossgrave bundle is missing beside the benchmark\n");
        return 1;
    }
    bool allMet = true;
    auto goal = [&](const char* what, double value, double limit) {
        const bool met = value <= limit;
        allMet = allMet && met;
        std::printf("  goal %s %.2fx: %s\n", what, limit, met ? "met" : "missed");
    };
    std::printf("list of %d records, %d x %d window, medians of %d runs\n", kRecords, kWidth, kHeight, runs);
    {
        Scene scene(module, kRecords);
        std::printf("visible cells: %d\n", scene.list.GetVisibleCount());
        const Timing full = Measure([&] { scene.FullRepaint(); }, [&] { scene.PlainPaint(); }, runs);
        std::printf("full repaint                %8.3f ms   plain cairo paint %8.3f ms   %6.2fx\n", full.ms,
                    full.floorMs, full.ms / full.floorMs);
        goal("full repaint within", full.ms / full.floorMs, 1.5);
        const Timing thumbs =
            Measure([&] { scene.FullRepaint(); }, [&] { scene.PlainThumbnailsOnly(); }, runs);
        std::printf("  (the thumbnails alone with cairo: %.3f ms, %.2fx)\n", thumbs.floorMs,
                    thumbs.ms / thumbs.floorMs);
        const Timing wheel = Measure([&] { scene.WheelStep(); }, [&] { scene.PlainPaint(); }, runs);
        std::printf("one wheel step              %8.3f ms   plain cairo paint %8.3f ms   %6.2fx (%.2fx a "
                    "full repaint)\n",
                    wheel.ms, wheel.floorMs, wheel.ms / wheel.floorMs, wheel.ms / full.ms);
        goal("wheel step within a full repaint times", wheel.ms / full.ms, 0.5);

        std::vector<double> layout;
        for (int i = 0; i < runs; ++i)
            layout.push_back(TimeMs([&] {
                scene.list.SetThumbnailSize(COwnerDrawListCtrl::kThumbSides[i % 5],
                                            COwnerDrawListCtrl::kThumbSides[i % 5]);
                scene.list.UpdateScrollBar();
                for (int slot = 0; slot < scene.list.GetVisibleCount(); ++slot)
                    (void)scene.list.GetCellRect(slot);
                for (int y = 0; y < kHeight; y += 32)
                    (void)scene.list.HitTest(CPoint(y, y), TRUE);
            }));
        std::printf("layout of %d records (size change, scroll range, cells, 32 hit tests): %.3f ms\n",
                    kRecords, Median(layout));
        scene.list.SetThumbnailSize(128, 128);
        const uint64_t many = AllocationsOfOnePaint(scene);
        Scene few(module, kRecords / 10);
        const uint64_t some = AllocationsOfOnePaint(few);
        std::printf("allocations of one full repaint: %llu with %d records, %llu with %d\n",
                    static_cast<unsigned long long>(many), kRecords, static_cast<unsigned long long>(some),
                    kRecords / 10);
        const bool flat = many <= some + some / 10 + 16;
        allMet = allMet && flat;
        std::printf("  goal no allocations that grow with the records: %s\n", flat ? "met" : "missed");
    }
    std::printf("%s\n", allMet ? "all goals met" : "some goals missed");
    return 0;
}
