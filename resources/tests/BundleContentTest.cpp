#include "platform/base/Memory.h"
#include "platform/resources/LayoutTable.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Bundles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : {"Fenwright.dll", "Mossgrave.dll", "Ostrafen.dll", "Marlquin", "Ravendel"})
            modules().push_back(LoadResourceLibrary(name));
    }
    static void TearDownTestSuite() {
        for (HINSTANCE m : modules())
            FreeResourceLibrary(m);
        modules().clear();
    }
    static std::vector<HINSTANCE>& modules() {
        static std::vector<HINSTANCE> m;
        return m;
    }
    static HINSTANCE fenwright() { return modules()[0]; }
    static HINSTANCE mossgrave() { return modules()[1]; }
    static HINSTANCE ostrafen() { return modules()[2]; }
};

TEST_F(Bundles, EveryBundleIsBuiltBesideThePrograms) {
    const char* names[] = {"Fenwright", "Mossgrave", "Ostrafen", "Marlquin", "Ravendel"};
    for (size_t i = 0; i < modules().size(); ++i)
        EXPECT_NE(modules()[i], nullptr) << names[i] << ": " << LastResourceLibraryError();
}

// Texts the programs quote are stored exactly; every id they name has a text.
TEST_F(Bundles, StringsThatTheProgramsUse) {
    struct Case {
        HINSTANCE module;
        UINT id;
        const char* exact; // null: any non-empty text
    } cases[] = {
        {fenwright(), 61508, "ﾍﾟｰｼﾞ %u\nﾍﾟｰｼﾞ %u-%u\n"},
        {fenwright(), 21012, "Marlquin"},
        {fenwright(), 20014, nullptr},
        {fenwright(), 20050, nullptr},
        {fenwright(), 20257, nullptr},
        {fenwright(), 20031, nullptr},
        {fenwright(), 20037, nullptr},
        {fenwright(), 20405, nullptr},
        {fenwright(), 21011, nullptr},
        {fenwright(), 21013, nullptr},
        {fenwright(), 21014, nullptr},
        {fenwright(), 21015, nullptr},
        {fenwright(), 1500, nullptr},
        {fenwright(), 1501, nullptr},
        {fenwright(), 1502, nullptr},
        {modules()[3], 100, nullptr},
    };
    for (const Case& c : cases) {
        std::string text;
        ASSERT_TRUE(LoadString(c.module, c.id, text)) << c.id;
        if (c.exact)
            EXPECT_EQ(text, c.exact) << c.id;
        else
            EXPECT_FALSE(text.empty()) << c.id;
    }
    // Every bar button has its tool tip under its own id.
    for (UINT id = 1140; id <= 1154; ++id) {
        std::string text;
        EXPECT_TRUE(LoadString(fenwright(), id, text) && !text.empty()) << id;
    }
}

// Each bar's records, moved as the bar moves them, lie inside the bar.
TEST_F(Bundles, LayoutRecordsFitTheirBars) {
    struct Case {
        const char* bar;
        HINSTANCE module;
        UINT table;
        int first, last; // records the bar reads
        int dx, dy;      // how the bar moves them
        int width, height;
    } cases[] = {
        {"DV bar buttons", mossgrave(), 150, 0, 21, 0, 2, 258, 155},
        {"DV bar pictures and status", mossgrave(), 151, 1, 6, 0, 5, 258, 155},
        {"menu bar", mossgrave(), 152, 0, 4, 3, 2, 334, 24},
        {"caption title", mossgrave(), 153, 0, 0, 3, 2, 780, 32},
        {"status bar fields", mossgrave(), 154, 0, 3, 10, 2, 780, 27 - 5},
        {"mode bar", mossgrave(), 155, 0, 7, 10, 2, 780, 27 - 5},
        {"print bar", mossgrave(), 156, 0, 2, 3, 2, 127, 40},
        {"help bar", mossgrave(), 157, 0, 1, 3, 2, 91, 40},
        {"thumbnail-size bar", mossgrave(), 158, 1, 4, 3, 2, 229, 40},
        {"action bar", mossgrave(), 159, 0, 3, 3, 2, 160, 40},
        {"launch bar", mossgrave(), 160, 0, 1, 3, 2, 128, 58},
        {"slide-show menu bar", ostrafen(), 1100, 0, 3, 3, 2, 399, 26},
        {"slide-show caption buttons", ostrafen(), 1000, 1, 2, 0, 2, 403, 29},
        {"slide list controls", ostrafen(), 1200, 0, 3, 0, 0, 403, 145},
        {"slide list slots", ostrafen(), 1300, 0, 4, 0, 0, 403, 145},
    };
    for (const Case& c : cases) {
        CLayoutTable t;
        ASSERT_TRUE(t.Load(c.module, c.table)) << c.bar;
        EXPECT_GT(t.Count(), c.last) << c.bar;
        for (int i = c.first; i <= c.last; ++i) {
            RECT r = t.GetRect(i);
            EXPECT_LT(r.left, r.right) << c.bar << " record " << i;
            EXPECT_LT(r.top, r.bottom) << c.bar << " record " << i;
            EXPECT_GE(r.left + c.dx, 0) << c.bar << " record " << i;
            EXPECT_GE(r.top + c.dy, 0) << c.bar << " record " << i;
            EXPECT_LE(r.right + c.dx, c.width) << c.bar << " record " << i;
            EXPECT_LE(r.bottom + c.dy, c.height) << c.bar << " record " << i;
        }
    }
    // The caption bar's title and button area leave room for the frame's other bars:
    // the minimum tracking width they give stays well under the frame's 780.
    CLayoutTable caption;
    ASSERT_TRUE(caption.Load(mossgrave(), 153));
    RECT r0 = caption.GetRect(0), r1 = caption.GetRect(1);
    EXPECT_LT((r0.right - r0.left) + (r1.right - r1.left) + 10, 780);
}

