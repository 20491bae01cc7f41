// The pictures the print-order dialog offers and what its controls do to them.
#include "browser/shell/DpofSelection.h"

#include "browser/images/ItemInfo.h"
#include "browser/shell/PrintOrder.h"
#include "browser/shell/tests/DpofFixtures.h"
#include "browser/views/ItemStore.h"

namespace {

using namespace dpof_test;

struct Owner : IItemStoreOwner {
    std::string folder;
    BOOL GetCurrentFolder(std::string& f) override {
        f = folder;
        return TRUE;
    }
};

class DpofSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        card.folder.Mkdir("DCIM/100ABCDE");
        card.SetOrder(
            "[HDR]\r\n\r\n\r\n[JOB]\r\nPRT PID = 001\r\nPRT QTY = 004\r\n<IMG SRC = "
            "\"../DCIM/100ABCDE/IM000002.JPG\">\r\n[JOB]\r\nPRT PID = 002\r\nPRT QTY = 003\r\n<IMG SRC = "
            "\"../DCIM/101ABCDE/IM000009.JPG\">\r\n");
        card.Add("DCIM/100ABCDE/IM000002.JPG");
        card.Add("DCIM/101ABCDE/IM000009.JPG");
        ASSERT_TRUE(order.Read(card.root(), nullptr));
    }
    Card card;
    CPrintOrder order;
};

TEST_F(DpofSelectionTest, BuildsFromTheSelectedRecordsOfTheStore) {
    Owner owner;
    owner.folder = card.folder / "DCIM/100ABCDE";
    CItemStore store;
    store.Init(&owner);
    struct Rec {
        const char* name;
        bool selected;
    } records[] = {
        {"im000003.jpg", true},   {"IM000002.JPG", true}, {"IM000001.JPG", false}, {"PICTURE.BMP", true},
        {"LONGNAME01.JPG", true}, {"SPACE X.JPG", true},  {"写真.jpg", true},      {"Im000001.JpG", true},
    };
    for (const Rec& r : records) {
        auto* record = new CItemInfo;
        record->name = r.name;
        record->flags = r.selected ? kItemSelected : 0;
        ASSERT_GE(store.AddItem(record, INT32_MAX), 0);
    }
    RecordingReporter reporter;
    CDpofSelection pictures;
    ASSERT_EQ(pictures.Build(store, owner.folder, order, &reporter), 3u);
    std::vector<std::string> names;
    for (auto& e : pictures.GetEntries())
        names.push_back(e.GetFileName());
    // Sorted by path without regard to case, each with the order's quantity.
    EXPECT_EQ(names, (std::vector<std::string>{"Im000001.JpG", "IM000002.JPG", "im000003.jpg"}));
    EXPECT_EQ(pictures.GetEntries()[1].quantity, 4);
    EXPECT_EQ(pictures.GetEntries()[1].cardPath, "/DCIM/100ABCDE/IM000002.JPG");
    EXPECT_EQ(pictures.GetCurrent(), 0);
    EXPECT_EQ(pictures.GetTotal(), 7); // the whole order's, other folders too
    // Each refusal names the file, in the walk's order.
    ASSERT_EQ(reporter.notices.size(), 4u);
    const std::pair<const char*, UINT> refused[] = {{"PICTURE.BMP", kDpofNotJpegText},
                                                    {"LONGNAME01.JPG", kDpofLongNameText},
                                                    {"SPACE X.JPG", kDpofBadPathText},
                                                    {"写真.jpg", kDpofBadPathText}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reporter.notices[i].fileName, refused[i].first);
        EXPECT_EQ(reporter.notices[i].textId, refused[i].second);
        EXPECT_EQ(reporter.notices[i].kind, DpofNoticeKind::Warning);
    }
    // The preview shows the selected record of the picture's name.
    pictures.Select(1);
    store.Lock();
    CItemInfo* shown = pictures.PreviewRecord(store);
    store.Unlock();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "IM000002.JPG");
    store.RemoveAll(1);
}

