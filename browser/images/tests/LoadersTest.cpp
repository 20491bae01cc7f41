#include "browser/images/Loaders.h"
#include "platform/base/tests/TempFolder.h"
#include "browser/images/Dib.h"
#include "browser/images/DvStillCatalog.h"
#include "outside/include/Pemberlex.h"
#include "outside/include/TovaJpeg.h"
#include "platform/base/Library.h"
#include "platform/base/Paths.h"
#include "platform/gfx/DcState.h"
#include "platform/gfx/DibFunctions.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <typeinfo>

using namespace dvfixtures;
namespace fs = std::filesystem;

// GIO's MIME database keeps what it loads on first use for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\n";
}

namespace {

// A 24-bit .bmp file of the colour bars.
Bytes BmpFile(int width, int height) {
    const int stride = ((width * 24 + 31) / 32) * 4;
    Bytes out(54 + size_t(stride) * height, 0);
    BITMAPFILEHEADER fh{0x4D42, DWORD(out.size()), 0, 0, 54};
    BITMAPINFOHEADER ih{40, width, height, 1, 24, BI_RGB, DWORD(stride * height), 0, 0, 0, 0};
    std::memcpy(out.data(), &fh, 14);
    std::memcpy(out.data() + 14, &ih, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = kBarColours[std::min(7, x * 8 / width)];
            uint8_t* p = out.data() + 54 + size_t(y) * stride + x * 3;
            p[0] = uint8_t(c.b);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.r);
        }
    return out;
}

class Loaders : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder;
        dir_ = temp_->path();
        ASSERT_FALSE(dir_.empty());
        WriteFile(Path("bars.bmp"), BmpFile(16, 8));
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
            const std::string s = system == DvSystem::Ntsc525 ? "525" : "625";
            const Bytes frame = EncodeDvFrame(TestPicture::ColourBars, system);
            ASSERT_FALSE(frame.empty());
            WriteFile(Path("bars" + s + ".dvf"), MakeDvf(frame, system));
            WriteFile(Path("bars" + s + ".dcf"), MakeDcf(frame, system));
        }
        WriteFile(Path("bars.ttl"), MakeBarsTitle(160, 120));
        ASSERT_TRUE(WriteAsfClip(Path("bars.asf"), 160, 120, 3, 0));
        WriteFile(Path("notes.txt"), Bytes(10, 'a'));
        // A JPEG written by the JPEG library itself.
        HMODULE jpeg = LoadLibrary("TovaJpeg");
        ASSERT_NE(jpeg, nullptr);
        auto coder = reinterpret_cast<JpegCoderProc>(GetProcAddress(jpeg, kJpegCoderName));
        ASSERT_NE(coder, nullptr);
        HGLOBAL picture = DibCreate(320, 240, 24);
        {
            CDib dib;
            ASSERT_TRUE(dib.Attach(picture));
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) {
                    const Rgb c = kBarColours[x * 8 / 320];
                    BYTE* p = dib.GetBits() + size_t(y) * dib.GetStride() + x * 3;
                    p[0] = BYTE(c.b);
                    p[1] = BYTE(c.g);
                    p[2] = BYTE(c.r);
                }
            dib.Detach();
        }
        ASSERT_EQ(coder(Path("bars.jpg").c_str(), picture, 75, 1), 0);
        DibFree(picture);
        FreeLibrary(jpeg);
    }
    static void TearDownTestSuite() {
        delete temp_;
        temp_ = nullptr;
    }
    void TearDown() override {
        DvStillCatalog().SetNotes({});
        DvStillCatalog().SetSettings({});
        SetLibrarySearchFolder("");
    }

    static std::string Path(const std::string& name) { return dir_ + "/" + name; }
    static Bytes Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static TempFolder* temp_;
    static std::string dir_;
};
TempFolder* Loaders::temp_ = nullptr;
std::string Loaders::dir_;

// Which loader of the full chain claims the file: its index in claim order.
int Claimer(const std::vector<std::unique_ptr<CImageLoader>>& chain, const std::string& path) {
    CImageFile file;
    if (!file.Open(path))
        return -2;
    for (size_t i = 0; i < chain.size(); ++i) {
        file.SeekToBegin();
        if (chain[i]->IsMine(file, nullptr))
            return int(i);
    }
    return -1;
}