// A button's pictures are drawn at exactly the size of the record it is placed in.
TEST_F(Bundles, BitmapsHaveTheSizeOfTheirRecords) {
    struct Case {
        HINSTANCE module;
        UINT table;
        int record;
        std::vector<UINT> bitmaps;
    };
    std::vector<Case> cases = {
        {mossgrave(), 153, 0, {311}},
        {mossgrave(), 153, 3, {314, 315, 316}},
        {mossgrave(), 153, 4, {317, 318, 319}},
        {mossgrave(), 153, 5, {320, 321, 322}},
        {mossgrave(), 153, 6, {323, 324, 325}},
        {mossgrave(), 154, 0, {327}},
        {mossgrave(), 154, 1, {328}},
        {mossgrave(), 154, 2, {329}},
        {mossgrave(), 154, 3, {330}},
        {mossgrave(), 154, 4, {331}},
        {mossgrave(), 154, 5, {332}},
        {mossgrave(), 158, 0, {385}},
        {mossgrave(), 151, 1, {161}},
        {mossgrave(), 151, 2, {162}},
        {mossgrave(), 151, 3, {163}},
        {mossgrave(), 151, 4, {164}},
        {mossgrave(), 151, 5, {165}},
        {mossgrave(), 151, 7, {300, 301, 302, 303}},
        {mossgrave(), 151, 22, {300, 301, 302, 303}},
        {mossgrave(), 150, 7, {228, 229, 230, 235}},
        {mossgrave(), 150, 8, {232, 233, 234, 231}},
        {mossgrave(), 150, 15, {252, 253, 254, 255}},
        {mossgrave(), 150, 16, {256, 257, 258, 259}},
    };
    // Buttons whose four pictures follow each other: (table, first record, count, first id, ids per record).
    struct Run {
        HINSTANCE module;
        UINT table;
        int record, count;
        UINT first, step;
    } runs[] = {
        {mossgrave(), 150, 0, 7, 200, 4},  {mossgrave(), 150, 9, 6, 236, 4},
        {mossgrave(), 150, 17, 5, 260, 4}, {mossgrave(), 155, 0, 8, 333, 4},
        {mossgrave(), 156, 0, 3, 365, 4},  {mossgrave(), 157, 0, 2, 377, 4},
        {mossgrave(), 158, 1, 4, 386, 4},  {mossgrave(), 159, 0, 4, 402, 4},
        {mossgrave(), 160, 0, 2, 418, 4},  {ostrafen(), 1200, 0, 3, 1200, 4},
        {ostrafen(), 1000, 0, 1, 1000, 1},
    };
    for (const Run& r : runs)
        for (int k = 0; k < r.count; ++k) {
            UINT id = r.first + UINT(k) * r.step;
            std::vector<UINT> ids;
            for (UINT s = 0; s < r.step; ++s)
                ids.push_back(id + s);
            cases.push_back({r.module, r.table, r.record + k, ids});
        }
    // The menu bars' pictures: state tables of consecutive ids.
    for (int i = 0; i < 5; ++i)
        cases.push_back({mossgrave(), 152, i, {280u + i, 285u + i, 290u + i, 295u + i}});
    for (int i = 0; i < 4; ++i)
        cases.push_back({ostrafen(), 1100, i, {1010u + i, 1014u + i, 1018u + i, 1022u + i}});
    for (int i = 1; i <= 2; ++i)
        cases.push_back(
            {ostrafen(), 1000, i, {1001u + 3 * (i - 1), 1002u + 3 * (i - 1), 1003u + 3 * (i - 1)}});

    for (const Case& c : cases) {
        CLayoutTable t;
        ASSERT_TRUE(t.Load(c.module, c.table)) << c.table;
        RECT r = t.GetRect(c.record);
        for (UINT id : c.bitmaps) {
            HGLOBAL b = LoadPackedBitmap(c.module, id);
            ASSERT_NE(b, nullptr) << "bitmap " << id;
            const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(b));
            EXPECT_EQ(h->biWidth, r.right - r.left)
                << "bitmap " << id << " in table " << c.table << " record " << c.record;
            EXPECT_EQ(h->biHeight, r.bottom - r.top)
                << "bitmap " << id << " in table " << c.table << " record " << c.record;
            GlobalUnlock(b);
            GlobalFree(b);
        }
    }
}

} // namespace

