// thumbprobe [--exif] [--out FOLDER] FILE...
// For each file, one line: "result kind width height depth thumbwidth thumbheight path" (the
// loader chain into a 128 x 128 cell), or with --exif "result width height path" (the Exif
// thumbnail). With --out each thumbnail is also written as a .bmp into FOLDER.
#include "tools/thumbprobe/ThumbProbe.h"

#include "browser/images/Dib.h"
#include "browser/images/ImageLibraries.h"
#include "platform/base/Library.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// GIO's MIME database keeps what it loads on first use for the life of the process; the leak
// checker of the sanitizer builds is not to count it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\n";
}

namespace {

constexpr int kCell = 128;

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteThumbnail(const std::string& folder, const std::string& path, HGLOBAL dib) {
    if (folder.empty() || !dib)
        return;
    const std::string target = folder + "/" + BaseName(path) + ".bmp";
    if (!WriteBitmapFile(target, dib))
        std::fprintf(stderr, "thumbprobe: cannot write %s\n", target.c_str());
}

int Usage() {
    std::fprintf(stderr, "usage: thumbprobe [--exif] [--out FOLDER] FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool exif = false;
    std::string outFolder;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exif") {
            exif = true;
        } else if (arg == "--out") {
            if (++i >= argc)
                return Usage();
            outFolder = argv[i];
        } else if (arg == "--") {
            for (++i; i < argc; ++i)
                files.emplace_back(argv[i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        return Usage();

    if (exif) {
        HMODULE library = LoadLibrary("Pemberlex.dll");
        for (const std::string& path : files) {
            HGLOBAL thumb = library ? ReadThumbnailFromExif(path, library) : nullptr;
            int width = 0, height = 0;
            CDib dib;
            if (thumb && DibValidateHandle(thumb) && dib.Attach(thumb)) {
                width = dib.GetWidth();
                height = dib.GetHeight();
                dib.Detach();
            } else if (thumb) {
                DibFree(thumb);
                thumb = nullptr;
            }
            std::printf("%d %d %d %s\n", thumb ? 0 : 1, width, height, path.c_str());
            WriteThumbnail(outFolder, path, thumb);
            if (thumb)
                DibFree(thumb);
        }
        if (library)
            FreeLibrary(library);
        return 0;
    }

    CThumbProbe probe;
    for (const std::string& path : files) {
        ProbeOutcome out;
        probe.Probe(path, kCell, kCell, out);
        std::printf("%d %d %d %d %d %d %d %s\n", out.result, out.info.kind, out.info.width, out.info.height,
                    int(out.info.bitDepth), out.thumbWidth, out.thumbHeight, path.c_str());
        WriteThumbnail(outFolder, path, out.thumbnail);
    }
    return 0;
}
