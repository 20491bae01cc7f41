#include "platform/resources/Bundle.h"
#include "platform/base/Memory.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/BundleFormat.h"
#include "platform/resources/BundleWriter.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<uint8_t> MakeBitmap(LONG w, LONG h, WORD bits, uint8_t fill) {
    BITMAPINFOHEADER hd{};
    hd.biSize = sizeof hd;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = bits;
    hd.biCompression = BI_RGB;
    size_t colours = bits <= 8 ? size_t(1) << bits : 0;
    size_t stride = bundle_format::RowStride(w, bits);
    hd.biSizeImage = DWORD(stride * size_t(h));
    std::vector<uint8_t> out(sizeof hd + colours * 4 + stride * size_t(h), fill);
    std::memcpy(out.data(), &hd, sizeof hd);
    return out;
}

std::vector<uint8_t> Records(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int k = 0; k < 4; ++k)
            out.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return out;
}

BundleWriter SampleWriter() {
    BundleWriter w;
    w.AddString(20000, "ファイルが見つかりません");
    w.AddString(20001, "");
    MenuTemplate menu;
    MenuItem file{MF_POPUP, 0, "ファイル(&F)", {}};
    file.items.push_back({MF_STRING, 57600, "新規作成(&N)\tCtrl+N", {}});
    file.items.push_back({MF_SEPARATOR, 0, "", {}});
    MenuItem sub{MF_POPUP | MF_GRAYED, 0, "最近(&R)", {}};
    sub.items.push_back({MF_STRING | MF_CHECKED, 57616, "一番目", {}});
    file.items.push_back(sub);
    menu.items.push_back(file);
    w.AddMenu(130, menu);
    DialogTemplate d;
    d.style = 0x80C800C0;
    d.x = 0;
    d.y = 0;
    d.cx = 235;
    d.cy = 55;
    d.caption = "バージョン情報";
    d.pointSize = 9;
    d.fontName = "ＭＳ Ｐゴシック";
    d.controls.push_back({"Static", -1, 40, 10, 119, 8, 0x50020080, 0, "Marlquin"});
    d.controls.push_back({"Button", 1, 178, 7, 50, 14, 0x50030001, 4, "OK"});
    d.controls.push_back({"ComboBox", 2008, 10, 30, 80, 60, 0x50010003, 0, "", {"BLACK", "WHITE"}});
    w.AddDialog(101, d);
    w.AddAccelerators(130, AcceleratorTable{{{FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY, 0x2E, 57632}}});
    w.AddBitmap(327, MakeBitmap(31, 3, 24, 0x5A));
    w.AddBitmap(328, MakeBitmap(5, 2, 8, 0x11));
    IconImage img{16, 16, {8, 8}, MakeBitmap(16, 16, 32, 0xFF)};
    w.AddIcon(130, IconResource{false, {img}});
    IconImage cur{16, 16, {0, 15}, MakeBitmap(16, 16, 32, 0x80)};
    w.AddCursor(200, IconResource{true, {cur}});
    w.Add("LAYOUT_DATA", 154, Records({0, 0, 100, 27, 100, 0, 200, 27}));
    w.Add(RT_RCDATA, 7, {1, 2, 3});
    return w;
}

