#include "platform/base/Memory.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/base/Paths.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"
#include "tools/rc/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {


// A BMP file of the given size and depth, every pixel byte `fill`.
std::string BmpFile(LONG w, LONG h, WORD bits, uint8_t fill) {
    const size_t colours = bits <= 8 ? size_t(1) << bits : 0;
    const size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = bits;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = DWORD(sizeof fh + sizeof ih + colours * 4);
    fh.bfSize = DWORD(fh.bfOffBits + stride * size_t(h));
    std::string out(reinterpret_cast<const char*>(&fh), sizeof fh);
    out.append(reinterpret_cast<const char*>(&ih), sizeof ih);
    out.append(colours * 4, '\0');
    out.append(stride * size_t(h), char(fill));
    return out;
}

const char* kSource = R"SRC(# every kind of statement
define ID_FILE_NEW 57600
define IDC_LABEL 1001
string 100 "起動できません"
strings {
    20000 "行1\n行2\t\"引用\" \\ 終"
    ID_FILE_NEW "新規"
}
menu 130 {
    popup "ファイル(&F)" {
        item ID_FILE_NEW "新規作成(&N)\tCtrl+N"
        separator
        item 57665 "終了(&X)" grayed checked
        popup "その他" {
            item 1 "一"
        }
    }
    popup "ヘルプ(&H)" help {
        item 57664 "バージョン情報(&A)..."
    }
}
dialog 101 {
    rect 0 0 235 55
    style DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU
    caption "バージョン情報"
    font 9 "ＭＳ Ｐゴシック"
    control "Static" IDC_LABEL 40 10 119 8 SS_LEFT|SS_NOPREFIX|WS_CHILD|WS_VISIBLE "Marlquin"
    control "Button" 1 178 7 50 14 WS_CHILD|WS_VISIBLE|WS_GROUP|BS_DEFPUSHBUTTON "OK" exstyle WS_EX_NOPARENTNOTIFY
    control "Edit" -1 7 30 -20 12 0x50810080 ""
    control "ComboBox" 2008 7 50 80 60 WS_CHILD|CBS_DROPDOWNLIST "" items "BLACK" "LIGHT GRAY"
}
accelerators 130 {
    "n" ID_FILE_NEW VIRTKEY CONTROL
    VK_DELETE 57632 VIRTKEY
    "^C" 57634
    VK_F5 0x8002 VIRTKEY SHIFT ALT
}
bitmap 327 "status.bmp"
icon 130 "icon32.bmp" "icon16.bmp"
cursor 200 "icon16.bmp" hotspot 0 15
layout 154 {
    # record 0: left part, record 1: right end
    0 0 120 27
    -3 -4 780 27
}
data "MY_DATA" 7 { 1 -1 0x7FFFFFFF }
data 10 8 file "blob.bin"
)SRC";

