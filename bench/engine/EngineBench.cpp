// Thumbnails per second of decode-and-scale work: the engine's MakeItem over a folder of
// camera-sized JPEGs, beside the same files thumbnailed by vipsthumbnail and by
// djpeg -scale 1/8, and decoded in full by djpeg (the limit of a design whose loaders decode
// the whole picture). The worker's own pacing (its sleeps after each item) is measured apart:
// it is the engine's choice, not decode time. Ends with the ratios and the peak memory.
#include "browser/images/Dib.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/views/ItemStore.h"
#include "outside/include/TovaJpeg.h"
#include "platform/base/Files.h"
#include "platform/base/Library.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 6;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct Folder {
    std::string dir;
    std::string out;
    std::vector<std::string> names;
    Folder() {
        char tmpl[] = "/tmp/bench-engine-XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        out = dir + "/out";
        fs::create_directory(out);
        // What a camera writes: about 3 MB per 12 megapixels, quality 92 over sensor grain.
        fixtures::JpegOptions camera;
        camera.quality = 92;
        camera.noise = 10;
        camera.jfifVersion = 0;
        camera.exifVersion = 2;
        camera.exifThumbnail = true;
        const fixtures::Bytes jpeg = fixtures::MakeJpeg(kWidth, kHeight, camera);
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IM%06d.jpg", i + 1);
            names.emplace_back(name);
            fixtures::WriteFile(dir + "/" + name, jpeg);
        }
    }
    ~Folder() { fs::remove_all(dir); }
};

Folder& Files() {
    static Folder folder;
    return folder;
}

// Runs a program (found on PATH) with these arguments and waits; false unless it exits 0.
bool RunTool(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Peak resident memory of the process in KiB, and a way to restart the peak.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}
bool ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

void SetRate(benchmark::State& state, int64_t items) {
    state.counters["thumbs_per_s"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
}

void BM_EngineMakeItem(benchmark::State& state) {
    Folder& f = Files();
    CThumbnailEngine engine;
    ScanRequest request;
    request.folder = f.dir;
    request.cellWidth = 128;
    request.cellHeight = 128;
    int64_t made = 0;
    const bool peakReset = ResetPeakRss();
    const long rssBefore = RssKb();
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            if (engine.MakeItem(name, FILE_ATTRIBUTE_NORMAL, &request) != kItemMade) {
                state.SkipWithError("MakeItem failed (is libTovaJpeg.so beside the benchmark?)");
                return;
            }
            ThumbItemInfo info;
            engine.GetItemInfo(info);
            engine.ResetItemInfo();
            DibFree(info.thumbnail); // a view would keep it; the benchmark drops it
            ++made;
        }
    }
    SetRate(state, made);
    if (peakReset) {
        state.counters["peak_growth_MiB"] = double(PeakRssKb() - rssBefore) / 1024.0;
        state.counters["picture_MiB"] = double(kWidth) * kHeight * 3 / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_EngineMakeItem)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The two halves of MakeItem apart: the JPEG stand-in's full decode, and the scaling of one