// Every kind of resource comes back from the file as it was put in.
TEST(Bundle, EveryKindRoundTrips) {
    TempFolder dir;
    std::string path = dir.path() + "/Sample.mqres";
    std::string error;
    ASSERT_TRUE(SampleWriter().WriteFile(path, error)) << error;
    HINSTANCE m = LoadResourceLibraryFromPath(path);
    ASSERT_NE(m, nullptr) << LastResourceLibraryError();

    std::string text;
    EXPECT_TRUE(LoadString(m, 20000, text));
    EXPECT_EQ(text, "ファイルが見つかりません");
    EXPECT_TRUE(LoadString(m, 20001, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(LoadString(m, 20002, text));

    const MenuTemplate* menu = LoadMenuTemplate(m, 130);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const MenuItem& file = menu->items[0];
    EXPECT_TRUE(file.IsPopup());
    EXPECT_EQ(file.text, "ファイル(&F)");
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].id, 57600u);
    EXPECT_EQ(file.items[0].text, "新規作成(&N)\tCtrl+N");
    EXPECT_TRUE(file.items[1].IsSeparator());
    EXPECT_EQ(file.items[2].flags, MF_POPUP | MF_GRAYED);
    ASSERT_EQ(file.items[2].items.size(), 1u);
    EXPECT_EQ(file.items[2].items[0].flags, MF_STRING | MF_CHECKED);
    EXPECT_EQ(LoadMenuTemplate(m, 131), nullptr);

    const DialogTemplate* d = FindDialogTemplate(m, 101);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, 0x80C800C0u);
    EXPECT_EQ(d->cx, 235);
    EXPECT_EQ(d->cy, 55);
    EXPECT_EQ(d->caption, "バージョン情報");
    EXPECT_EQ(d->pointSize, 9);
    EXPECT_EQ(d->fontName, "ＭＳ Ｐゴシック");
    ASSERT_EQ(d->controls.size(), 3u);
    EXPECT_EQ(d->controls[2].items, (std::vector<std::string>{"BLACK", "WHITE"}));
    EXPECT_EQ(d->controls[0].id, -1);
    EXPECT_EQ(d->controls[0].className, "Static");
    EXPECT_EQ(d->controls[1].exStyle, 4u);
    EXPECT_EQ(d->controls[1].text, "OK");
    EXPECT_EQ(d->controls[1].x, 178);

    HACCEL acc = LoadAccelerators(m, 130);
    ASSERT_NE(acc, nullptr);
    ASSERT_EQ(CopyAcceleratorTable(acc, nullptr, 0), 2);
    ACCEL entries[4];
    ASSERT_EQ(CopyAcceleratorTable(acc, entries, 1), 1);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'C');
    EXPECT_EQ(entries[0].cmd, 57634);

    HGLOBAL bmp = LoadPackedBitmap(m, 327);
    ASSERT_NE(bmp, nullptr);
    std::vector<uint8_t> want = MakeBitmap(31, 3, 24, 0x5A);
    ASSERT_EQ(GlobalSize(bmp), want.size());
    EXPECT_EQ(std::memcmp(GlobalLock(bmp), want.data(), want.size()), 0);
    GlobalUnlock(bmp);
    GlobalFree(bmp);
    HGLOBAL bmp8 = LoadPackedBitmap(m, 328);
    ASSERT_NE(bmp8, nullptr);
    EXPECT_EQ(GlobalSize(bmp8), 40u + 256 * 4 + 8 * 2);
    GlobalFree(bmp8);
    EXPECT_EQ(LoadPackedBitmap(m, 329), nullptr);

    const IconResource* icon = LoadIconResource(m, 130);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isCursor);
    ASSERT_EQ(icon->images.size(), 1u);
    EXPECT_EQ(icon->images[0].width, 16);
    EXPECT_EQ(icon->images[0].hotSpot.x, 8);
    const IconResource* cursor = LoadCursorResource(m, 200);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->isCursor);
    EXPECT_EQ(cursor->images[0].hotSpot.y, 15);
    EXPECT_EQ(LoadIconResource(m, 200), nullptr);

    HRSRC raw = FindResource(m, 7, RT_RCDATA);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(SizeofResource(m, raw), 3u);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(m, raw)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[2], 3);
    // Named types compare without regard to case, as the originals' do.
    EXPECT_NE(FindResource(m, 154, "layout_data"), nullptr);
    EXPECT_EQ(FindResource(m, 154, RT_RCDATA), nullptr);
    // Names and types as MAKEINTRESOURCE values or type names.
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(154), "LAYOUT_DATA"), FindResource(m, 154, "LAYOUT_DATA"));
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(7), MAKEINTRESOURCE(RT_RCDATA)), raw);
    EXPECT_EQ(FindResource(m, "LAYOUT", "LAYOUT_DATA"), nullptr);
    EXPECT_EQ(FindResource(m, MAKEINTRESOURCE(154), static_cast<const char*>(nullptr)), nullptr);

    EXPECT_TRUE(FreeResourceLibrary(m));
    EXPECT_FALSE(FreeResourceLibrary(m));
}