// Source text to bundle file to loader, for every kind of resource.
TEST(ResourceCompiler, EveryKindRoundTripsThroughTheBundle) {
    TempFolder dir;
    dir.Write("status.bmp", BmpFile(31, 27, 24, 0x33));
    dir.Write("icon32.bmp", BmpFile(32, 32, 32, 0xFF));
    dir.Write("icon16.bmp", BmpFile(16, 16, 32, 0x80));
    dir.Write("blob.bin", std::string("a\0b", 3));
    std::string src = dir.Write("all.rsrc", kSource);
    ResourceCompiler rc;
    ASSERT_TRUE(rc.CompileFile(src)) << (rc.Errors().empty() ? "" : rc.Errors()[0]);
    std::string error;
    ASSERT_TRUE(rc.Writer().WriteFile(dir.path() + "/All.mqres", error)) << error;
    HINSTANCE m = LoadResourceLibraryFromPath(dir.path() + "/All.mqres");
    ASSERT_NE(m, nullptr) << LastResourceLibraryError();

    std::string text;
    ASSERT_TRUE(LoadString(m, 20000, text));
    EXPECT_EQ(text, "行1\n行2\t\"引用\" \\ 終");
    ASSERT_TRUE(LoadString(m, 57600, text));
    EXPECT_EQ(text, "新規");
    ASSERT_TRUE(LoadString(m, 100, text));

    const MenuTemplate* menu = LoadMenuTemplate(m, 130);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    const auto& file = menu->items[0].items;
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file[0].id, 57600u);
    EXPECT_EQ(file[0].text, "新規作成(&N)\tCtrl+N");
    EXPECT_TRUE(file[1].IsSeparator());
    EXPECT_EQ(file[2].flags, MF_GRAYED | MF_CHECKED);
    EXPECT_TRUE(file[3].IsPopup());
    ASSERT_EQ(file[3].items.size(), 1u);
    EXPECT_EQ(menu->items[1].flags, MF_POPUP | MF_HELP);

    const DialogTemplate* d = FindDialogTemplate(m, 101);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, 0x80C80080u);
    EXPECT_EQ(d->cx, 235);
    EXPECT_EQ(d->fontName, "ＭＳ Ｐゴシック");
    EXPECT_EQ(d->pointSize, 9);
    ASSERT_EQ(d->controls.size(), 4u);
    EXPECT_EQ(d->controls[3].items, (std::vector<std::string>{"BLACK", "LIGHT GRAY"}));
    EXPECT_TRUE(d->controls[0].items.empty());
    EXPECT_EQ(d->controls[0].id, 1001);
    EXPECT_EQ(d->controls[0].style, 0x50000080u);
    EXPECT_EQ(d->controls[1].style, 0x50020001u);
    EXPECT_EQ(d->controls[1].exStyle, 0x4u);
    EXPECT_EQ(d->controls[2].id, -1);
    EXPECT_EQ(d->controls[2].cx, -20);

    ACCEL a[8];
    ASSERT_EQ(CopyAcceleratorTable(LoadAccelerators(m, 130), a, 8), 4);
    struct Want {
        BYTE fVirt;
        WORD key;
        WORD cmd;
    } want[] = {{FVIRTKEY | FCONTROL, 'N', 57600},
                {FVIRTKEY, 0x2E, 57632},
                {0, 3, 57634},
                {FVIRTKEY | FSHIFT | FALT, 0x74, 0x8002}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].fVirt, want[i].fVirt) << i;
        EXPECT_EQ(a[i].key, want[i].key) << i;
        EXPECT_EQ(a[i].cmd, want[i].cmd) << i;
    }

    HGLOBAL bmp = LoadPackedBitmap(m, 327);
    ASSERT_NE(bmp, nullptr);
    const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(bmp));
    EXPECT_EQ(h->biWidth, 31);
    EXPECT_EQ(h->biHeight, 27);
    EXPECT_EQ(GlobalSize(bmp), 40u + 96u * 27u);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(h)[40], 0x33);
    GlobalUnlock(bmp);
    GlobalFree(bmp);

    const IconResource* icon = LoadIconResource(m, 130);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->images.size(), 2u);
    EXPECT_EQ(icon->images[0].width, 32);
    EXPECT_EQ(icon->images[0].hotSpot.x, 16);
    EXPECT_EQ(icon->images[1].width, 16);
    const IconResource* cursor = LoadCursorResource(m, 200);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->images[0].hotSpot.x, 0);
    EXPECT_EQ(cursor->images[0].hotSpot.y, 15);

    CLayoutTable t;
    ASSERT_TRUE(t.Load(m, 154));
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetRect(1).left, -3);
    EXPECT_EQ(t.GetRect(1).top, -4);
    EXPECT_EQ(t.GetRect(1).right, 780);
    EXPECT_EQ(t.GetRect(0).right, 120);

    HRSRC r = FindResource(m, 7, "MY_DATA");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(SizeofResource(m, r), 12u);
    const auto* v = static_cast<const int32_t*>(LockResource(LoadResource(m, r)));
    EXPECT_EQ(v[1], -1);
    EXPECT_EQ(v[2], 0x7FFFFFFF);
    HRSRC blob = FindResource(m, 8, RT_RCDATA);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(SizeofResource(m, blob), 3u);
    FreeResourceLibrary(m);
}