struct Made {
    int load = -1;
    int thumb = -1;
    ThumbItemInfo info;
    int thumbWidth = 0, thumbHeight = 0;
    HGLOBAL thumbnail = nullptr;
    ~Made() {
        if (thumbnail)
            DibFree(thumbnail);
    }
};

// Load and MakeThumb into a 128 x 128 cell, as the engine does.
void MakeItem(CImageLoader& loader, const std::string& path, Made& out) {
    CImageFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.SeekToBegin());
    loader.IsMine(file, nullptr);
    file.SeekToBegin();
    out.info = ThumbItemInfo{};
    out.load = loader.Load(file, out.info);
    if (out.load == 0 && out.info.kind != kKindOther) {
        RECT fit{};
        ASSERT_EQ(CalcFitRect(&fit, 128, 128, out.info.width, out.info.height, FALSE), 0);
        out.thumbWidth = fit.right - fit.left;
        out.thumbHeight = fit.bottom - fit.top;
        out.thumbnail = DibCreate(out.thumbWidth, out.thumbHeight, 24);
        out.thumb = loader.MakeThumb(out.thumbnail, 128, 128, 0, out.info);
    }
    loader.Free();
}

} // namespace

TEST_F(Loaders, ClaimTable) {
    RecordingMessageBoxSink sink;
    auto chain = CreateLoaders();
    ASSERT_EQ(chain.size(), 7u);
    EXPECT_EQ(sink.Count(), 0u);
    const Bytes dcf = Read("bars525.dcf");
    Bytes dcf101 = dcf;
    std::memcpy(dcf101.data() + 4, "1.01", 4);
    Bytes bm54(54, 0), bm53(53, 0);
    bm54[0] = bm53[0] = 'B';
    bm54[1] = bm53[1] = 'M';
    const Bytes jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        int loader; // 0 bmp, 1 jpg, 2 dvf, 3 dcf, 4 ttl, 5 asf, 6 shell icon
    } cases[] = {
        {"PHOTO.JPG", jpegStart, 1},     {"photo.jpeg", jpegStart, 6},
        {"other.jpg", Bytes(6, 'x'), 6}, {"a.b.Jpg", jpegStart, 1},
        {"exact.bmp", bm54, 0},          {"short.bmp", bm53, 6},
        {"UPPER.BMP", bm54, 0},          {"notbm.bmp", Bytes(60, 'x'), 6},
        {"still.DVF", Bytes(32, 0), 2},  {"tiny.dvf", Bytes(31, 0), 6},
        {"still.dcf", dcf, 3},           {"newer.dcf", dcf101, 6},
        {"still.dcf.txt", dcf, 6},       {"title.TTL", Bytes(3, 0), 4},
        {"clip.asf", Bytes(3, 0), 5},    {"bmp", bm54, 6},
        {"noextension", jpegStart, 6},   {"empty.ttl", Bytes(), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string("claim-") + c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        EXPECT_EQ(Claimer(chain, path), c.loader);
        fs::remove(path);
    }
}