// decoded picture into the thumbnail.
void BM_DecoderOnly(benchmark::State& state) {
    Folder& f = Files();
    HMODULE library = LoadLibrary("TovaJpeg.dll");
    auto decode =
        library ? reinterpret_cast<JpegDecoderProc>(GetProcAddress(library, kJpegDecoderName)) : nullptr;
    if (!decode) {
        state.SkipWithError("no JPEG decoder beside the benchmark");
        return;
    }
    int64_t made = 0;
    for (auto _ : state)
        for (const std::string& name : f.names) {
            int w = 0, h = 0;
            HGLOBAL dib = decode((f.dir + "/" + name).c_str(), &w, &h);
            benchmark::DoNotOptimize(dib);
            DibFree(dib);
            ++made;
        }
    SetRate(state, made);
    FreeLibrary(library);
}
BENCHMARK(BM_DecoderOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ScaleOnly(benchmark::State& state) {
    HGLOBAL picture = DibCreate(kWidth, kHeight, 24);
    RECT fit{};
    CalcFitRect(&fit, 128, 128, kWidth, kHeight, FALSE);
    HGLOBAL thumb = DibCreate(fit.right - fit.left, fit.bottom - fit.top, 24);
    CDib source, target;
    if (!picture || !thumb || !source.Attach(picture) || !target.Attach(thumb)) {
        state.SkipWithError("no memory for the picture");
        return;
    }
    // Real pixels: a picture never written reads the kernel's one shared zero page, which
    // stays in the cache and makes the scaling look many times faster than it is.
    BYTE* bits = source.GetBits();
    const size_t stride = source.GetStride();
    for (int y = 0; y < kHeight; ++y)
        for (size_t x = 0; x < stride; ++x)
            bits[size_t(y) * stride + x] = BYTE(x * 7 + y * 3);
    int64_t made = 0;
    for (auto _ : state) {
        DibStretch(target, 0, 0, target.GetWidth(), target.GetHeight(), source, 0, 0, kWidth, kHeight, TRUE);
        ++made;
    }
    SetRate(state, made);
    source.Detach();
    target.Detach();
    DibFree(picture);
    DibFree(thumb);
}
BENCHMARK(BM_ScaleOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DjpegFull(benchmark::State& state) {
    Folder& f = Files();
    int64_t made = 0;
    for (auto _ : state)
        for (const std::string& name : f.names) {
            if (!RunTool({"djpeg", "-outfile", "/dev/null", f.dir + "/" + name})) {
                state.SkipWithError("djpeg failed (libjpeg-turbo-progs)");
                return;
            }
            ++made;
        }
    SetRate(state, made);
}
BENCHMARK(BM_DjpegFull)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DjpegScale8(benchmark::State& state) {
    Folder& f = Files();
    int64_t made = 0;
    for (auto _ : state)
        for (const std::string& name : f.names) {
            if (!RunTool({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", f.dir + "/" + name})) {
                state.SkipWithError("djpeg failed (libjpeg-turbo-progs)");
                return;
            }
            ++made;
        }
    SetRate(state, made);
}
BENCHMARK(BM_DjpegScale8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One run over all files, as it would be used on a folder: its start-up is paid once, as the
// engine's is.
void BM_Vipsthumbnail(benchmark::State& state) {
    Folder& f = Files();
    std::vector<std::string> args = {"vipsthumbnail"};
    for (const std::string& name : f.names)
        args.push_back(f.dir + "/" + name);
    for (const char* a : {"--size", "128x128", "-o"})
        args.emplace_back(a);
    args.push_back(f.out + "/%s.jpg");
    int64_t made = 0;
    for (auto _ : state) {
        if (!RunTool(args)) {
            state.SkipWithError("vipsthumbnail failed (libvips-tools)");
            return;
        }
        made += int64_t(f.names.size());
    }
    SetRate(state, made);
}
BENCHMARK(BM_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole pass of the worker over the folder, with its sleeps after each item: what the
// user sees, paced by the engine rather than by decoding.
void BM_WorkerPassWithPacing(benchmark::State& state) {
    Folder& f = Files();
    CThumbnailEngine engine;
    int64_t made = 0;
    for (auto _ : state) {
        CItemStore store;
        CThumbnailStoreAdapter<CItemStore> adapter(store);
        ScanRequest request;
        request.folder = f.dir;
        request.store = &adapter;
        request.cellWidth = 128;
        request.cellHeight = 128;
        if (engine.Start(request) != kEngineStarted) {
            state.SkipWithError("the worker did not start");
            return;
        }
        while (engine.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Stop();
        made += store.GetTotalCount();
    }
    SetRate(state, made);
    state.counters["pacing_ms_per_picture"] =
        double(CThumbnailEngine::kPauseAfterThumbnailMs + CThumbnailEngine::kPauseAfterItemMs);
}
BENCHMARK(BM_WorkerPassWithPacing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Collects the rates so that the run ends with the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("thumbs_per_s");
            if (it != run.counters.end() && !run.error_occurred)
                rates[run.benchmark_name()] = it->second.value;
            auto peak = run.counters.find("peak_growth_MiB");
            if (peak != run.counters.end())
                peakGrowthMiB = peak->second.value;
        }
    }
    std::map<std::string, double> rates;
    double peakGrowthMiB = -1;
};

double Rate(const RatioReporter& r, const char* prefix) {
    for (const auto& [name, value] : r.rates)
        if (name.rfind(prefix, 0) == 0)
            return value;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = Rate(reporter, "BM_EngineMakeItem");
    const double full = Rate(reporter, "BM_DjpegFull");
    const double scaled = Rate(reporter, "BM_DjpegScale8");
    const double vips = Rate(reporter, "BM_Vipsthumbnail");
    const double paced = Rate(reporter, "BM_WorkerPassWithPacing");
    const double decoder = Rate(reporter, "BM_DecoderOnly");
    const double scale = Rate(reporter, "BM_ScaleOnly");
    std::printf("\n%d x %d JPEGs, thumbnails per second (higher is better):\n", kWidth, kHeight);
    std::printf("  engine MakeItem (decode + scale)  %8.2f\n", engine);
    std::printf("    of which the JPEG decoder alone %8.2f\n", decoder);
    std::printf("    of which the scaling alone      %8.2f\n", scale);
    std::printf("  djpeg, full decode                %8.2f\n", full);
    std::printf("  djpeg -scale 1/8                  %8.2f\n", scaled);
    std::printf("  vipsthumbnail                     %8.2f\n", vips);
    std::printf(
        "  worker pass with its own pacing   %8.2f  (%u ms after each picture, %u ms after each item)\n",
        paced, unsigned(CThumbnailEngine::kPauseAfterThumbnailMs), unsigned(CThumbnailEngine::kPauseAfterItemMs));
    if (engine > 0 && full > 0) {
        const double perItem = full / engine; // engine time per item over djpeg's
        std::printf("engine time per item / djpeg full decode: %.2fx (target <= 1.10x: %s)\n", perItem,
                    perItem <= 1.10 ? "met" : "missed");
    }
    if (engine > 0 && scaled > 0)
        std::printf("engine time per item / djpeg -scale 1/8:  %.2fx\n", scaled / engine);
    if (engine > 0 && vips > 0)
        std::printf("engine time per item / vipsthumbnail:     %.2fx\n", vips / engine);
    if (reporter.peakGrowthMiB >= 0)
        std::printf("peak memory growth while making thumbnails: %.1f MiB (one decoded picture: %.1f MiB)\n",
                    reporter.peakGrowthMiB, double(kWidth) * kHeight * 3 / (1024.0 * 1024.0));
    benchmark::Shutdown();
    return 0;
}
