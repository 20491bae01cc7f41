// Times each way of painting a 1280 x 1024 window (median of many runs) and prints it as a
// ratio to a plain row-by-row memcpy of the same 32-bit pixels, measured in the same run.
#include "platform/gfx/Gdi.h"
#include "platform/gfx/SurfaceDC.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"
#include "platform/ui/system/Window.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kThumbWidth = 128, kThumbHeight = 96, kThumbCount = 60;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A memory context with a client-sized bitmap of its own.
struct MemoryCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A 24-bit bottom-up packed thumbnail with some variation in it.
struct Thumbnail {
    BITMAPINFO info{};
    std::vector<uint8_t> bits;
    explicit Thumbnail(int seed) {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kThumbWidth;
        info.bmiHeader.biHeight = kThumbHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        const size_t stride = ((kThumbWidth * 24 + 31) / 32) * 4;
        bits.resize(stride * kThumbHeight);
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = uint8_t(i * 7 + size_t(seed) * 13);
    }
};

// What every scenario paints from and into: the window's backing surface (as the window
// system keeps it), two memory canvases, the thumbnails and their labels.
struct Scene {
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    MemoryCanvas a, b;
    std::vector<Thumbnail> thumbnails;
    std::vector<std::string> labels;
    HFONT font =
        CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH fill = CreateSolidBrush(RGB(40, 80, 120));
    Scene() {
        for (int i = 0; i < kThumbCount; ++i) {
            thumbnails.emplace_back(i);
            char name[64];
            std::snprintf(name, sizeof name, "運動会_2001年10月_IMG%04d.JPG", i + 1);
            labels.emplace_back(name);
        }
        RECT all{0, 0, kWidth, kHeight};
        FillRect(a.dc, &all, fill);
        FillRect(b.dc, &all, background);
    }
    ~Scene() {
        DeleteObject(font);
        DeleteObject(background);
        DeleteObject(fill);
        cairo_surface_destroy(window);
    }
    // A context on the window's surface, as painting gets one.
    HDC WindowDC() const { return CreateSurfaceDC(window, POINT{0, 0}, nullptr, 0); }
};

uint8_t* Pixels(cairo_surface_t* s) {
    return cairo_image_surface_get_data(s);
}

void PlainRowCopy(Scene& scene) {
    cairo_surface_t* from = GetBitmapSurface(scene.a.bitmap);
    cairo_surface_t* to = GetBitmapSurface(scene.b.bitmap);
    const int fromStride = cairo_image_surface_get_stride(from),
              toStride = cairo_image_surface_get_stride(to);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(Pixels(to) + size_t(y) * size_t(toStride), Pixels(from) + size_t(y) * size_t(fromStride),
                    size_t(kWidth) * 4);
    cairo_surface_mark_dirty(to);
}

void CopyBetweenMemory(Scene& scene) {
    BitBlt(scene.b.dc, 0, 0, kWidth, kHeight, scene.a.dc, 0, 0, SRCCOPY);
}

void CopyToWindow(Scene& scene) {
    HDC dc = scene.WindowDC();
    BitBlt(dc, 0, 0, kWidth, kHeight, scene.a.dc, 0, 0, SRCCOPY);
    DeleteDC(dc);
}

void FillWindow(Scene& scene) {
    HDC dc = scene.WindowDC();
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, scene.fill);
    DeleteDC(dc);
}

enum GridParts { kThumbnails = 1, kLabels = 2 };