TEST_F(Loaders, LoadAndThumbnailPerLoader) {
    RecordingMessageBoxSink sink;
    auto chain = CreateLoaders();
    ASSERT_EQ(chain.size(), 7u);
    struct Case {
        const char* file;
        int loader;
        int32_t kind;
        int width, height, depthAfterLoad, depthAfterThumb;
        int thumbWidth, thumbHeight;
    } cases[] = {
        {"bars.bmp", 0, kKindBmp, 16, 8, 24, 24, 16, 8},
        {"bars.jpg", 1, kKindJpg, 320, 240, 0, 24, 128, 96},
        {"bars525.dvf", 2, kKindDvf, 640, 480, 24, 24, 128, 96},
        {"bars625.dvf", 2, kKindDvf, 640, 480, 24, 24, 128, 96},
        {"bars525.dcf", 3, kKindDcf, 80, 60, 24, 24, 80, 60},
        {"bars625.dcf", 3, kKindDcf, 80, 60, 24, 24, 80, 60},
        {"bars.ttl", 4, kKindTtl, 160, 120, 0, 24, 128, 96},
        {"bars.asf", 5, kKindAsf, 160, 120, 24, 24, 128, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(Claimer(chain, Path(c.file)), c.loader);
        Made m;
        CImageFile file;
        ASSERT_TRUE(file.Open(Path(c.file)));
        chain[c.loader]->IsMine(file, nullptr);
        file.SeekToBegin();
        ASSERT_EQ(chain[c.loader]->Load(file, m.info), 0);
        EXPECT_EQ(m.info.kind, c.kind);
        EXPECT_EQ(m.info.width, c.width);
        EXPECT_EQ(m.info.height, c.height);
        EXPECT_EQ(m.info.bitDepth, c.depthAfterLoad);
        m.thumbnail = DibCreate(c.thumbWidth, c.thumbHeight, 24);
        ASSERT_EQ(chain[c.loader]->MakeThumb(m.thumbnail, 128, 128, 0, m.info), 0);
        EXPECT_EQ(m.info.bitDepth, c.depthAfterThumb);
        chain[c.loader]->Free();
        // The thumbnail shows the bars: bar 5 (red) in the middle row.
        CDib thumb;
        ASSERT_TRUE(thumb.Attach(m.thumbnail));
        const BYTE* px = thumb.GetBits() + size_t(c.thumbHeight / 2) * thumb.GetStride() +
                         size_t(c.thumbWidth * 11 / 16) * 3;
        EXPECT_GT(px[2], 120) << "red";
        EXPECT_LT(px[1], 90) << "green";
        EXPECT_LT(px[0], 90) << "blue";
        thumb.Detach();
    }
    // The shell icon loader reports the size of the first icon for every file.
    CShellIconLoader& icons = static_cast<CShellIconLoader&>(*chain[6]);
    for (const char* name : {"notes.txt", "bars.bmp"}) {
        CImageFile file;
        ASSERT_TRUE(file.Open(Path(name)));
        ThumbItemInfo info;
        ASSERT_EQ(icons.Load(file, info), 0);
        EXPECT_EQ(info.kind, kKindOther);
        EXPECT_EQ(info.width, 32);
        EXPECT_EQ(info.height, 32);
        EXPECT_EQ(info.bitDepth, 32);
        EXPECT_EQ(info.thumbnail, nullptr);
        icons.Free();
    }
}

TEST_F(Loaders, MissingLibrariesAreDroppedWithTheirMessageOnce) {
    const std::string bin = GetExecutableFolder();
    struct Case {
        std::vector<const char*> present;
        std::vector<std::string> messages;
        size_t loaders;
    } cases[] = {
        {{"Quorbel", "Ulmeric32", "Brennicot", "Wistrane", "TovaJpeg"}, {}, 7},
        {{"Quorbel", "Ulmeric32", "Wistrane", "TovaJpeg"}, {}, 6},
        {{"Quorbel", "Ulmeric32", "Brennicot", "Wistrane"}, {"TovaJpeg.dll がロードできません。"}, 6},
        {{},
         {"TovaJpeg.dll がロードできません。", "Ulmeric32.dll がロードできません。",
          "Quorbel.dll がロードできません。"},
         2},
    };
    for (const Case& c : cases) {
        const std::string folder = Path("libs");
        fs::remove_all(folder);
        fs::create_directory(folder);
        for (const char* name : c.present) {
            const std::string file = std::string("lib") + name + ".so";
            fs::create_symlink(bin + "/" + file, folder + "/" + file);
        }
        SetLibrarySearchFolder(folder);
        RecordingMessageBoxSink sink;
        auto chain = CreateLoaders();
        EXPECT_EQ(chain.size(), c.loaders);
        const auto shown = sink.Shown();
        ASSERT_EQ(shown.size(), c.messages.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.messages[i]);
            EXPECT_EQ(shown[i].caption, "エラー");
        }
        // A title without its library falls through to the shell icon.
        if (c.loaders == 6 && c.messages.empty()) {
            const int claimer = Claimer(chain, Path("bars.ttl"));
            ASSERT_GE(claimer, 0);
            const CImageLoader& loader = *chain[size_t(claimer)];
            EXPECT_EQ(typeid(loader), typeid(CShellIconLoader));
        }
        chain.clear();
        SetLibrarySearchFolder("");
    }
}