// Icon pictures are stored bottom-up as blue, green, red, alpha; the drawing layer takes
// them top row first as 0xAARRGGBB.
TEST(Bundle, IconPixelsComeOutTopRowFirst) {
    // With and without a colour table in front of the rows.
    for (uint32_t colours : {0u, 2u}) {
        SCOPED_TRACE(colours);
        IconImage img{2, 2, {0, 0}, MakeBitmap(2, 2, 32, 0)};
        img.packedBitmap.insert(img.packedBitmap.begin() + 40, colours * 4, 0xEE);
        DWORD used = colours;
        std::memcpy(img.packedBitmap.data() + offsetof(BITMAPINFOHEADER, biClrUsed), &used, 4);
        // Bottom row (stored first): left, right; then the top row.
        const uint8_t px[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
        std::memcpy(img.packedBitmap.data() + 40 + colours * 4, px, sizeof px);
        std::string why;
        size_t needed = 0;
        ASSERT_TRUE(
            bundle_format::CheckPackedBitmap(img.packedBitmap.data(), img.packedBitmap.size(), needed, why))
            << why;
        std::vector<uint32_t> argb = IconPixelsArgb(img);
        ASSERT_EQ(argb.size(), 4u);
        EXPECT_EQ(argb[0], 0x0C0B0A09u); // top left
        EXPECT_EQ(argb[1], 0x100F0E0Du);
        EXPECT_EQ(argb[2], 0x04030201u); // bottom left
        EXPECT_EQ(argb[3], 0x08070605u);
        IconImage cut = img;
        cut.packedBitmap.resize(50 + colours * 4);
        EXPECT_TRUE(IconPixelsArgb(cut).empty());
    }
}

TEST(Bundle, LayoutTableGivesZerosWhereThereIsNoRecord) {
    TempFolder dir;
    std::string path = dir.path() + "/Layouts.mqres";
    BundleWriter w;
    w.Add("LAYOUT_DATA", 154, Records({0, 0, 100, 27, -5, 2, 200, 27}));
    // A table whose last record is cut short: only whole records count.
    w.Add("LAYOUT_DATA", 155, Records({1, 2, 3, 4, 9, 9, 9}));
    std::string error;
    ASSERT_TRUE(w.WriteFile(path, error)) << error;
    HINSTANCE m = LoadResourceLibraryFromPath(path);
    ASSERT_NE(m, nullptr) << LastResourceLibraryError();

    CLayoutTable t154, t155, missing;
    EXPECT_TRUE(t154.Load(m, 154));
    EXPECT_TRUE(t155.Load(m, 155));
    EXPECT_FALSE(missing.Load(m, 156));
    struct Case {
        const CLayoutTable* table;
        int index;
        RECT want;
    } cases[] = {
        {&t154, 0, {0, 0, 100, 27}},
        {&t154, 1, {-5, 2, 200, 27}},
        {&t154, 2, {}},
        {&t154, -1, {}},
        {&t155, 0, {1, 2, 3, 4}},
        {&t155, 1, {}},
        {&missing, 0, {}},
        {&missing, 5, {}},
        {&t154, 1 << 28, {}},
    };
    for (const Case& c : cases) {
        RECT r = c.table->GetRect(c.index);
        EXPECT_EQ(r.left, c.want.left) << c.index;
        EXPECT_EQ(r.top, c.want.top) << c.index;
        EXPECT_EQ(r.right, c.want.right) << c.index;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.index;
    }
    EXPECT_EQ(t154.Count(), 2);
    EXPECT_EQ(t155.Count(), 1);
    FreeResourceLibrary(m);
}

TEST(Bundle, LoadStringCutsAtCharacterBoundaries) {
    TempFolder dir;
    std::string path = dir.path() + "/Strings.mqres";
    BundleWriter w;
    w.AddString(1, "aあb"); // 'a', three bytes, 'b'
    std::string error;
    ASSERT_TRUE(w.WriteFile(path, error)) << error;
    HINSTANCE m = LoadResourceLibraryFromPath(path);
    ASSERT_NE(m, nullptr);
    struct Case {
        int bufferMax;
        int copied;
        const char* text;
    } cases[] = {{100, 5, "aあb"}, {6, 5, "aあb"}, {5, 4, "aあ"}, {4, 1, "a"}, {2, 1, "a"}, {1, 0, ""}};
    for (const Case& c : cases) {
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(LoadString(m, 1, buf, c.bufferMax), c.copied) << c.bufferMax;
        EXPECT_STREQ(buf, c.text) << c.bufferMax;
    }
    char buf[4] = "zz";
    EXPECT_EQ(LoadString(m, 2, buf, 4), 0);
    EXPECT_STREQ(buf, "");
    FreeResourceLibrary(m);
}

TEST(Bundle, DefaultModuleServesNullHandles) {
    TempFolder dir;
    std::string path = dir.path() + "/Default.mqres";
    BundleWriter w;
    w.AddString(5, "five");
    std::string error;
    ASSERT_TRUE(w.WriteFile(path, error));
    HINSTANCE m = LoadResourceLibraryFromPath(path);
    ASSERT_NE(m, nullptr);
    std::string text;
    EXPECT_FALSE(LoadString(5, text));
    AfxSetResourceHandle(m);
    EXPECT_TRUE(LoadString(5, text));
    EXPECT_EQ(text, "five");
    // Opening the same file again shares the module; the last free closes it and
    // clears the default.
    EXPECT_EQ(LoadResourceLibraryFromPath(path), m);
    EXPECT_TRUE(FreeResourceLibrary(m));
    EXPECT_EQ(AfxGetResourceHandle(), m);
    EXPECT_TRUE(FreeResourceLibrary(m));
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_FALSE(LoadString(5, text));
}

TEST(Bundle, LibraryNamesFindBundlesInTheFolderOnly) {
    TempFolder dir;
    BundleWriter w;
    w.AddString(1, "x");
    std::string error;
    ASSERT_TRUE(w.WriteFile(dir.path() + "/Mossgrave.mqres", error));
    SetResourceLibraryFolder(dir.path());
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"Mossgrave.dll", true},     {"MOSSGRAVE.DLL", true},   {"mossgrave", true}, {"Fenwright.dll", false},
        {"../Mossgrave.dll", false}, {"/tmp/Mossgrave", false}, {"", false},         {".dll", false},
    };
    for (const Case& c : cases) {
        HINSTANCE m = LoadResourceLibrary(c.name);
        EXPECT_EQ(m != nullptr, c.found) << c.name;
        if (m)
            FreeResourceLibrary(m);
        else
            EXPECT_FALSE(LastResourceLibraryError().empty()) << c.name;
    }
    SetResourceLibraryFolder("");
}

