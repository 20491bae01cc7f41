// Expanding a folder of 2,000 folders in the folder tree, against `ls -f` of the same folder
// as the floor: the tree lists the one level it shows (each child's folders are not read,
// the button comes from the link count), then names, classifies and sorts the children.
#include "browser/shell/FolderTree.h"
#include "platform/base/ShellFolder.h"
#include "platform/base/Volumes.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 2000;

struct Fixture {
    fs::path dir;
    fs::path big;
    Fixture() {
        std::string tmpl = (fs::temp_directory_path() / "mq-bench-tree-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        big = dir / "vol" / "big";
        for (int i = 0; i < kFolders; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Folder %04d", (i * 7919) % kFolders);
            fs::create_directories(big / name / "inner"); // a level the expansion must not read
        }
        std::ofstream(dir / "table") << "fixed\t" << (dir / "vol").string() << "\tBENCH\n";
        SetVolumeTableFile((dir / "table").string());
    }
    ~Fixture() {
        SetVolumeTableFile("");
        fs::remove_all(dir);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_LsF2000Folders(benchmark::State& state) {
    const std::string command = "ls -f '" + Shared().big.string() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("ls failed");
}
BENCHMARK(BM_LsF2000Folders)->Unit(benchmark::kMillisecond);

// The namespace alone: list the folder and read each child's attributes and name.
void BM_ListAndDescribe2000Folders(benchmark::State& state) {
    const ItemIdList volume = ItemIdList::Special(ShellSpecial::Computer)
                                  .Concat(ItemIdList::Volume(0, (Shared().dir / "vol").string()))
                                  .Concat(ItemIdList::Entry("big"));
    for (auto _ : state) {
        ShellFolder folder(volume);
        std::vector<ItemIdList> ids;
        folder.EnumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, ids);
        uint32_t any = 0;
        std::string name;
        for (const ItemIdList& id : ids) {
            any |= folder.GetAttributesOf(id, 0xE0020177);
            folder.GetDisplayNameOf(id, SHGDN_NORMAL, name);
        }
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_ListAndDescribe2000Folders)->Unit(benchmark::kMillisecond);

// The whole expansion in the tree control: list, insert with icons and buttons, sort.
void BM_ExpandFolderOf2000Folders(benchmark::State& state) {
    HeadlessDesktop desktop;
    DesktopDriver driver(desktop);
    CFrameWnd* frame = new CFrameWnd;
    frame->Create(nullptr, "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 600));
    CFolderTree tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 380, 580), frame,
                kFolderTreeId);
    tree.InitShellRoot();
    if (!tree.SelectPath(Shared().big.string()))
        state.SkipWithError("the folder was not found");
    HTREEITEM big = tree.GetSelectedItem();
    tree.Expand(big, TVE_COLLAPSE);
    int shown = 0, grandchildren = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to never expanded: the children go, the next expansion lists again.
        tree.Expand(big, TVE_COLLAPSE | TVE_COLLAPSERESET);
        tree.SetItemState(big, 0, TVIS_EXPANDEDONCE);
        state.ResumeTiming();
        tree.Expand(big, TVE_EXPAND);
        driver.RunUntilIdle(); // the paint that shows them
    }
    shown = 0;
    for (HTREEITEM c = tree.GetChildItem(big); c; c = tree.GetNextSiblingItem(c)) {
        ++shown;
        if (tree.GetChildItem(c))
            ++grandchildren;
    }
    state.counters["children"] = shown;
    state.counters["grandchildren_listed"] = grandchildren;
    tree.DestroyWindow();
    frame->DestroyWindow();
}
BENCHMARK(BM_ExpandFolderOf2000Folders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
