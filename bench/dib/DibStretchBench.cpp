// A camera picture (1600 x 1200, 24 bits) into a 128 x 96 thumbnail, plain and
// supersampled, and an 8-bit source for the palette path.
#include "browser/images/Dib.h"

#include <benchmark/benchmark.h>

namespace {

HGLOBAL Source(int32_t w, int32_t h, WORD bits) {
    HGLOBAL d = DibCreate(w, h, bits);
    CDib dib;
    dib.Attach(d);
    BYTE* p = dib.GetBits();
    for (size_t i = 0; i < dib.GetHeader()->biSizeImage; ++i)
        p[i] = BYTE(i * 31);
    dib.Detach();
    return d;
}

void Stretch(benchmark::State& state, WORD bits, BOOL supersample) {
    HGLOBAL s = Source(1600, 1200, bits);
    HGLOBAL d = DibCreate(128, 96, 24);
    CDib src, dest;
    src.Attach(s);
    dest.Attach(d);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DibStretch(dest, 0, 0, 128, 96, src, 0, 0, 1600, 1200, supersample));
        benchmark::ClobberMemory();
    }
    DibFree(src.Detach());
    DibFree(dest.Detach());
}

void BM_Stretch24(benchmark::State& s) {
    Stretch(s, 24, FALSE);
}
void BM_Stretch24Supersampled(benchmark::State& s) {
    Stretch(s, 24, TRUE);
}
void BM_Stretch8(benchmark::State& s) {
    Stretch(s, 8, FALSE);
}
void BM_Validate(benchmark::State& state) {
    HGLOBAL s = Source(1600, 1200, 24);
    for (auto _ : state)
        benchmark::DoNotOptimize(DibValidateHandle(s));
    DibFree(s);
}

BENCHMARK(BM_Stretch24);
BENCHMARK(BM_Stretch24Supersampled);
BENCHMARK(BM_Stretch8);
BENCHMARK(BM_Validate);

} // namespace

BENCHMARK_MAIN();