// A damaged or hostile file is refused with a reason, never read past its end.
// Controls as small as the format allows (a short class name, no text, no entries) are
// sound: the count check must not take them for a count larger than the data.
TEST(Bundle, SmallestControlsRoundTrip) {
    struct Case {
        const char* className;
        const char* text;
        int count;
    } cases[] = {{"A", "", 1}, {"A", "", 40}, {"AB", "x", 7}, {"Edit", "", 3}, {"Button", "OK", 2}};
    for (const auto& c : cases) {
        DialogTemplate d;
        d.caption = "t";
        for (int i = 0; i < c.count; ++i)
            d.controls.push_back({c.className, i, 1, 2, 3, 4, 0, 0, c.text});
        const std::vector<uint8_t> bytes = bundle_format::EncodeDialog(d);
        DialogTemplate back;
        std::string error;
        ASSERT_TRUE(bundle_format::DecodeDialog(bytes.data(), bytes.size(), back, error))
            << c.className << " x" << c.count << ": " << error;
        ASSERT_EQ(back.controls.size(), size_t(c.count));
        EXPECT_EQ(back.controls.back().className, c.className);
        EXPECT_EQ(back.controls.back().id, c.count - 1);
        // One byte short is still refused.
        EXPECT_FALSE(bundle_format::DecodeDialog(bytes.data(), bytes.size() - 1, back, error));
    }
}

