// Sorting and filtering a store of 10,000 records, by every key and filter kind.
#include "browser/views/ItemStore.h"

#include <array>
#include <benchmark/benchmark.h>
#include <climits>
#include <random>

namespace {

const char* const kExtensions[] = {".jpg", ".JPG", ".bmp", ".dvf", ".dcf", ".ttl", ".asf", ".txt", ""};

void Fill(CItemStore& store, int count) {
    std::mt19937 random(42);
    for (int i = 0; i < count; ++i) {
        auto* r = new CItemInfo;
        r->name = "IMG_" + std::to_string(random() % 100000) + kExtensions[random() % std::size(kExtensions)];
        r->SetSize(uint64_t(random()) * 97);
        r->lastWrite = FILETIME{DWORD(random()), DWORD(0x01C00000 + random() % 0x100000)};
        r->flags = random() % 3 == 0 ? kItemSelected : 0;
        store.AddItem(r, INT_MAX);
    }
}

void BM_Sort(benchmark::State& state) {
    CItemStore store;
    Fill(store, 10000);
    int32_t direction = 1;
    for (auto _ : state) {
        // Alternate the direction so every run has work to do.
        store.Sort({int32_t(state.range(0)), direction, ""});
        direction ^= 1;
    }
    state.SetLabel(std::array<const char*, 4>{"name", "extension", "size", "date"}[size_t(state.range(0))]);
}
BENCHMARK(BM_Sort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
    CItemStore store;
    Fill(store, 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ApplyFilter(int(state.range(0))));
}
BENCHMARK(BM_Filter)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_NameSearch(benchmark::State& state) {
    CItemStore store;
    Fill(store, 10000);
    store.ApplyFilter(0);
    for (auto _ : state)
        store.SelectByName("img_12", 0, 0);
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