TEST_F(DpofSelectionTest, FolderThatCannotGoIntoTheFile) {
    card.folder.Mkdir("DCIM/100 ABCD");
    RecordingReporter reporter;
    CDpofSelection pictures;
    EXPECT_EQ(pictures.Build({"IM000001.JPG"}, card.folder / "DCIM/100 ABCD", order, &reporter), 0u);
    EXPECT_TRUE(pictures.IsEmpty());
    EXPECT_EQ(pictures.GetCurrent(), -1);
    EXPECT_EQ(reporter.ids(), std::vector<UINT>{kDpofBadPathText});
    // Nothing to do on an empty list.
    pictures.SetPrint();
    pictures.StepQuantity(-1);
    pictures.StepPicture(-1);
    EXPECT_EQ(pictures.GetTotal(), 7);
}

TEST_F(DpofSelectionTest, ControlsKeepTheTotal) {
    CDpofSelection p;
    ASSERT_EQ(p.Build({"IM000001.JPG", "IM000002.JPG", "IM000003.JPG"}, card.folder / "DCIM/100ABCDE", order,
                      nullptr),
              3u);
    EXPECT_EQ(p.GetTotal(), 7);
    EXPECT_FALSE(p.IsPrinted());
    p.SetPrint();
    EXPECT_EQ(p.GetQuantity(), 1);
    EXPECT_EQ(p.GetTotal(), 8);
    p.SetPrint(); // already printed: no change
    EXPECT_EQ(p.GetTotal(), 8);
    p.StepQuantity(+1); // never below 1 by the spin
    EXPECT_EQ(p.GetQuantity(), 1);
    p.SetQuantity(998);
    EXPECT_EQ(p.GetTotal(), 7 + 998);
    p.StepQuantity(-1);
    p.StepQuantity(-1); // never above 999
    EXPECT_EQ(p.GetQuantity(), 999);
    EXPECT_EQ(p.GetTotal(), 7 + 999);
    p.SetQuantity(5000); // clamped
    EXPECT_EQ(p.GetQuantity(), 999);
    p.SetDoNotPrint();
    EXPECT_EQ(p.GetQuantity(), 0);
    EXPECT_EQ(p.GetTotal(), 7);

    // The picture spin: negative is the next picture, never past the ends.
    p.StepPicture(+1);
    EXPECT_EQ(p.GetCurrent(), 0);
    p.StepPicture(-1);
    EXPECT_EQ(p.GetCurrent(), 1);
    EXPECT_EQ(p.GetQuantity(), 4);
    p.StepPicture(-1);
    p.StepPicture(-1);
    EXPECT_EQ(p.GetCurrent(), 2);
    p.Select(7);
    EXPECT_EQ(p.GetCurrent(), 2);

    p.ApplyToAll(2);
    for (auto& e : p.GetEntries())
        EXPECT_EQ(e.quantity, 2);
    EXPECT_EQ(p.GetTotal(), 7 - 4 + 6);

    // Setting a picture to "do not print" takes it off the order on OK; other folders stay.
    p.Select(1);
    p.SetDoNotPrint();
    order.MergeIntoOrder(p.GetEntries());
    std::vector<std::string> paths;
    for (auto& e : order.GetEntries())
        paths.push_back(e.cardPath);
    EXPECT_EQ(paths, (std::vector<std::string>{"/DCIM/101ABCDE/IM000009.JPG", "/DCIM/100ABCDE/IM000001.JPG",
                                               "/DCIM/100ABCDE/IM000003.JPG"}));
}

TEST(DpofPreview, ScaledToFitInTheCentredSquare) {
    struct Case {
        RECT frame;
        LONG w, h;
        RECT want;
    } cases[] = {
        {{10, 20, 110, 220}, 160, 120, {10, 82, 110, 157}}, // square 100 at (10,70)
        {{0, 0, 200, 100}, 100, 100, {50, 0, 150, 100}},
        {{0, 0, 200, 100}, 30, 60, {75, 0, 125, 100}}, // enlarged to fit
        {{0, 0, 200, 100}, 0, 60, {0, 0, 0, 0}},
        {{0, 0, 0, 100}, 30, 60, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = CDpofSelection::PreviewRect(c.frame, c.w, c.h);
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.right);
        EXPECT_EQ(r.bottom, c.want.bottom);
    }
}

} // namespace