// The grid's paint: a client-sized memory bitmap made for the paint, its background, each
// visible thumbnail at its size with its file name under it, one copy to the window.
void GridPaint(Scene& scene, int parts) {
    HDC window = scene.WindowDC();
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, scene.font);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(memory, &all, scene.background);
    SetBkMode(memory, TRANSPARENT);
    constexpr int columns = 9, pitchX = 140, pitchY = 140;
    for (int i = 0; i < kThumbCount; ++i) {
        const int x = 6 + (i % columns) * pitchX, y = 6 + (i / columns) * pitchY;
        const Thumbnail& t = scene.thumbnails[size_t(i)];
        if (parts & kThumbnails)
            StretchDIBits(memory, x, y, kThumbWidth, kThumbHeight, 0, 0, kThumbWidth, kThumbHeight,
                          t.bits.data(), &t.info, DIB_RGB_COLORS, SRCCOPY);
        RECT label{x, y + kThumbHeight + 4, x + kThumbWidth, y + kThumbHeight + 20};
        if (parts & kLabels)
            DrawText(memory, scene.labels[size_t(i)].c_str(), -1, &label,
                     DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    BitBlt(window, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(window);
}

// A 1280 x 1024 top-level window of the window system on the headless desktop.
struct PaintedWindow {
    HWND hwnd = nullptr;
    PaintedWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchWindow";
        RegisterClass(&wc);
        hwnd = CreateWindowEx(0, "BenchWindow", "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, nullptr, nullptr);
        ValidateRect(hwnd, nullptr);
    }
    ~PaintedWindow() { DestroyWindow(hwnd); }
};

// 160 overlapping rectangles between two paints (items, their labels and selection frames
// invalidated one by one as a grid does), then the paint that collects them.
void OverlappingInvalidations(PaintedWindow& window) {
    for (int i = 0; i < 160; ++i) {
        const int x = (i * 37) % (kWidth - 200), y = (i * 53) % (kHeight - 160);
        RECT r{x, y, x + 40 + (i * 29) % 160, y + 30 + (i * 17) % 130};
        InvalidateRect(window.hwnd, &r, FALSE);
    }
    PAINTSTRUCT ps;
    BeginPaint(window.hwnd, &ps);
    EndPaint(window.hwnd, &ps);
}

// 5,000 child windows made in a shown window, then their first paint.
void ManyChildWindows() {
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchChild";
        return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    HWND parent = CreateWindowEx(0, "BenchChild", "parent", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                 nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < 5000; ++i)
        CreateWindowEx(0, "BenchChild", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, (i % 100) * 12,
                       (i / 100) * 12, 12, 12, parent, nullptr, nullptr, nullptr);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    DestroyWindow(parent);
}

struct Scenario {
    const char* name;
    std::function<void(Scene&)> run;
    double goal;       // as a ratio to the plain copy; 0 when there is none
    double goalMs = 0; // in milliseconds; 0 when there is none
    int runs = 0;      // fewer runs than the others for a slow scenario; 0: as many
};

const std::vector<Scenario>& Scenarios() {
    static const std::vector<Scenario> list = {
        {"BitBlt SRCCOPY 1280x1024, memory to memory", CopyBetweenMemory, 2.0},
        {"BitBlt SRCCOPY 1280x1024, memory to window surface", CopyToWindow, 2.0},
        {"FillRect whole window", FillWindow, 0.0},
        {"thumbnail grid paint (60 thumbnails and labels)",
         [](Scene& s) { GridPaint(s, kThumbnails | kLabels); }, 3.0},
        {"  the same without labels", [](Scene& s) { GridPaint(s, kThumbnails); }, 0.0},
        {"  the same without thumbnails", [](Scene& s) { GridPaint(s, kLabels); }, 0.0},
        {"  the same with neither", [](Scene& s) { GridPaint(s, 0); }, 0.0},
        {"160 overlapping invalidations, then BeginPaint/EndPaint",
         [](Scene&) {
             static PaintedWindow window;
             OverlappingInvalidations(window);
         },
         0.0, 1.0},
        {"5000 child windows made and painted first", [](Scene&) { ManyChildWindows(); }, 0.0, 0.0, 9},
    };
    return list;
}

struct Timing {
    double ms;      // median of the scenario
    double plainMs; // median of the plain copy, measured just before it
};

double MedianMs(Scene& scene, const std::function<void(Scene&)>& run, int runs) {
    for (int i = 0; i < 3; ++i)
        run(scene);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        run(scene);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return Median(times);
}

// The plain copy is timed again next to each scenario, warm as the scenario is, so that a
// change of load on the machine between scenarios does not show as a change of ratio.
Timing Measure(Scene& scene, const std::function<void(Scene&)>& run, int runs) {
    const double plain = MedianMs(scene, PlainRowCopy, runs);
    return Timing{MedianMs(scene, run, runs), plain};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 41;
    HeadlessDesktop desktop(kWidth + 200, kHeight + 200); // the window system's scenarios run on it
    Scene scene;
    std::printf(
        "each as a ratio to a plain row copy of 1280x1024x4 bytes timed next to it, medians of %d runs\n",
        runs);
    bool allMet = true;
    for (const Scenario& s : Scenarios()) {
        const Timing t = Measure(scene, s.run, s.runs > 0 ? std::min(runs, s.runs) : runs);
        const double ratio = t.ms / t.plainMs;
        std::printf("%-54s %8.3f ms (plain %.3f ms) %7.2fx", s.name, t.ms, t.plainMs, ratio);
        if (s.goal > 0) {
            const bool met = ratio <= s.goal;
            allMet = allMet && met;
            std::printf("  goal %.1fx: %s", s.goal, met ? "met" : "missed");
        }
        if (s.goalMs > 0) {
            const bool met = t.ms <= s.goalMs;
            allMet = allMet && met;
            std::printf("  goal %.1f ms: %s", s.goalMs, met ? "met" : "missed");
        }
        std::printf("\n");
    }
    std::printf("%s\n", allMet ? "all goals met" : "some goals missed");
    return 0;
}