namespace {

const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items) {
        if (!item.IsPopup() && item.id == id)
            return &item;
        if (item.IsPopup())
            if (const MenuItem* found = FindItem(item.items, id))
                return found;
    }
    return nullptr;
}

class Menus : public Bundles {};

// The menu bars index popups by button, and the update rules address some items by
// position: those positions must hold what the rules expect.
TEST_F(Menus, PopupsAndPositionsTheMenuBarsRelyOn) {
    const MenuTemplate* browser = LoadMenuTemplate(fenwright(), 130);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->items.size(), 5u);
    for (const MenuItem& popup : browser->items)
        EXPECT_TRUE(popup.IsPopup()) << popup.text;
    EXPECT_TRUE(browser->items[3].items.at(3).IsPopup());
    EXPECT_TRUE(browser->items[3].items.at(4).IsPopup());
    for (UINT id : {57600u, 32775u, 32776u, 57607u, 57643u, 57635u, 57634u, 32778u, 57637u, 32823u, 32782u,
                    32826u, 32783u, 32827u, 32785u, 32784u, 59393u, 32771u, 32788u, 32789u, 32790u, 32791u,
                    32795u, 32796u, 32799u, 32819u, 32800u, 32807u, 32772u, 57664u, 57665u})
        EXPECT_NE(FindItem(browser->items, id), nullptr) << id;
    // The undo item's text takes a prefix (strings 21013-21015) in front of it.
    EXPECT_EQ(FindItem(browser->items, 57643)->text, "元に戻す(&U)");
    EXPECT_NE(LoadAccelerators(fenwright(), 130), nullptr);
    std::string docString;
    EXPECT_TRUE(LoadString(fenwright(), 130, docString));

    // Context menus show their first popup; the list's loses 32859 before it is shown.
    for (UINT id : {137u, 139u}) {
        const MenuTemplate* context = LoadMenuTemplate(fenwright(), id);
        ASSERT_NE(context, nullptr) << id;
        ASSERT_FALSE(context->items.empty()) << id;
        EXPECT_TRUE(context->items[0].IsPopup()) << id;
    }
    EXPECT_NE(FindItem(LoadMenuTemplate(fenwright(), 137)->items[0].items, 32859), nullptr);

    const MenuTemplate* show = LoadMenuTemplate(ostrafen(), 128);
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->items.size(), 4u);
    const auto& file = show->items[0].items;
    EXPECT_TRUE(file.at(1).IsSeparator());
    EXPECT_NE(FindItem(file, 32774), nullptr);
    EXPECT_NE(FindItem(file, 32773), nullptr);
    EXPECT_TRUE(show->items[1].items.at(6).IsPopup());
    EXPECT_EQ(FindItem(show->items, 57601)->text, "追加(&A)...");
    EXPECT_EQ(FindItem(show->items, 32771)->text, "ｽﾗｲﾄﾞｼｮｰ設定...");
    std::string text;
    EXPECT_TRUE(LoadString(ostrafen(), 500, text));
    EXPECT_EQ(text, "DPOFの読み込み(&O)");
    EXPECT_TRUE(LoadString(ostrafen(), 501, text));
    EXPECT_EQ(text, "DPOFへの保存(&S)");
}