// The bundle's check sum is the CRC-32 of zip and PNG, whatever the length and alignment of
// the bytes (the fast form takes eight at a time).
TEST(Bundle, CheckSumIsTheStandardCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(bundle_format::Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()),
              0xCBF43926u);
    EXPECT_EQ(bundle_format::Crc32(nullptr, 0), 0u);
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 151 + 7);
    auto bitwise = [](const uint8_t* p, size_t n) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    for (size_t start = 0; start < 9; ++start)
        for (size_t n = 0; start + n <= bytes.size(); n += 7)
            ASSERT_EQ(bundle_format::Crc32(bytes.data() + start, n), bitwise(bytes.data() + start, n))
                << start << "+" << n;
}

TEST(Bundle, CorruptFilesAreRefused) {
    const std::vector<uint8_t> good = SampleWriter().Serialize();
    auto refresh = [](std::vector<uint8_t>& b) {
        // Keep the checksum right so that the structural checks are the ones tested.
        uint32_t size = uint32_t(b.size());
        std::memcpy(b.data() + 20, &size, 4);
        uint32_t crc = bundle_format::Crc32(b.data() + 24, b.size() - 24);
        std::memcpy(b.data() + 16, &crc, 4);
    };
    auto entryOf = [](std::vector<uint8_t>& b, UINT type) -> uint8_t* {
        uint32_t count;
        std::memcpy(&count, b.data() + 8, 4);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* e = b.data() + 24 + 24 * i;
            uint32_t t;
            std::memcpy(&t, e, 4);
            if (t == type)
                return e;
        }
        return nullptr;
    };
    auto put32 = [](uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); };
    auto dataOf = [&](std::vector<uint8_t>& b, UINT type) {
        uint32_t at;
        std::memcpy(&at, entryOf(b, type) + 12, 4);
        return b.data() + at;
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "no bundle header"},
        {"short header", [](auto& b) { b.resize(10); }, "no bundle header"},
        {"bad magic", [](auto& b) { b[0] = 'X'; }, "no bundle header"},
        {"other version", [&](auto& b) { b[4] = 9; }, "version 9"},
        {"truncated", [](auto& b) { b.resize(b.size() - 7); }, "header says"},
        {"flipped data byte", [](auto& b) { b[b.size() - 30] ^= 0x40; }, "checksum"},
        {"huge entry count",
         [&](auto& b) {
             put32(b.data() + 8, 0x10000000);
             refresh(b);
         },
         "directory larger"},
        {"data past the end",
         [&](auto& b) {
             put32(entryOf(b, RT_RCDATA) + 16, 0x7FFFFFF0);
             refresh(b);
         },
         "outside the file"},
        {"data offset past the end",
         [&](auto& b) {
             put32(entryOf(b, RT_RCDATA) + 12, 0xFFFFFFF0);
             refresh(b);
         },
         "outside the file"},
        {"type name outside the pool",
         [&](auto& b) {
             put32(entryOf(b, 0) + 4, 5000);
             refresh(b);
         },
         "name pool"},
        {"duplicate entry",
         [&](auto& b) {
             put32(entryOf(b, RT_RCDATA) + 8, 20000);
             put32(entryOf(b, RT_RCDATA), RT_STRING);
             refresh(b);
         },
         "twice"},
        {"menu count too large",
         [&](auto& b) {
             dataOf(b, RT_MENU)[0] = 0xFF;
             refresh(b);
         },
         "menu"},
        {"dialog control count too large",
         [&](auto& b) {
             uint8_t* d = entryOf(b, RT_DIALOG);
             uint32_t at, n;
             std::memcpy(&at, d + 12, 4);
             std::memcpy(&n, d + 16, 4);
             (void)n;
             uint16_t caption;
             std::memcpy(&caption, b.data() + at + 16, 2);
             uint16_t face;
             std::memcpy(&face, b.data() + at + 18 + caption + 2, 2);
             b[at + 18 + caption + 4 + face] = 0xFF;
             refresh(b);
         },
         "control count"},
        {"bitmap depth",
         [&](auto& b) {
             dataOf(b, RT_BITMAP)[14] = 7;
             refresh(b);
         },
         "depth"},
        {"bitmap top-down",
         [&](auto& b) {
             put32(dataOf(b, RT_BITMAP) + 8, uint32_t(-3));
             refresh(b);
         },
         "bottom-up"},
        {"bitmap too tall",
         [&](auto& b) {
             put32(dataOf(b, RT_BITMAP) + 8, 300);
             put32(dataOf(b, RT_BITMAP) + 20, 0);
             refresh(b);
         },
         "last row"},
        {"icon hot spot outside",
         [&](auto& b) {
             dataOf(b, RT_ICON)[2] = 40;
             refresh(b);
         },
         "hot spot"},
        {"accelerator count",
         [&](auto& b) {
             dataOf(b, RT_ACCELERATOR)[0] = 3;
             refresh(b);
         },
         "accelerator"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        std::string error;
        EXPECT_EQ(Bundle::FromBytes(bad, "Damaged", error), nullptr) << c.what;
        EXPECT_NE(error.find("Damaged: not a sound resource bundle"), std::string::npos)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_NE(Bundle::FromBytes(good, "Sound", error), nullptr) << error;
}

