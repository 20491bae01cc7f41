// Peak memory while thumbnails are made of hostile pictures (headers that claim far more than
// their data holds), beside a real 12-megapixel photograph: each hostile file must cost less
// than the photograph. Every file goes through the engine's MakeItem and through the Exif
// thumbnail reader; a 12-megapixel .bmp shows what a bitmap costs. Exits 1 when a hostile file costs as much as the photograph or more.
#include "browser/images/Dib.h"
#include "browser/images/ThumbnailEngine.h"
#include "outside/include/Pemberlex.h"
#include "platform/base/Files.h"
#include "platform/base/Library.h"
#include "platform/base/Memory.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return -1;
}

// Restarts the peak at the present size.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

struct Sample {
    std::string name;
    fixtures::Bytes bytes;
    bool hostile;
};

std::vector<Sample> Samples() {
    std::vector<Sample> out;
    fixtures::JpegOptions camera;
    camera.quality = 92;
    camera.noise = 10;
    camera.jfifVersion = 0;
    camera.exifVersion = 2;
    camera.exifThumbnail = true;
    out.push_back({"photo.jpg", fixtures::MakeJpeg(4000, 3000, camera), false});
    // A bitmap is read straight into the picture it becomes: about its own size once.
    out.push_back({"photo.bmp", fixtures::MakeBmp(4000, 3000, 24), false});

    fixtures::JpegOptions arith;
    arith.arithmetic = true;
    out.push_back({"arith-37800.jpg", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, arith), 37800, 37800),
                   true});
    fixtures::JpegOptions progressive;
    progressive.progressive = true;
    out.push_back({"progressive-37800.jpg",
                   fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, progressive), 37800, 37800), true});
    out.push_back({"huffman-8000.jpg", fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16), 8000, 8000), true});
    arith.jfifVersion = 0;
    const fixtures::Bytes hugeThumb = fixtures::WithClaimedSize(fixtures::MakeJpeg(16, 16, arith), 37800, 37800);
    fixtures::JpegOptions exif;
    exif.jfifVersion = 0;
    exif.exifVersion = 2;
    exif.thumbnailJpeg = &hugeThumb;
    out.push_back({"exif-thumbnail-37800.jpg", fixtures::MakeJpeg(64, 48, exif), true});
    return out;
}

} // namespace

int main() {
    char tmpl[] = "/tmp/bench-bombs-XXXXXX";
    if (!mkdtemp(tmpl))
        return 2;
    const std::string dir = tmpl;
    const std::vector<Sample> samples = Samples();
    for (const Sample& s : samples)
        fixtures::WriteFile(dir + "/" + s.name, s.bytes);
    fixtures::WriteFile(dir + "/warm.jpg", fixtures::MakeJpeg(64, 48));

    CThumbnailEngine engine;
    ScanRequest request;
    request.folder = dir;
    request.cellWidth = 128;
    request.cellHeight = 128;
    HMODULE exifLibrary = LoadLibrary("Pemberlex.dll");
    auto exifThumbnail = exifLibrary ? reinterpret_cast<ExifGetThumbnailProc>(
                                           GetProcAddress(exifLibrary, kExifGetThumbnailName))
                                     : nullptr;
    const auto makeBoth = [&](const std::string& name) {
        if (engine.MakeItem(name, FILE_ATTRIBUTE_NORMAL, &request) == kItemMade) {
            ThumbItemInfo info;
            engine.GetItemInfo(info);
            engine.ResetItemInfo();
            if (info.thumbnail)
                DibFree(info.thumbnail);
        }
        if (exifThumbnail) {
            ExifExchangeRecord record;
            if (exifThumbnail((dir + "/" + name).c_str(), &record, 0) == kExifOk && record.thumbnail)
                GlobalFree(record.thumbnail);
        }
    };
    makeBoth("warm.jpg"); // libraries loaded and caches filled before anything is measured

    std::printf("peak memory growth while making a thumbnail (engine and Exif thumbnail reader):\n");
    double photoMiB = -1;
    bool allBelow = true;
    for (const Sample& s : samples) {
        if (!ResetPeak()) {
            std::printf("the peak cannot be reset here (/proc/self/clear_refs)\n");
            fs::remove_all(dir);
            return 2;
        }
        const long before = StatusKb("VmRSS:");
        makeBoth(s.name);
        const double grewMiB = double(StatusKb("VmHWM:") - before) / 1024.0;
        if (!s.hostile && photoMiB < 0)
            photoMiB = grewMiB; // the JPEG photograph is the measure
        const bool below = !s.hostile || (photoMiB > 0 && grewMiB < photoMiB);
        allBelow = allBelow && below;
        std::printf("  %-26s %9zu bytes  %8.1f MiB%s\n", s.name.c_str(), s.bytes.size(), grewMiB,
                    s.hostile ? (below ? "  below the photograph" : "  NOT below the photograph") : "");
    }
    if (exifLibrary)
        FreeLibrary(exifLibrary);
    fs::remove_all(dir);
    std::printf("every hostile file below the photograph's peak: %s\n", allBelow ? "yes" : "no");
    return allBelow ? 0 : 1;
}
