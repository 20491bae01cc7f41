// The one-shot scan over a full table of 32 volumes, each an ordinary folder with a few
// entries at its root; one in four holds a card layout, the last one the chosen card.
#include "browser/shell/DriveMonitor.h"
#include "platform/base/Volumes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Fixture {
    fs::path dir;
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "mq-bench-drives-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::ofstream table(dir / "table");
        table << "system\t" << (dir / "sys").string() << "\n";
        fs::create_directories(dir / "sys");
        for (int i = 1; i < int(kMaxVolumes); ++i) {
            const fs::path root = dir / ("vol" + std::to_string(i));
            for (const char* f : {"Music/", "Documents/", "notes.txt", "photo.jpg"})
                fs::create_directories(root / f);
            if (i % 4 == 0) {
                for (const char* f : {"TITLE", "MISC", "DCIM/100ABCDE", "DCIM/101ABCDE", "DCIM/102ABCDE"})
                    fs::create_directories(root / f);
            }
            table << (i % 2 ? "fixed\t" : "removable\t") << root.string() << "\n";
        }
        table.close();
        SetVolumeTableFile((dir / "table").string());
    }
    ~Fixture() {
        SetVolumeTableFile("");
        fs::remove_all(dir);
    }
};

void BM_OneShotScan32Volumes(benchmark::State& state) {
    Fixture fixture;
    std::string last = (fixture.dir / "vol28").string();
    for (auto _ : state) {
        CDriveMonitor monitor(nullptr, kFolderPaneCardMessage, nullptr);
        std::string buffer = last;
        monitor.Start(buffer, FALSE, 0, 0, 1);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_OneShotScan32Volumes)->Unit(benchmark::kMillisecond);

void BM_MountTable(benchmark::State& state) {
    SetVolumeTableFile("");
    for (auto _ : state)
        benchmark::DoNotOptimize(GetVolumes(false));
}
BENCHMARK(BM_MountTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
