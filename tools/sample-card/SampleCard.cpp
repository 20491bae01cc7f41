// sample-card FOLDER: writes a memory card into FOLDER as a camera and a DV camcorder leave
// one: DCIM/100MARLQ with camera pictures (Exif dates, orientation, embedded thumbnails),
// DCIM/101MARLQ with more pictures, DV stills of both systems, a title and a clip, a print
// order in MISC, and the PRIVATE and TITLE folders. The card is made beside FOLDER and moved
// into place only when complete, so an interrupted run leaves nothing half made.
#include "tools/dvfixtures/DvFixtures.h"
#include "tools/fixtures-images/ImageFixtures.h"
#include "tools/sample-card/Scenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Picture {
    const char* folder;
    int number;
    int width, height;
    int orientation; // the Exif tag: 1 upright, 6 turned right, 8 turned left
};

bool Fail(const std::string& what) {
    std::fprintf(stderr, "sample-card: %s\n", what.c_str());
    return false;
}

std::string Name(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "IM%06d.%s", number, extension);
    return name;
}

bool WritePictures(const fs::path& card) {
    std::vector<Picture> pictures;
    for (int i = 1; i <= 16; ++i) {
        // Two taken upright and two with the camera turned, as a camera records them.
        const bool tall = i == 5 || i == 12;
        const int orientation = i == 8 ? 6 : i == 14 ? 8 : 1;
        pictures.push_back({"100MARLQ", i, tall ? 1200 : 1600, tall ? 1600 : 1200, orientation});
    }
    for (int i = 17; i <= 24; ++i)
        pictures.push_back({"101MARLQ", i, i == 20 ? 1200 : 1600, i == 20 ? 1600 : 1200, 1});
    for (const Picture& p : pictures) {
        const std::vector<uint8_t> pixels = samplecard::DrawScene(p.width, p.height, p.number);
        fixtures::JpegOptions o;
        o.quality = 88;
        o.jfifVersion = 0;
        o.exifVersion = 2;
        o.exifThumbnail = true;
        o.thumbnailWidth = p.width > p.height ? 160 : 120;
        o.thumbnailHeight = p.width > p.height ? 120 : 160;
        o.pixels = &pixels;
        o.orientation = p.orientation;
        char date[32];
        std::snprintf(date, sizeof date, "2026:08:%02d %02d:%02d:%02d", 1 + p.number / 3, 9 + p.number % 8,
                      (p.number * 7) % 60, (p.number * 13) % 60);
        o.dateTime = date;
        const fs::path path = card / "DCIM" / p.folder / Name(p.number, "JPG");
        if (!fixtures::WriteFile(path.string(), fixtures::MakeJpeg(p.width, p.height, o)))
            return Fail("cannot write " + path.string());
    }
    return true;
}

bool WriteDvFiles(const fs::path& card) {
    using dvfixtures::DvSystem;
    using dvfixtures::TestPicture;
    const fs::path folder = card / "DCIM" / "101MARLQ";
    const struct {
        TestPicture picture;
        DvSystem system;
        int number;
    } stills[] = {{TestPicture::ColourBars, DvSystem::Ntsc525, 101},
                  {TestPicture::Letterbox, DvSystem::Ntsc525, 102},
                  {TestPicture::ColourBars, DvSystem::Pal625, 103},
                  {TestPicture::Grey, DvSystem::Pal625, 104}};
    for (const auto& s : stills) {
        std::string error;
        const dvfixtures::Bytes frame = dvfixtures::EncodeDvFrame(s.picture, s.system, &error);
        if (frame.empty())
            return Fail("cannot make a DV frame: " + error);
        const fs::path dvf = folder / Name(s.number, "DVF");
        const fs::path dcf = folder / Name(s.number + 10, "DCF");
        if (!dvfixtures::WriteFile(dvf.string(), dvfixtures::MakeDvf(frame, s.system)) ||
            !dvfixtures::WriteFile(dcf.string(), dvfixtures::MakeDcf(frame, s.system)))
            return Fail("cannot write the DV stills in " + folder.string());
    }
    const fs::path title = card / "TITLE" / "TITLE001.TTL";
    if (!dvfixtures::WriteFile(title.string(), dvfixtures::MakeBarsTitle(160, 120)) ||
        !dvfixtures::WriteFile((folder / "TITLE002.TTL").string(), dvfixtures::MakeBarsTitle(160, 120)))
        return Fail("cannot write the titles");
    std::string error;
    if (!dvfixtures::WriteAsfClip((folder / "MOV00001.ASF").string(), 320, 240, 10, 0, &error))
        return Fail("cannot write the clip: " + error);
    return true;
}

// A print order as a camera writes one: two pictures, one of them twice.
bool WritePrintOrder(const fs::path& card) {
    std::string order = "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"SAMPLE CAMERA\" -01.00\r\n\r\n";
    const struct {
        int number, quantity;
    } jobs[] = {{2, 1}, {7, 2}};
    int pid = 1;
    for (const auto& j : jobs) {
        char job[256];
        std::snprintf(job, sizeof job,
                      "[JOB]\r\nPRT PID = %03d\r\nPRT TYP = STD\r\nPRT QTY = %03d\r\nIMG FMT = EXIF2 -J\r\n"
                      "<IMG SRC = \"../DCIM/100MARLQ/%s\">\r\n\r\n",
                      pid++, j.quantity, Name(j.number, "JPG").c_str());
        order += job;
    }
    const fs::path path = card / "MISC" / "AUTPRINT.MRK";
    if (!fixtures::WriteFile(path.string(), fixtures::Bytes(order.begin(), order.end())))
        return Fail("cannot write " + path.string());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-card FOLDER\n");
        return 2;
    }
    const fs::path target = fs::absolute(argv[1]);
    std::error_code ec;
    if (fs::exists(target, ec)) {
        std::fprintf(stderr, "sample-card: %s exists already\n", target.c_str());
        return 1;
    }
    const fs::path work = target.parent_path() / (target.filename().string() + ".making");
    fs::remove_all(work, ec);
    for (const char* folder : {"DCIM/100MARLQ", "DCIM/101MARLQ", "MISC", "PRIVATE", "TITLE"})
        if (!fs::create_directories(work / folder, ec)) {
            std::fprintf(stderr, "sample-card: cannot make %s: %s\n", (work / folder).c_str(), ec.message().c_str());
            return 1;
        }
    if (!WritePictures(work) || !WriteDvFiles(work) || !WritePrintOrder(work)) {
        fs::remove_all(work, ec);
        return 1;
    }
    fs::rename(work, target, ec);
    if (ec) {
        std::fprintf(stderr, "sample-card: cannot move the card into %s: %s\n", target.c_str(), ec.message().c_str());
        fs::remove_all(work, ec);
        return 1;
    }
    return 0;
}
