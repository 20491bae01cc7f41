// mqart: draws the bitmaps of a bundle from its artwork description.
//   mqart -o <folder> [-s <contact sheet.png> [-t <title>]] <description>
// writes <folder>/<id>.bmp for every bitmap and <folder>/artwork.rsrc naming them.
#include "tools/artwork/Artwork.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string folder, sheet, title = "Artwork", source;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            folder = argv[++i];
        else if (!std::strcmp(argv[i], "-s") && i + 1 < argc)
            sheet = argv[++i];
        else if (!std::strcmp(argv[i], "-t") && i + 1 < argc)
            title = argv[++i];
        else if (argv[i][0] != '-' && source.empty())
            source = argv[i];
        else {
            std::fprintf(stderr, "mqart: unexpected argument %s\n", argv[i]);
            return 2;
        }
    }
    if (folder.empty() || source.empty()) {
        std::fprintf(stderr, "usage: mqart -o <folder> [-s <sheet.png> [-t <title>]] <description>\n");
        return 2;
    }
    ArtworkRenderer art;
    art.RenderFile(source);
    for (const std::string& e : art.Errors())
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!art.Errors().empty())
        return 1;
    std::string error;
    if (!art.WriteBitmaps(folder, error) || (!sheet.empty() && !art.WriteContactSheet(sheet, title, error))) {
        std::fprintf(stderr, "mqart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