// Mistakes in a source are reported with the file and line, and every error of a run
// is reported, not just the first.
TEST(ResourceCompiler, ErrorsNameTheirLine) {
    TempFolder dir;
    dir.Write("gray.bmp", BmpFile(4, 4, 8, 1));
    dir.Write("notbmp.bmp", "hello");
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"string 1 \"a\"\nstring 1 \"b\"\n", "t.rsrc:2: string 1 is defined twice"},
        {"string x \"a\"\n", "t.rsrc:1: unknown name or bad number \"x\""},
        {"string 1 \"open\n", "t.rsrc:1: a text runs past the end of its line"},
        {"string 1 \"\\q\"\n", "t.rsrc:1: unknown escape \\q"},
        {"string 1 \"\xff\"\n", "t.rsrc:1: a text is not valid UTF-8"},
        {"string -1 \"a\"\n", "t.rsrc:1: id -1 out of range"},
        {"frobnicate 3\n", "t.rsrc:1: unknown statement \"frobnicate\""},
        {"menu 1 {\n  item 5\n}\n", "t.rsrc:3: a quoted text expected"},
        {"menu 1 {\n  popup \"a\" bold { }\n}\n", "t.rsrc:2: unknown menu item option \"bold\""},
        {"menu 1 {\n  thing\n}\n", "t.rsrc:2: item, popup or separator expected"},
        {"dialog 1 {\n  caption \"x\"\n}\n", "t.rsrc:1: dialog 1 has no rect"},
        {"dialog 1 {\n  rect 0 0 10 10\n  control \"Button\" 1 0 0 10 10 WS_NOPE \"x\"\n}\n",
         "t.rsrc:3: unknown name or bad number \"WS_NOPE\""},
        {"dialog 1 {\n  rect 0 0 40000 10\n}\n", "t.rsrc:2: width 40000 out of range"},
        {"accelerators 1 {\n  \"ab\" 5\n}\n", "t.rsrc:2: a key"},
        {"accelerators 1 {\n  \"a\" 5 HYPER\n}\n", "t.rsrc:2: unknown accelerator option \"HYPER\""},
        {"bitmap 1 \"missing.bmp\"\n", "t.rsrc:1: cannot find \"missing.bmp\""},
        {"bitmap 1 \"notbmp.bmp\"\n", "notbmp.bmp: not a BMP file"},
        {"icon 1 \"gray.bmp\"\n", "t.rsrc:1: gray.bmp: icons and cursors are drawn from 32-bit bitmaps"},
        {"layout 1 {\n  0 0 10\n}\n", "t.rsrc:2: a record is left, top, right, bottom: 4 values, found 3"},
        {"layout 1 {\n  0 0 10 99999999999\n}\n", "t.rsrc:2: value 99999999999 out of range"},
        {"data \"\" 1 { 1 }\n", "t.rsrc:1: an empty type name"},
        {"data 0 1 { 1 }\n", "t.rsrc:1: type number out of range"},
        {"include \"nothere.rsrc\"\n", "t.rsrc:1: cannot find \"nothere.rsrc\""},
        {"define A 1\ndefine A 2\n", "t.rsrc:2: \"A\" is defined twice with different values"},
        {"strings {\n 1 \"a\"\n", "'}' expected"},
    };
    for (const Case& c : cases) {
        ResourceCompiler rc;
        EXPECT_FALSE(rc.CompileText(c.source, dir.path() + "/t.rsrc")) << c.source;
        bool found = false;
        for (const std::string& e : rc.Errors())
            found |= e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.source << "\nwanted: " << c.error
                           << "\ngot: " << (rc.Errors().empty() ? "" : rc.Errors()[0]);
    }
    // Two independent mistakes: both are reported.
    ResourceCompiler rc;
    EXPECT_FALSE(
        rc.CompileText("string x \"a\"\nmenu 1 {\n  item \"no id\"\n}\nstring 2 \"ok\"\nstring 2 \"again\"\n",
                       dir.path() + "/t.rsrc"));
    EXPECT_GE(rc.Errors().size(), 3u);
}

// An included file shares its definitions with the file that includes it.
TEST(ResourceCompiler, IncludesShareDefinitions) {
    TempFolder dir;
    dir.Write("ids.rsrc", "define IDS_HELLO 321\n");
    std::string main = dir.Write("main.rsrc", "include \"ids.rsrc\"\nstring IDS_HELLO \"hello\"\n");
    ResourceCompiler rc;
    ASSERT_TRUE(rc.CompileFile(main)) << rc.Errors()[0];
    EXPECT_EQ(rc.Writer().Count(), 1u);
    // A file that includes itself stops at the nesting limit instead of looping.
    std::string loop = dir.Write("loop.rsrc", "include \"loop.rsrc\"\n");
    ResourceCompiler again;
    EXPECT_FALSE(again.CompileFile(loop));
}

} // namespace

namespace {

// The program writes the bundle only when the sources compiled without an error, and
// never leaves a half-written file behind.
TEST(ResourceCompiler, ProgramWritesNothingWhenThereAreErrors) {
    TempFolder dir;
    const std::string mqrc = GetExecutableFolder() + "/mqrc";
    ASSERT_EQ(::access(mqrc.c_str(), X_OK), 0) << mqrc;
    struct Case {
        const char* source;
        int status;
    } cases[] = {
        {"string 1 \"fine\"\n", 0},
        {"string 1 \"fine\"\nstring x \"bad\"\n", 1},
        {"menu 1 {\n", 1},
    };
    for (const Case& c : cases) {
        std::string src = dir.Write("in.rsrc", c.source);
        std::string out = dir.path() + "/Out.mqres";
        ::unlink(out.c_str());
        std::string cmd = "'" + mqrc + "' -o '" + out + "' '" + src + "' 2>/dev/null";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc)) << c.source;
        EXPECT_EQ(WEXITSTATUS(rc), c.status) << c.source;
        EXPECT_EQ(::access(out.c_str(), F_OK) == 0, c.status == 0) << c.source;
        EXPECT_NE(::access((out + ".tmp").c_str(), F_OK), 0) << c.source;
    }
}

} // namespace
