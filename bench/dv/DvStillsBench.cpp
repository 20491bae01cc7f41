// One DV still of each system: the DC thumbnail of both layouts against the full decode.
#include "outside/include/Quorbel.h"
#include "outside/include/Ulmeric32.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <benchmark/benchmark.h>

using namespace dvfixtures;

namespace {

const Bytes& Still(DvSystem system, bool dcf) {
    static Bytes cache[2][2];
    Bytes& b = cache[int(system)][dcf ? 1 : 0];
    if (b.empty()) {
        const Bytes frame = EncodeDvFrame(TestPicture::ColourBars, system);
        b = dcf ? MakeDcf(frame, system) : MakeDvf(frame, system);
    }
    return b;
}

void Thumbnail(benchmark::State& state, DvSystem system, bool dcf) {
    const Bytes& still = Still(system, dcf);
    Bytes out(19624);
    QuorbelParam p;
    p.source = still.data();
    p.sourceLength = still.size();
    p.destination = out.data();
    p.destinationLength = out.size();
    p.flags = QB_MODE_43;
    for (auto _ : state)
        benchmark::DoNotOptimize(dcf ? mkDCbmp(&p) : mkbmp(&p));
}

void FullDecode(benchmark::State& state, DvSystem system, DWORD mode) {
    const Bytes& still = Still(system, false);
    Bytes out(DV_OUTPUT_BYTES);
    DvDecodeRecord r;
    r.source = still.data();
    r.sourceLength = still.size();
    r.destination = out.data();
    r.destinationLength = out.size();
    r.flags = mode;
    for (auto _ : state)
        benchmark::DoNotOptimize(dvcdec(&r));
}

} // namespace

BENCHMARK_CAPTURE(Thumbnail, dcf_525, DvSystem::Ntsc525, true);
BENCHMARK_CAPTURE(Thumbnail, dcf_625, DvSystem::Pal625, true);
BENCHMARK_CAPTURE(Thumbnail, dvf_625, DvSystem::Pal625, false);
BENCHMARK_CAPTURE(FullDecode, full_625, DvSystem::Pal625, DV_MODE_FULL);
BENCHMARK_CAPTURE(FullDecode, letterbox_525, DvSystem::Ntsc525, DV_MODE_LETTERBOX);
BENCHMARK_MAIN();
