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