// Every control the dialog code binds is in its template.
TEST_F(Menus, DialogsHoldTheControlsTheCodeBinds) {
    HINSTANCE ravendel = modules()[4];
    struct Case {
        HINSTANCE module;
        UINT dialog;
        std::vector<int32_t> controls;
    } cases[] = {
        {fenwright(), 101, {1}},
        {fenwright(), 107, {1011, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023}},
        {fenwright(), 108, {1013, 1014, 1015, 3002, 3005}},
        {fenwright(), 109, {1003, 1, 2}},
        {fenwright(), 3600, {3601, 3603, 3604, 3605, 3606, 3607, 3608, 1, 2}},
        {fenwright(), 3602, {3621, 3622, 3623, 3624, 3625, 3626, 3603, 3604, 3606, 3607, 3608, 1, 2}},
        {fenwright(), 102, {1020, 1021, 1022, 1023}},
        {ostrafen(), 102, {1020, 1021, 1022, 1023}},
        {fenwright(), 103, {1200, 1201, 1202, 1203, 1204, 1205, 1206, 1, 2}},
        {fenwright(), 104, {1040, 1041, 1042}},
        {fenwright(), 105, {1070, 1071, 1072, 1073, 1074, 1075, 1076, 1009, 1014, 1, 2}},
        {fenwright(), 133, {1015, 1010, 3, 1, 2}},
        {fenwright(), 134, {1000, 1001, 1002, 1, 2}},
        {fenwright(), 160, {1054, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1, 2}},
        {fenwright(), 172, {2000, 2001, 2002, 2003, 2004, 2005, 2006}},
        {fenwright(), 3700, {}},
        {fenwright(), 227, {1042, 1, 2}},
        {fenwright(), 248, {1082, 1083, 1084}},
        {fenwright(), 1210, {1211, 1212, 1213, 1214, 1, 2}},
        {ravendel, 100, {1}},
        {ravendel, 131, {1003, 1004, 1005, 1, 2}},
        {ravendel, 2000, {2003, 1010, 1003, 1004, 1009, 1011, 1012, 2007, 2008, 1, 2}},
        {ravendel, 2010, {2011, 2012, 2013, 2014, 1, 2}},
        {ravendel, 135, {1013, 1016, 1, 2}},
    };
    for (const Case& c : cases) {
        const DialogTemplate* d = FindDialogTemplate(c.module, c.dialog);
        ASSERT_NE(d, nullptr) << c.dialog;
        // Bars (child templates) have no caption; dialogs have one.
        if (!(d->style & 0x40000000))
            EXPECT_FALSE(d->caption.empty()) << c.dialog;
        for (const DialogControl& control : d->controls) {
            EXPECT_LE(control.x + control.cx, d->cx) << c.dialog << " control " << control.id;
            // A combo box's height includes its drop-down list, which may reach outside.
            if (control.className != "ComboBox")
                EXPECT_LE(control.y + control.cy, d->cy) << c.dialog << " control " << control.id;
        }
        for (int32_t id : c.controls) {
            int found = 0;
            for (const DialogControl& control : d->controls)
                found += control.id == id;
            EXPECT_EQ(found, 1) << c.dialog << " control " << id;
        }
    }
    // The background colours come with the settings dialog.
    const DialogTemplate* settings = FindDialogTemplate(ravendel, 2000);
    ASSERT_NE(settings, nullptr);
    for (const DialogControl& control : settings->controls)
        if (control.id == 2008)
            EXPECT_EQ(control.items, (std::vector<std::string>{"BLACK", "WHITE", "LIGHT GRAY", "GRAY"}));
}

} // namespace

namespace {

class Pictures : public Bundles {};

TEST_F(Pictures, IconsAndCursorsOfTheTemplates) {
    struct Case {
        HINSTANCE module;
        UINT id;
        bool cursor;
        std::vector<LONG> sizes;
        POINT hotSpot;
    } cases[] = {
        {fenwright(), 130, false, {32, 16}, {16, 16}},
        {ostrafen(), 128, false, {32, 16}, {16, 16}},
        {ostrafen(), 209, true, {32}, {1, 1}},
    };
    for (const Case& c : cases) {
        const IconResource* r =
            c.cursor ? LoadCursorResource(c.module, c.id) : LoadIconResource(c.module, c.id);
        ASSERT_NE(r, nullptr) << c.id;
        ASSERT_EQ(r->images.size(), c.sizes.size()) << c.id;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(r->images[i].width, c.sizes[i]) << c.id;
            EXPECT_EQ(r->images[i].height, c.sizes[i]) << c.id;
        }
        EXPECT_EQ(r->images[0].hotSpot.x, c.hotSpot.x) << c.id;
        EXPECT_EQ(r->images[0].hotSpot.y, c.hotSpot.y) << c.id;
    }
}

} // namespace

