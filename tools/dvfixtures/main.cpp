// Writes the DV still, title and clip fixtures into a folder:
//   dvfixtures FOLDER
#include "tools/dvfixtures/DvFixtures.h"

#include <cstdio>
#include <string>

using namespace dvfixtures;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dvfixtures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Still {
        const char* name;
        TestPicture picture;
    } stills[] = {{"bars", TestPicture::ColourBars},
                  {"grey", TestPicture::Grey},
                  {"letterbox", TestPicture::Letterbox}};
    int failures = 0;
    for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
        const std::string suffix = system == DvSystem::Ntsc525 ? "-525" : "-625";
        for (const Still& s : stills) {
            std::string error;
            const Bytes frame = EncodeDvFrame(s.picture, system, &error);
            if (frame.empty()) {
                std::fprintf(stderr, "dvfixtures: %s%s: %s\n", s.name, suffix.c_str(), error.c_str());
                ++failures;
                continue;
            }
            const std::string base = folder + "/" + s.name + suffix;
            if (!WriteFile(base + ".dvf", MakeDvf(frame, system)) ||
                !WriteFile(base + ".dcf", MakeDcf(frame, system)))
                ++failures;
        }
    }
    if (!WriteFile(folder + "/bars.ttl", MakeBarsTitle(160, 120)))
        ++failures;
    std::string error;
    if (!WriteAsfClip(folder + "/bars.asf", 160, 120, 5, 0, &error)) {
        std::fprintf(stderr, "dvfixtures: bars.asf: %s\n", error.c_str());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