TEST_F(Loaders, DamagedFilesFailCleanly) {
    RecordingMessageBoxSink sink;
    auto chain = CreateLoaders();
    ASSERT_EQ(chain.size(), 7u);
    std::mt19937 random(11);
    for (const char* name : {"bars.bmp", "bars.jpg", "bars525.dvf", "bars625.dcf", "bars.ttl", "bars.asf"}) {
        const Bytes good = Read(name);
        const std::string ext = std::string(name).substr(std::string(name).rfind('.'));
        std::vector<Bytes> variants;
        for (size_t cut : {size_t(0), size_t(10), size_t(33), good.size() / 2, good.size() - 1})
            variants.emplace_back(good.begin(), good.begin() + long(std::min(cut, good.size())));
        for (int round = 0; round < 4; ++round) {
            Bytes noisy = good;
            for (int k = 0; k < 50; ++k)
                noisy[random() % noisy.size()] = uint8_t(random());
            variants.push_back(noisy);
        }
        for (size_t v = 0; v < variants.size(); ++v) {
            SCOPED_TRACE(testing::Message() << name << " variant " << v);
            const std::string path = Path("damaged" + ext);
            ASSERT_TRUE(WriteFile(path, variants[v]));
            const int index = Claimer(chain, path);
            ASSERT_GE(index, 0);
            Made m;
            MakeItem(*chain[index], path, m);
            if (m.load == 0 && m.info.kind != kKindOther) {
                EXPECT_EQ(m.thumb, 0);
            }
        }
    }
}