namespace {

class CardFiles : public Bundles {};

// The picture line of a card file is made by putting the picture's path into the text at
// a fixed character, then turning backslashes into slashes and upper-casing the line:
// the texts must have the DPOF form with the insertion point right after the two dots.
TEST_F(CardFiles, PictureLinesComeOutInTheDpofForm) {
    struct Case {
        HINSTANCE module;
        UINT id;
        size_t at;
        const char* want;
    } cases[] = {
        {fenwright(), 21008, 14, "<IMG SRC = \"../DCIM/100ABCDE/IM000001.JPG\">"},
        {ostrafen(), 21007, 13, "IMG SRC = \"../DCIM/100ABCDE/IM000001.JPG\""},
    };
    for (const Case& c : cases) {
        std::string line;
        ASSERT_TRUE(LoadString(c.module, c.id, line)) << c.id;
        ASSERT_GE(line.size(), c.at) << c.id;
        line.insert(c.at, "\\DCIM\\100abcde\\IM000001.jpg");
        for (char& ch : line) {
            if (ch == '\\')
                ch = '/';
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A');
        }
        EXPECT_EQ(line, c.want) << c.id;
    }
    struct Text {
        HINSTANCE module;
        UINT id;
        const char* text;
    } texts[] = {
        {ostrafen(), 21000, "[HDR]"},
        {ostrafen(), 21001, "GEN REV = 01.10"},
        {ostrafen(), 21002, "GEN CRT = \"Tovarex (Marlquin)\" -01.00"},
        {ostrafen(), 21003, "[JOB]"},
        {ostrafen(), 21004, "PLY PID = "},
        {ostrafen(), 21005, "PLY DUR = "},
        {ostrafen(), 21006, "IMG FMT = "},
        {fenwright(), 21000, "[HDR]"},
        {fenwright(), 21003, "[JOB]"},
        {fenwright(), 21004, "PRT PID = "},
        {fenwright(), 21006, "PRT QTY = "},
        {fenwright(), 21007, "IMG FMT = "},
        {ostrafen(), 222, " ファイルは存在しません。"},
        {ostrafen(), 240, "ファイル読み込みエラー"},
        {ostrafen(), 211,
         "このメモリーカードはライトプロテクトされています。\n\rライトプロテクトを解除してからやり直してくだ"
         "さい。"},
        {ostrafen(), 20018, " ファイルは、\nサポートされている画像形式のファイルではありません。"},
        {modules()[4], 100,
         "OLE の初期化に失敗しました。 OLE ﾗｲﾌﾞﾗﾘのﾊﾞｰｼﾞｮﾝが正しいことを確認してください。"},
    };
    for (const Text& t : texts) {
        std::string text;
        ASSERT_TRUE(LoadString(t.module, t.id, text)) << t.id;
        EXPECT_EQ(text, t.text) << t.id;
    }
}

} // namespace

namespace {

class DvTexts : public Bundles {};

// Every id the DV bar shows has a text; a yes/no message is its OK message followed by
// the question whether to continue.
TEST_F(DvTexts, StatusAndMessagesOfTheDvBar) {
    for (UINT id = 10000; id <= 10028; ++id) {
        std::string text;
        EXPECT_TRUE(LoadString(fenwright(), id, text) && !text.empty()) << id;
    }
    for (UINT id : {20001u, 20004u, 20005u, 20006u, 20007u, 20010u, 20011u, 20012u, 20013u, 20015u,
                    20090u, 20101u, 20103u, 20200u, 20201u, 20202u, 20205u, 20250u, 20251u, 20254u,
                    20258u, 20268u, 20270u, 20271u, 20274u, 20280u, 20281u, 20282u, 20283u, 20300u}) {
        std::string text;
        EXPECT_TRUE(LoadString(fenwright(), id, text) && !text.empty()) << id;
    }
    const UINT pairs[][2] = {{20206, 20209}, {20207, 20210}, {20208, 20211}, {20212, 20213}, {20252, 20253},
                             {20255, 20256}, {20260, 20261}, {20262, 20263}, {20264, 20265}, {20266, 20267},
                             {20272, 20273}, {20290, 20291}, {20292, 20293}};
    for (const auto& p : pairs) {
        std::string ok, ask;
        ASSERT_TRUE(LoadString(fenwright(), p[0], ok)) << p[0];
        ASSERT_TRUE(LoadString(fenwright(), p[1], ask)) << p[1];
        EXPECT_EQ(ask, ok + "\n続けますか？") << p[1];
    }
}

} // namespace
