#include "browser/images/ImageLibraries.h"
#include "browser/images/Dib.h"
#include "browser/images/DvStill.h"
#include "browser/images/tests/CodecTestSupport.h"
#include "platform/ui/classlib/AppMessageBox.h"
#include "outside/include/Sorvain.h"
#include "outside/include/Ulmeric32.h"

#include <cstring>

namespace {

using namespace codectest;

class ImageLibrariesTest : public CodecTest {
  protected:
    std::string ExifJpeg(int w, int h, bool thumbnail) {
        fixtures::JpegOptions o;
        o.jfifVersion = 0;
        o.exifVersion = 2;
        o.exifThumbnail = thumbnail;
        return dir.Put(thumbnail ? "thumb.jpg" : "plain.jpg", fixtures::MakeJpeg(w, h, o));
    }
};

SIZE SizeOf(HGLOBAL dib) {
    const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    SIZE s{h ? h->biWidth : 0, h ? h->biHeight : 0};
    GlobalUnlock(dib);
    return s;
}

TEST_F(ImageLibrariesTest, JpegFlagsChooseTheReader) {
    const std::string withThumb = ExifJpeg(320, 240, true);
    const std::string noThumb = ExifJpeg(300, 200, false);
    const struct {
        const char* name;
        const std::string& path;
        DWORD flags;
        LONG w, h; // 0: none
    } cases[] = {
        {"no flags", withThumb, 0, 0, 0},
        {"full decoder", withThumb, kLoadFullJpeg, 320, 240},
        {"Exif thumbnail", withThumb, kLoadExifFirst | kLoadExifThumbnail, 160, 120},
        {"Exif thumbnail, then full", withThumb, kLoadExifFirst | kLoadExifThumbnail | kLoadFullJpeg, 160,
         120},
        {"no thumbnail, then full", noThumb, kLoadExifFirst | kLoadExifThumbnail | kLoadFullJpeg, 300, 200},
        {"no thumbnail, nothing else", noThumb, kLoadExifFirst | kLoadExifThumbnail, 0, 0},
        {"no thumbnail, then primary", noThumb, kLoadExifFirst | kLoadExifThumbnail | kLoadExifPrimary, 300,
         200},
        {"Exif flags without the Exif-first flag", withThumb, kLoadExifThumbnail, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL dib = LoadJpegImage(c.path, c.flags);
        if (c.w == 0) {
            EXPECT_EQ(dib, nullptr);
            continue;
        }
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(SizeOf(dib).cx, c.w);
        EXPECT_EQ(SizeOf(dib).cy, c.h);
        EXPECT_TRUE(DibValidateHandle(dib));
        DibFree(dib);
    }
    EXPECT_EQ(boxes.Count(), 0u);
    const Bytes whole = fixtures::MakeJpeg(64, 64);
    EXPECT_EQ(DecodeJpegFile(dir.Put("cut.jpg", Bytes(whole.begin(), whole.begin() + 300))), nullptr);
}

TEST_F(ImageLibrariesTest, MissingLibrariesAndEntriesAreReportedAndNeverCalled) {
    const std::string jpg = ExifJpeg(64, 48, true);
    HGLOBAL dib = DibCreate(8, 8, 24);
    struct Expect {
        std::string text;
        std::string caption;
        UINT type;
    };
    struct Case {
        const char* name;
        bool hollow; // libraries present without their entries
        std::function<void()> call;
        std::vector<Expect> shown;
    };
    const std::string tovaCaption = GetAppTitleForMessages();
    const Case cases[] = {
        {"JPEG decoder missing",
         false,
         [&] { EXPECT_EQ(DecodeJpegFile(jpg), nullptr); },
         {{kTovaJpegMissingText, tovaCaption, MB_OK | MB_ICONEXCLAMATION}}},
        {"JPEG decoder entry missing",
         true,
         [&] { EXPECT_EQ(DecodeJpegFile(jpg), nullptr); },
         {{kTovaJpegEntryMissingText, tovaCaption, MB_OK | MB_TASKMODAL}}},
        {"Exif library missing",
         false,
         [&] { EXPECT_EQ(LoadExifImage(jpg, kLoadExifThumbnail | kLoadExifPrimary), nullptr); },
         {{kPemberlexMissingText, tovaCaption, MB_OK | MB_TASKMODAL}}},
        {"Exif entries missing",
         true,
         [&] { EXPECT_EQ(LoadExifImage(jpg, kLoadExifThumbnail | kLoadExifPrimary), nullptr); },
         {{kPemberlexEntryMissingText, tovaCaption, MB_OK | MB_TASKMODAL},
          {kPemberlexEntryMissingText, tovaCaption, MB_OK | MB_TASKMODAL}}},
        {"converter missing",
         false,
         [&] {
             char dst[kConvertPathBytes] = "/nowhere/x.bmp";
             EXPECT_EQ(ConvertImage(jpg, dst, 0, nullptr), kConvertLibraryMissing);
         },
         {}},
        {"converter entry missing",
         true,
         [&] {
             char dst[kConvertPathBytes] = "/nowhere/x.bmp";
             EXPECT_EQ(ConvertImage(jpg, dst, 0, nullptr), kConvertEntryMissing);
         },
         {}},
        {"probe missing",
         false,
         [&] {
             WORD code = 0;
             EXPECT_EQ(ProbeImageFormat(jpg.c_str(), &code), kProbeUnavailable);
         },
         {{kSorvainMissingText, kSorvainCaption, MB_OK | MB_ICONEXCLAMATION}}},
        {"probe entry missing",
         true,
         [&] {
             WORD code = 0;
             EXPECT_EQ(ProbeImageFormat(jpg.c_str(), &code), kProbeUnavailable);
         },
         {{kSorvainEntryMissingText, kSorvainCaption, MB_OK | MB_ICONEXCLAMATION}}},
        {"rotation missing", false, [&] { EXPECT_EQ(RotateDib(dib, 0), nullptr); }, {}},
        {"rotation entries missing", true, [&] { EXPECT_EQ(RotateDib(dib, 1), nullptr); }, {}},
        {"DV decoder missing",
         false,
         [&] {
             DvDecodeRecord r;
             EXPECT_EQ(CallDvDecoder(r), -1);
         },
         {{kUlmericMissingText, kErrorCaption, MB_OK | MB_ICONERROR}}},
        {"DV decoder entry missing",
         true,
         [&] {
             DvDecodeRecord r;
             EXPECT_EQ(CallDvDecoder(r), -1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hollow)
            LibrariesWithoutEntries();
        else
            NoLibraries();
        boxes.Clear();
        c.call();
        const auto shown = boxes.Shown();
        ASSERT_EQ(shown.size(), c.shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, c.shown[i].text);
            EXPECT_EQ(shown[i].caption, c.shown[i].caption);
            EXPECT_EQ(shown[i].type, c.shown[i].type);
        }
    }
    DibFree(dib);
}

TEST_F(ImageLibrariesTest, SaveJpegNeedsTheEncoderBeforeTouchingAnyFile) {
    HGLOBAL dib = DibCreate(40, 30, 24);
    const Bytes old = fixtures::MakeJpeg(16, 16);
    for (bool hollow : {false, true}) {
        for (BOOL overwrite : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message()
                         << (hollow ? "entry" : "library") << " missing, overwrite " << overwrite);
            Scratch folder;
            folder.Put("p.jpg", old);
            hollow ? LibrariesWithoutEntries() : NoLibraries();
            EXPECT_EQ(SaveJpegFile(folder.File("p.jpg"), dib, {75, 1}, overwrite), 0);
            EXPECT_EQ(codectest::ReadAll(folder.File("p.jpg")), old);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.jpg"});
            SetLibrarySearchFolder("");
        }
    }
    DibFree(dib);
}

TEST_F(ImageLibrariesTest, SaveJpegNamesAndFailures) {
    HGLOBAL dib = DibCreate(400, 300, 24);
    const Bytes old = fixtures::MakeJpeg(16, 16);
    {
        Scratch folder;
        folder.Put("p.jpg", old);
        ASSERT_EQ(SaveJpegFile(folder.File("p.jpg"), dib, {75, 1}, FALSE), 1);
        EXPECT_EQ(codectest::ReadAll(folder.File("p.jpg")), old);
        HGLOBAL back = DecodeJpegFile(folder.File("p(1).jpg"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(SizeOf(back).cx, 400);
        DibFree(back);
        ASSERT_EQ(SaveJpegFile(folder.File("p.jpg"), dib, {75, 1}, TRUE), 1);
        back = DecodeJpegFile(folder.File("p.jpg"));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(SizeOf(back).cy, 300);
        DibFree(back);
    }
    for (BOOL overwrite : {TRUE, FALSE}) {
        SCOPED_TRACE(overwrite);
        Scratch folder;
        folder.Put("p.jpg", old);
        boxes.Clear();
        BOOL rc;
        {
            FullDisk full(2048);
            rc = SaveJpegFile(folder.File("p.jpg"), dib, {75, 1}, overwrite);
        }
        EXPECT_EQ(rc, 0) << "a full disk is not a success";
        EXPECT_EQ(codectest::ReadAll(folder.File("p.jpg")), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"p.jpg"});
        EXPECT_EQ(Texts(), std::vector<std::string>{kDiskFullText});
    }
    EXPECT_EQ(GlobalLockCount(dib), 0u);
    DibFree(dib);
}

// A 3 x 2 24-bit bitmap whose pixel (x, memory row y) has blue = 10 y + x.
HGLOBAL Numbered() {
    HGLOBAL dib = DibCreate(3, 2, 24);
    CDib d;
    d.Attach(dib);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            d.GetBits()[y * d.GetStride() + 3 * x] = BYTE(10 * y + x);
    d.Detach();
    return dib;
}

BYTE BlueAt(HGLOBAL dib, int x, int y) {
    CDib d;
    d.Attach(dib);
    const BYTE v = d.GetBits()[y * d.GetStride() + 3 * x];
    d.Detach();
    return v;
}

TEST_F(ImageLibrariesTest, RotateDibDirectionCodes) {
    const struct {
        int code;
        LONG w, h;
        BYTE at00, at10; // destination (0,0) and (1,0), memory rows
    } cases[] = {
        {kTurnClockwise, 2, 3, 2, 12},        // (i, r) = source (W-1-r, i)
        {kTurnHalf, 3, 2, 12, 11},            // (i, r) = source (W-1-i, H-1-r)
        {kTurnCounterClockwise, 2, 3, 10, 0}, // (i, r) = source (r, H-1-i)
        {7, 3, 2, 12, 11},                    // any other code: a half turn
    };
    HGLOBAL src = Numbered();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        HGLOBAL out = RotateDib(src, c.code);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(SizeOf(out).cx, c.w);
        EXPECT_EQ(SizeOf(out).cy, c.h);
        EXPECT_EQ(BlueAt(out, 0, 0), c.at00);
        EXPECT_EQ(BlueAt(out, 1, 0), c.at10);
        GlobalFree(out);
    }
    EXPECT_EQ(BlueAt(src, 2, 1), 12) << "the input is not changed";
    DibFree(src);
}

TEST_F(ImageLibrariesTest, RotateJpegFileTurnsTheFileOrLeavesItAlone) {
    const Bytes original = fixtures::MakeJpeg(64, 32);
    {
        const std::string path = dir.Put("turn.jpg", original);
        HGLOBAL rotated = nullptr, decoded = nullptr;
        EXPECT_EQ(RotateJpegFile(path, kTurnClockwise, &rotated, &decoded), path);
        ASSERT_NE(decoded, nullptr);
        ASSERT_NE(rotated, nullptr);
        EXPECT_EQ(SizeOf(decoded).cx, 64);
        EXPECT_EQ(SizeOf(rotated).cx, 32);
        HGLOBAL back = DecodeJpegFile(path);
        EXPECT_EQ(SizeOf(back).cx, 32);
        EXPECT_EQ(SizeOf(back).cy, 64);
        DibFree(back);
        DibFree(decoded);
        GlobalFree(rotated);
    }
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case failures[] = {
        {"rotation library missing",
         [&] {
             // Only the JPEG library is there.
             std::filesystem::create_symlink(std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                                 "libTovaJpeg.so",
                                             hollowDir.File("libTovaJpeg.so"));
             SetLibrarySearchFolder(hollowDir.Path());
         }},
        {"no libraries", [&] { NoLibraries(); }},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Put("keep.jpg", original);
        c.arrange();
        HGLOBAL rotated = nullptr, decoded = nullptr;
        EXPECT_EQ(RotateJpegFile(path, kTurnHalf, &rotated, &decoded), "");
        EXPECT_EQ(rotated, nullptr);
        EXPECT_EQ(codectest::ReadAll(path), original);
        if (decoded)
            DibFree(decoded);
        SetLibrarySearchFolder("");
    }
    const std::string path = dir.Put("full.jpg", fixtures::MakeJpeg(400, 300));
    const Bytes before = codectest::ReadAll(path);
    std::string result;
    {
        FullDisk full(4096);
        result = RotateJpegFile(path, kTurnHalf, nullptr, nullptr);
    }
    EXPECT_EQ(result, "");
    EXPECT_EQ(codectest::ReadAll(path), before) << "a full disk keeps the picture";
}

TEST_F(ImageLibrariesTest, ConvertImagePassesTheFilterAndTheResult) {
    SetLibrarySearchFolder(MQ_CODEC_FAKES_DIR);
    // The converter and the fake DV decoder must be found together.
    for (const char* lib : {"libTrellic.so", "libUlmeric32.so"})
        std::filesystem::create_symlink(std::string(lib) == "libTrellic.so"
                                            ? std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                                  lib
                                            : std::filesystem::path(MQ_CODEC_FAKES_DIR) / lib,
                                        hollowDir.File(lib));
    SetLibrarySearchFolder(hollowDir.Path());
    const std::string still = dir.Put("s.dvf", fixtures::MakeDvStill("DVF ", 96, 64));
    HMODULE fake = LoadLibrary("Ulmeric32");
    ASSERT_NE(fake, nullptr);
    auto lastFlags = reinterpret_cast<DWORD (*)()>(GetProcAddress(fake, "FakeLastFlags"));
    auto lastCrop = reinterpret_cast<const SHORT* (*)()>(GetProcAddress(fake, "FakeLastCrop"));
    const DvFilterRecord filter{3, 0, 0, {1, 2, 3, 4}};
    const struct {
        const char* name;
        const DvFilterRecord* filter;
        DWORD shape;
        SHORT crop[4]; // top, bottom, left, right
    } cases[] = {
        {"without a filter", nullptr, DV_MODE_43, {0, 0, 5, 5}},
        {"squeeze filter", &filter, DV_MODE_SQUEEZE, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char dst[kConvertPathBytes] = {};
        std::strcpy(dst, dir.File("s.bmp").c_str());
        std::filesystem::remove(dst);
        EXPECT_EQ(ConvertImage(still, dst, 0, c.filter), 0);
        EXPECT_EQ(lastFlags() & DV_MODE_MASK, c.shape);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lastCrop()[i], c.crop[i]) << i;
    }
    char dst[kConvertPathBytes] = {};
    std::strcpy(dst, dir.File("s.bmp").c_str());
    EXPECT_EQ(ConvertImage(still, dst, 0, nullptr), 8) << "the converter's own result is passed on";
    EXPECT_EQ(std::string(dst), dir.File("s(1).bmp"));
    FreeLibrary(fake);
}

TEST_F(ImageLibrariesTest, ProbeImageFormat) {
    const std::string jfif = dir.Put("a.jpg", fixtures::MakeJpeg(8, 8));
    WORD code = 0;
    EXPECT_EQ(ProbeImageFormat(jfif.c_str(), &code), kImageFormatJfif100);
    EXPECT_EQ(code, kImageFormatJfif100);
    EXPECT_EQ(ProbeImageFormat(nullptr, &code), kProbeUnavailable);
    EXPECT_EQ(ProbeImageFormat(jfif.c_str(), nullptr), kProbeUnavailable);
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