// The DCF loader sizes its block from the payload the thumbnail library reads, reads no more
// than the file has, and refuses a file shorter than its payload.
TEST_F(Loaders, DcfLengthFieldIsNotTrusted) {
    RecordingMessageBoxSink sink;
    CDcfLoader loader;
    ASSERT_TRUE(loader.Init());
    const Bytes good = Read("bars525.dcf");
    struct Case {
        const char* what;
        uint32_t lengthField;
        long sizeDelta;
        int expected;
    } cases[] = {
        {"honest", uint32_t(good.size()), 0, 0},
        {"length field 32", 32, 0, 0},
        {"length field 0", 0, 0, 0},
        {"length field far too large", 0xFFFFFFF0u, 0, 0},
        {"trailing bytes", uint32_t(good.size()), 100, 0},
        {"one byte short", uint32_t(good.size()), -1, 1},
        {"header only", uint32_t(good.size()), -long(good.size()) + 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = good;
        file.resize(size_t(long(file.size()) + c.sizeDelta), 0);
        file[12] = uint8_t(c.lengthField >> 24);
        file[13] = uint8_t(c.lengthField >> 16);
        file[14] = uint8_t(c.lengthField >> 8);
        file[15] = uint8_t(c.lengthField);
        const std::string path = Path("length.dcf");
        ASSERT_TRUE(WriteFile(path, file));
        Made m;
        MakeItem(loader, path, m);
        EXPECT_EQ(m.load, c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(m.thumb, 0);
            EXPECT_EQ(m.info.width, 80);
        }
    }
}

TEST_F(Loaders, BitmapsWithoutAPositiveSizeAreRefused) {
    CBmpLoader loader;
    ASSERT_TRUE(loader.Init());
    struct Case {
        int32_t width, height;
        DWORD compression;
        int expected;
    } cases[] = {
        {16, 8, BI_RGB, 0}, {0, 8, BI_RGB, 1}, {-16, 8, BI_RGB, 1}, {16, -8, BI_RGB, 1}, {16, 8, BI_RLE8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " compression " << c.compression);
        Bytes file = BmpFile(16, 8);
        BITMAPINFOHEADER ih;
        std::memcpy(&ih, file.data() + 14, 40);
        ih.biWidth = c.width;
        ih.biHeight = c.height;
        ih.biCompression = c.compression;
        std::memcpy(file.data() + 14, &ih, 40);
        const std::string path = Path("size.bmp");
        ASSERT_TRUE(WriteFile(path, file));
        RecordingMessageBoxSink sink;
        Made m;
        MakeItem(loader, path, m);
        EXPECT_EQ(m.load, c.expected);
    }
}

TEST_F(Loaders, RefusedResamplingIsAFailedThumbnail) {
    RecordingMessageBoxSink sink;
    CTitleLoader loader;
    ASSERT_TRUE(loader.Init());
    CImageFile file;
    ASSERT_TRUE(file.Open(Path("bars.ttl")));
    ThumbItemInfo info;
    ASSERT_EQ(loader.Load(file, info), 0);
    HGLOBAL eightBit = DibCreate(128, 96, 8); // the resampler writes 24-bit bitmaps only
    EXPECT_EQ(loader.MakeThumb(eightBit, 128, 128, 0, info), 1);
    EXPECT_EQ(loader.MakeThumb(nullptr, 128, 128, 0, info), 1);
    DibFree(eightBit);
    loader.Free();
    HGLOBAL thumb = DibCreate(128, 96, 24);
    EXPECT_EQ(loader.MakeThumb(thumb, 128, 128, 0, info), 1) << "no picture after Free";
    DibFree(thumb);
}

// The DV loader takes the camera's record of exactly this file: a record for a still of the
// same name in another folder does not apply.
TEST_F(Loaders, DvStillRecordsMatchTheFullPath) {
    RecordingMessageBoxSink sink;
    CDvfLoader loader;
    ASSERT_TRUE(loader.Init());
    fs::create_directory(Path("cardA"));
    fs::create_directory(Path("cardB"));
    const std::string a = Path("cardA/still.dvf"), b = Path("cardB/still.dvf");
    fs::copy_file(Path("bars525.dvf"), a, fs::copy_options::overwrite_existing);
    fs::copy_file(Path("bars525.dvf"), b, fs::copy_options::overwrite_existing);
    DvStillCatalog().SetNotes({{a, 2, 0}}); // mode 2: letterbox
    struct Case {
        std::string path;
        int height;
    } cases[] = {{a, 352}, {b, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Made m;
        MakeItem(loader, c.path, m);
        ASSERT_EQ(m.load, 0);
        EXPECT_EQ(m.info.width, 640);
        EXPECT_EQ(m.info.height, c.height);
    }
    // The crop of the settings reaches the decoder (left, top, right, bottom).
    DvDecodeSettings settings;
    settings.crop[0] = 10;
    settings.crop[1] = 20;
    settings.crop[2] = 30;
    settings.crop[3] = 40;
    DvStillCatalog().SetSettings(settings);
    Made m;
    MakeItem(loader, b, m);
    ASSERT_EQ(m.load, 0);
    EXPECT_EQ(m.info.width, 640 - 10 - 30);
    EXPECT_EQ(m.info.height, 480 - 20 - 40);
}

// Draw fits the kept picture into the box at the top-left corner, never enlarging it.
TEST_F(Loaders, DrawFitsThePictureAtTheOrigin) {
    RecordingMessageBoxSink sink;
    CTitleLoader loader;
    ASSERT_TRUE(loader.Init());
    struct Case {
        int boxWidth, boxHeight, drawnWidth, drawnHeight;
    } cases[] = {{80, 80, 80, 60}, {400, 300, 160, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxWidth << "x" << c.boxHeight);
        CImageFile file;
        ASSERT_TRUE(file.Open(Path("bars.ttl")));
        ThumbItemInfo info;
        ASSERT_EQ(loader.Load(file, info), 0);
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader = {40, c.boxWidth, -c.boxHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(section, nullptr);
        HGDIOBJ old = SelectObject(dc, section);
        std::memset(bits, 0x55, size_t(c.boxWidth) * c.boxHeight * 4);
        ThumbItemInfo drawn;
        EXPECT_EQ(loader.Draw(dc, 0, c.boxWidth, c.boxHeight, 0, drawn), 0);
        EXPECT_EQ(drawn.width, 160);
        EXPECT_EQ(drawn.kind, kKindTtl);
        SelectObject(dc, old);
        auto* px = static_cast<const uint32_t*>(bits);
        // Inside the drawn area the red bar; outside it the background is untouched.
        const uint32_t red = px[size_t(c.drawnHeight / 2) * c.boxWidth + c.drawnWidth * 11 / 16] & 0xFFFFFF;
        EXPECT_GT((red >> 16) & 0xFF, 120u);
        EXPECT_LT(red & 0xFF, 90u);
        if (c.drawnWidth < c.boxWidth) {
            EXPECT_EQ(px[size_t(c.drawnHeight / 2) * c.boxWidth + c.drawnWidth + 1] & 0xFFFFFF, 0x555555u);
        }
        if (c.drawnHeight < c.boxHeight) {
            EXPECT_EQ(px[size_t(c.drawnHeight + 1) * c.boxWidth + 1] & 0xFFFFFF, 0x555555u);
        }
        DeleteObject(section);
        DeleteDC(dc);
        loader.Free();
    }
}

// The probe tool prints one line per file and exits 0 whatever the files hold.
TEST_F(Loaders, ProbeToolReportsEveryFile) {
    ASSERT_TRUE(WriteFile(Path("cut.dvf"), Bytes(40, 0)));
    struct Case {
        std::string file;
        std::string line;
    } cases[] = {
        {"bars525.dcf", "0 3 80 60 24 80 60"}, {"bars625.dvf", "0 2 640 480 24 128 96"},
        {"bars.ttl", "0 4 160 120 24 128 96"}, {"bars.asf", "0 5 160 120 24 128 96"},
        {"bars.bmp", "0 0 16 8 24 16 8"},      {"notes.txt", "0 -1 32 32 32 0 0"},
        {"cut.dvf", "4 -1 0 0 0 0 0"},         {"missing.jpg", "2 -1 0 0 0 0 0"},
    };
    std::string command = GetExecutableFolder() + "/thumbprobe";
    for (const Case& c : cases)
        command += " '" + Path(c.file) + "'";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out))
        lines.emplace_back(buffer);
    EXPECT_EQ(pclose(out), 0);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].line + " " + Path(cases[i].file) + "\n");
}

