#include "platform/base/Memory.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Opening and checking the largest bundle, as the browser does at start.
void BM_OpenMossgrave(benchmark::State& state) {
    for (auto _ : state) {
        HINSTANCE m = LoadResourceLibrary("Mossgrave.dll");
        if (!m) {
            state.SkipWithError(LastResourceLibraryError().c_str());
            return;
        }
        FreeResourceLibrary(m);
    }
}
BENCHMARK(BM_OpenMossgrave)->Unit(benchmark::kMillisecond);

// One bar paint: the four pictures of a button row, each loaded and freed.
void BM_PaintOneBar(benchmark::State& state) {
    HINSTANCE m = LoadResourceLibrary("Mossgrave.dll");
    if (!m) {
        state.SkipWithError(LastResourceLibraryError().c_str());
        return;
    }
    for (auto _ : state) {
        for (UINT id : {402u, 406u, 410u, 414u}) {
            HGLOBAL b = LoadPackedBitmap(m, id);
            benchmark::DoNotOptimize(b);
            GlobalFree(b);
        }
        CLayoutTable t;
        t.Load(m, 159);
        benchmark::DoNotOptimize(t.GetRect(3));
    }
    FreeResourceLibrary(m);
}
BENCHMARK(BM_PaintOneBar)->Unit(benchmark::kMicrosecond);

void BM_LoadString(benchmark::State& state) {
    HINSTANCE m = LoadResourceLibrary("Fenwright.dll");
    if (!m) {
        state.SkipWithError(LastResourceLibraryError().c_str());
        return;
    }
    std::string text;
    for (auto _ : state) {
        LoadString(m, 20014, text);
        benchmark::DoNotOptimize(text.data());
    }
    FreeResourceLibrary(m);
}
BENCHMARK(BM_LoadString);

} // namespace

BENCHMARK_MAIN();
