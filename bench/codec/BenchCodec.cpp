// Decodes a 4000 x 3000 camera-like JPEG with JpegDecoder (opened from the program's folder
// as the browser opens it) and with djpeg writing to /dev/null, several times each, and
// prints the median times and their ratio. Target: JpegDecoder at most 1.05 x djpeg.
#include "outside/include/TovaJpeg.h"
#include "platform/base/Library.h"
#include "platform/base/Memory.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool RunDjpeg(const std::string& djpeg, const std::string& file) {
    const char* argv[] = {djpeg.c_str(), "-outfile", "/dev/null", file.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, djpeg.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 9;
    const std::string djpeg = "/usr/bin/djpeg";
    if (!std::filesystem::exists(djpeg)) {
        std::fprintf(stderr, "bench_codec: %s is missing (package libjpeg-turbo-progs)\n", djpeg.c_str());
        return 1;
    }
    HMODULE lib = LoadLibrary("TovaJpeg");
    auto decode = lib ? reinterpret_cast<JpegDecoderProc>(GetProcAddress(lib, kJpegDecoderName)) : nullptr;
    if (!decode) {
        std::fprintf(stderr, "bench_codec: libTovaJpeg.so not found beside the program\n");
        return 1;
    }
    fixtures::JpegOptions o;
    o.jfifVersion = 0;
    o.exifVersion = 2;
    o.exifThumbnail = true;
    o.quality = 92;
    o.noise = 12;
    const std::string file = (std::filesystem::temp_directory_path() / "bench_codec_4000x3000.jpg").string();
    if (!fixtures::WriteFile(file, fixtures::MakeJpeg(4000, 3000, o))) {
        std::fprintf(stderr, "bench_codec: cannot write %s\n", file.c_str());
        return 1;
    }
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        // Alternate the two so that both see the same machine load.
        auto t0 = Clock::now();
        int w = 0, h = 0;
        HGLOBAL dib = decode(file.c_str(), &w, &h);
        auto t1 = Clock::now();
        if (!dib || w != 4000 || h != 3000) {
            std::fprintf(stderr, "bench_codec: JpegDecoder failed\n");
            return 1;
        }
        GlobalFree(dib);
        auto t2 = Clock::now();
        if (!RunDjpeg(djpeg, file)) {
            std::fprintf(stderr, "bench_codec: djpeg failed\n");
            return 1;
        }
        auto t3 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        theirs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    std::filesystem::remove(file);
    FreeLibrary(lib);
    const double a = Median(ours), b = Median(theirs);
    const double ratio = a / b;
    std::printf("JpegDecoder 4000x3000: median %.1f ms over %d runs\n", a, runs);
    std::printf("djpeg       4000x3000: median %.1f ms over %d runs\n", b, runs);
    std::printf("ratio JpegDecoder/djpeg: %.3fx (target 1.05x or better): %s\n", ratio,
                ratio <= 1.05 ? "met" : "missed");
    return 0;
}