// Menus nested beyond the limit are refused instead of recursing without end.
TEST(Bundle, DeepMenusAreRefused) {
    struct Case {
        int depth;
        bool accepted;
    } cases[] = {{1, true}, {kMaxMenuDepth, true}, {kMaxMenuDepth + 1, false}, {1000, false}};
    for (const Case& c : cases) {
        MenuTemplate menu;
        std::vector<MenuItem>* level = &menu.items;
        for (int i = 1; i < c.depth; ++i) {
            level->push_back({MF_POPUP, 0, "p", {}});
            level = &level->back().items;
        }
        level->push_back({MF_STRING, 1, "leaf", {}});
        std::vector<uint8_t> data = bundle_format::EncodeMenu(menu);
        MenuTemplate back;
        std::string error;
        EXPECT_EQ(bundle_format::DecodeMenu(data.data(), data.size(), back, error), c.accepted) << c.depth;
    }
}

} // namespace

namespace {

// Whatever single byte is damaged (with the checksum made right again, so that the
// structure checks see it), the bundle is refused or opens into sound records: nothing
// reads outside the file.
TEST(Bundle, AnyDamagedByteIsRefusedOrHarmless) {
    const std::vector<uint8_t> good = SampleWriter().Serialize();
    size_t opened = 0, refused = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t value : {uint8_t(0xFF), uint8_t(0x00), uint8_t(good[at] ^ 0x80)}) {
            std::vector<uint8_t> bad = good;
            if (bad[at] == value)
                continue;
            bad[at] = value;
            if (at >= 24) {
                uint32_t crc = bundle_format::Crc32(bad.data() + 24, bad.size() - 24);
                std::memcpy(bad.data() + 16, &crc, 4);
            }
            std::string error;
            std::unique_ptr<Bundle> b = Bundle::FromBytes(bad, "Damaged", error);
            if (!b) {
                ++refused;
                EXPECT_FALSE(error.empty());
                continue;
            }
            ++opened;
            for (const BundleEntry& e : b->Entries()) {
                // Touch every byte the bundle hands out.
                unsigned sum = 0;
                for (size_t i = 0; i < e.size; ++i)
                    sum += e.data[i];
                (void)sum;
                if (const MenuTemplate* m = b->Menu(e.id))
                    (void)m->items.size();
                if (const DialogTemplate* d = b->Dialog(e.id))
                    for (const DialogControl& c : d->controls)
                        (void)c.text.size();
            }
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(opened, 0u);
}

} // namespace

// Special files named like a bundle are refused at once, never waited on or read without end.
TEST(Bundle, SpecialFilesAreRefusedWithoutBlocking) {
    TempFolder dir;
    const std::string fifo = dir / "Fenwright.res";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(Bundle::Open(path, error), nullptr);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}
