// Copies a folder of 200 camera-sized pictures (2-4 MB of random bytes each) to another
// file system with the file-operation engine, and the same folder with `cp -r` followed by
// `sync`, alternately, several rounds; prints the median times and their ratio. The engine
// flushes every file before it takes its name, so `sync` belongs to the comparison.
//
// Destinations: $MQ_BENCH_DEST when set, else a tmpfs mounted for the run (or /dev/shm),
// and an ext4 image mounted through a loop device where that is permitted.
#include "platform/base/FileOperation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

dev_t DeviceOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_dev;
}

double Seconds(const std::chrono::steady_clock::time_point& a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void MakePictures(const std::string& folder, int count) {
    fs::create_directories(folder);
    std::mt19937_64 gen(42);
    std::vector<uint64_t> buf;
    for (int i = 1; i <= count; ++i) {
        const size_t bytes = 2 * 1024 * 1024 + size_t(gen() % (2 * 1024 * 1024));
        buf.resize(bytes / 8 + 1);
        for (auto& w : buf)
            w = gen();
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i);
        std::ofstream(folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(buf.data()), std::streamsize(bytes));
    }
    Run("sync");
}

struct Target {
    std::string name;
    std::string folder;
};

void Measure(const std::string& source, const Target& t, int rounds) {
    std::vector<double> ours, theirs;
    const std::string from = source + std::string(1, '\0') + '\0';
    for (int r = 0; r < rounds; ++r) {
        const std::string a = t.folder + "/engine", b = t.folder + "/cp";
        fs::remove_all(a);
        fs::remove_all(b);
        Run("sync");
        auto start = std::chrono::steady_clock::now();
        const std::string to = a + std::string(1, '\0') + '\0';
        SHFILEOPSTRUCTA op;
        op.wFunc = FO_COPY;
        op.pFrom = from.c_str();
        op.pTo = to.c_str();
        op.fFlags = FOF_MULTIDESTFILES | FOF_ALLOWUNDO;
        NoFileOperationUi ui;
        const int result = RunFileOperation(op, ui);
        ours.push_back(Seconds(start));
        if (result != 0) {
            std::printf("%s: the engine failed with %d\n", t.name.c_str(), result);
            return;
        }
        fs::remove_all(a);
        Run("sync");
        start = std::chrono::steady_clock::now();
        if (!Run("cp -r '" + source + "' '" + b + "' && sync")) {
            std::printf("%s: cp failed\n", t.name.c_str());
            return;
        }
        theirs.push_back(Seconds(start));
        fs::remove_all(b);
    }
    const double o = Median(ours), c = Median(theirs);
    std::printf("%-28s engine %7.3f s   cp -r + sync %7.3f s   ratio %.2f\n", t.name.c_str(), o, c, o / c);
}

} // namespace

int main() {
    const int kPictures = 200;
    const int kRounds = 3;
    const std::string work = (fs::temp_directory_path() / "mq-bench-fileops").string();
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string source = work + "/DCIM/100ABCDE";
    MakePictures(source, kPictures);
    std::printf("%d pictures, %.0f MB, from %s\n", kPictures,
                double([&] {
                    uintmax_t s = 0;
                    for (const auto& e : fs::directory_iterator(source))
                        s += e.file_size();
                    return s;
                }()) /
                    1e6,
                source.c_str());

    std::vector<Target> targets;
    std::vector<std::string> unmount;
    if (const char* dest = std::getenv("MQ_BENCH_DEST")) {
        targets.push_back({"MQ_BENCH_DEST", dest});
    } else {
        const std::string tmpfs = work + "/tmpfs";
        fs::create_directories(tmpfs);
        if (Run("mount -t tmpfs -o size=3g tmpfs " + tmpfs)) {
            targets.push_back({"tmpfs", tmpfs});
            unmount.push_back(tmpfs);
        } else if (DeviceOf("/dev/shm") != DeviceOf(work)) {
            fs::create_directories("/dev/shm/mq-bench-fileops");
            targets.push_back({"tmpfs (/dev/shm)", "/dev/shm/mq-bench-fileops"});
        }
        const std::string ext4 = work + "/ext4", image = work + "/ext4.img";
        fs::create_directories(ext4);
        if (Run("truncate -s 3G " + image) && Run("mkfs.ext4 -q -F " + image) &&
            Run("mount -o loop " + image + " " + ext4)) {
            targets.push_back({"ext4 (loop image)", ext4});
            unmount.push_back(ext4);
        }
    }
    if (targets.empty())
        std::printf("no second file system to copy to: set MQ_BENCH_DEST\n");
    for (const auto& t : targets) {
        if (DeviceOf(t.folder) == DeviceOf(source))
            std::printf("%s is on the source's file system\n", t.name.c_str());
        Measure(source, t, kRounds);
    }
    for (const auto& m : unmount)
        Run("umount " + m);
    fs::remove_all("/dev/shm/mq-bench-fileops");
    fs::remove_all(work);
    return 0;
}