// With --exif the probe reads the Exif thumbnail instead.
TEST_F(Loaders, ProbeToolReadsExifThumbnails) {
    HMODULE exif = LoadLibrary("Pemberlex");
    ASSERT_NE(exif, nullptr);
    auto output = reinterpret_cast<ExifOutputFromDibProc>(GetProcAddress(exif, kExifOutputFromDibName));
    ASSERT_NE(output, nullptr);
    ExifExchangeRecord record;
    record.primary = DibCreate(320, 240, 24);
    DWORD code = 0;
    ASSERT_EQ(output(&record, Path("exif.jpg").c_str(), &code), kExifOk);
    DibFree(record.primary);
    FreeLibrary(exif);
    const std::string command =
        GetExecutableFolder() + "/thumbprobe --exif '" + Path("exif.jpg") + "' '" + Path("bars.bmp") + "'";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::vector<std::string> lines;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, out))
        lines.emplace_back(buffer);
    EXPECT_EQ(pclose(out), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0 160 120 " + Path("exif.jpg") + "\n");
    EXPECT_EQ(lines[1], "1 0 0 " + Path("bars.bmp") + "\n");
}

// A title file is read no further than the longest title can reach; what follows is ignored.
TEST_F(Loaders, TitleReadStopsAtTheLongestTitle) {
    RecordingMessageBoxSink sink;
    CTitleLoader loader;
    ASSERT_TRUE(loader.Init());
    struct Case {
        size_t trailing;
        int expected;
    } cases[] = {{0, 0}, {TTL_MAX_FILE_BYTES + 1000, 0}};
    for (const Case& c : cases) {
        Bytes file = MakeBarsTitle(32, 16);
        file.resize(file.size() + c.trailing, 0xAB);
        ASSERT_TRUE(WriteFile(Path("long.ttl"), file));
        Made m;
        MakeItem(loader, Path("long.ttl"), m);
        EXPECT_EQ(m.load, c.expected) << c.trailing;
        EXPECT_EQ(m.info.width, 32);
    }
}
