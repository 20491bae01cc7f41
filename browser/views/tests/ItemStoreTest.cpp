#include "browser/views/ItemStore.h"
#include "platform/base/tests/TempFolder.h"
#include "browser/views/tests/ItemFixtures.h"
#include "platform/base/FileTime.h"

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

struct ItemStoreTestAccess {
    static void SetNextId(CItemStore& s, int32_t id) { s.m_nextId = id; }
    static int32_t NextId(CItemStore& s) { return s.m_nextId; }
};

namespace {

// A store with the given names added in order, all shown.
void Fill(CItemStore& store, const Names& names) {
    for (auto& n : names)
        store.AddItem(MakeRecord(n), INT_MAX);
}

struct FolderOwner : IItemStoreOwner {
    std::string folder;
    bool placed = true;
    BOOL GetCurrentFolder(std::string& out) override {
        out = folder;
        return placed;
    }
};

} // namespace

TEST(ItemStore, AddItemPositions) {
    struct Case {
        int position;
        Names shown;
    } cases[] = {
        {-1, {"a", "b", "c"}},       {-5, {"new", "a", "b", "c"}}, {INT_MIN, {"new", "a", "b", "c"}},
        {0, {"new", "a", "b", "c"}}, {1, {"a", "new", "b", "c"}},  {2, {"a", "b", "new", "c"}},
        {3, {"a", "b", "c", "new"}}, {99, {"a", "b", "c", "new"}},
    };
    for (const auto& c : cases) {
        CItemStore store;
        Fill(store, {"a", "b", "c"});
        EXPECT_EQ(store.AddItem(MakeRecord("new"), c.position), 3) << c.position;
        EXPECT_EQ(ShownNames(store), c.shown) << c.position;
        EXPECT_EQ(store.GetTotalCount(), 4);
    }
    CItemStore store;
    EXPECT_EQ(store.AddItem(nullptr, 0), -1);
    EXPECT_EQ(store.GetTotalCount(), 0);
}

TEST(ItemStore, RemovalFreesRecordsAndKeepsTheRestInOrder) {
    CItemStore store;
    Fill(store, {"a", "b", "c"});
    store.GetShown().push_back(1); // a second occurrence: only the first goes
    EXPECT_EQ(store.RemoveItem(1), 1);
    EXPECT_EQ(store.RemoveItem(1), 0);
    EXPECT_EQ(store.RemoveItem(42), 0);
    EXPECT_EQ(store.GetItem(1), nullptr);
    EXPECT_EQ(store.GetShown(), (CItemStore::IdList{0, 2, 1}));

    // Without freeing thumbnails the holders stay with whoever kept them.
    std::vector<CDibHolder*> kept;
    for (auto& [id, r] : store.GetItems())
        kept.push_back(r->thumbnail);
    store.RemoveAll(0);
    EXPECT_EQ(store.GetTotalCount(), 0);
    EXPECT_TRUE(store.GetShown().empty());
    EXPECT_TRUE(store.GetReload());
    EXPECT_EQ(store.AddItem(MakeRecord("d"), INT_MAX), 0);
    for (CDibHolder* h : kept)
        delete h;
}

TEST(ItemStore, ClearFilteredKeepsMarksAndNeverReusesALiveId) {
    CItemStore store;
    FolderOwner owner;
    store.Init(&owner);
    store.AddItem(MakeRecord("a", 0, 0, kItemSelected | kItemFound | kItemCut), INT_MAX);
    store.AddItem(MakeRecord("b", 0, 0, kItemSelected | kItemCopied | kItemDeleted), INT_MAX);
    EXPECT_TRUE(store.GetReload());
    store.ClearFiltered();
    EXPECT_FALSE(store.GetReload());
    EXPECT_TRUE(store.GetShown().empty());
    EXPECT_EQ(store.GetItem(0)->flags, kItemFound);
    EXPECT_EQ(store.GetItem(1)->flags, 0u);

    // Adding after a clear must not take the id of a record that is still there.
    CItemInfo* a = store.GetItem(0);
    int32_t id = store.AddItem(MakeRecord("c"), INT_MAX);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(store.GetItem(0), a);
    EXPECT_EQ(store.GetTotalCount(), 3);
    EXPECT_EQ(NamesById(store), (Names{"a", "b", "c"}));

    // An empty store starts counting again.
    store.RemoveItem(0);
    store.RemoveItem(1);
    store.RemoveItem(2);
    store.ClearFiltered();
    EXPECT_EQ(store.AddItem(MakeRecord("d"), INT_MAX), 0);

    // A taken id is passed over even when the counter points at it.
    ItemStoreTestAccess::SetNextId(store, 0);
    EXPECT_EQ(store.AddItem(MakeRecord("e"), INT_MAX), 1);
    EXPECT_EQ(store.GetItem(0)->name, "d");
}

TEST(ItemStore, ARecordThatCannotBeStoredIsFreed) {
    CItemStore store;
    ItemStoreTestAccess::SetNextId(store, INT32_MAX);
    // With every id used up the record is refused; LeakSanitizer checks that it was freed.
    EXPECT_EQ(store.AddItem(MakeRecord("late"), 0), -1);
    EXPECT_EQ(store.GetTotalCount(), 0);
    EXPECT_TRUE(store.GetShown().empty());
    ItemStoreTestAccess::SetNextId(store, INT32_MAX - 1);
    EXPECT_EQ(store.AddItem(MakeRecord("last"), 0), INT32_MAX - 1);
    EXPECT_EQ(store.AddItem(MakeRecord("over"), 0), -1);
    EXPECT_EQ(store.GetTotalCount(), 1);
}

TEST(ItemStore, Filters) {
    const Names names = {"a.bmp",     "b.BMP", "c.bmpx",       "d.bm",     "e",     "f.jpg", "g.jpeg",
                         "h.JPGX",    "i.dvf", "j.dcf",        "k.asf",    "l.ttl", "m.TTL", "n.tar.bmp",
                         "dir.bmp/x", "o.",    "selected.txt", "found.txt"};
    struct Case {
        int kind;
        int result;
        Names shown;
    } cases[] = {
        {0, 0, names},
        {1, 0, {"a.bmp", "b.BMP", "c.bmpx", "n.tar.bmp"}},
        {2, 0, {"i.dvf"}},
        {3, 0, {"f.jpg", "h.JPGX"}},
        {4,
         0,
         {"a.bmp", "b.BMP", "c.bmpx", "f.jpg", "h.JPGX", "i.dvf", "j.dcf", "k.asf", "l.ttl", "m.TTL",
          "n.tar.bmp"}},
        {5, 0, {"a.bmp", "selected.txt"}},
        {6, 0, {"found.txt"}},
        {7, 0, {"l.ttl", "m.TTL"}},
        {8, -1, {"e"}},
        {-1, -1, {"e"}},
    };
    for (const auto& c : cases) {
        CItemStore store;
        for (auto& n : names) {
            uint32_t flags = n == "selected.txt" || n == "a.bmp" ? kItemSelected : 0;
            flags |= n == "found.txt" ? kItemFound : 0;
            store.AddItem(MakeRecord(n, 0, 0, flags), -1);
        }
        store.GetShown().push_back(4); // "e": what a refused filter must leave alone
        EXPECT_EQ(store.ApplyFilter(c.kind), c.result) << c.kind;
        EXPECT_EQ(ShownNames(store), c.shown) << c.kind;
    }
}

TEST(ItemStore, GetPosition) {
    CItemStore store;
    Fill(store, {"a", "b", "c"});
    auto& shown = store.GetShown();
    struct Case {
        int n;
        int id; // -1: the end
    } cases[] = {{0, 0}, {2, 2}, {3, -1}, {-1, -1}, {100, -1}};
    for (const auto& c : cases) {
        auto it = store.GetPosition(c.n, shown);
        if (c.id < 0)
            EXPECT_EQ(it, shown.end()) << c.n;
        else
            EXPECT_EQ(*it, c.id) << c.n;
    }
}

TEST(ItemStore, NameSearchModesAndScopes) {
    // Records, all shown but "hidden-cat.jpg"; "dog.jpg" and "Cat.BMP" carry marks first.
    const Names names = {"Cat.BMP", "dog.jpg", "concat.jpg", "bird.png", "hidden-cat.jpg"};
    struct Case {
        std::string text;
        int mode, scope, result;
        Names marked;
    } cases[] = {
        {"CAT", 0, 0, 0, {"Cat.BMP", "concat.jpg"}},
        {"cat", 1, 0, 0, {"dog.jpg", "bird.png"}},
        {"cat.bmp", 2, 0, 0, {"Cat.BMP"}},
        {"cat", 2, 0, 0, {}},        // equality, not containment
        {"o", 1, 1, 0, {"Cat.BMP"}}, // marked ones without "o"
        {"o", 0, 1, 0, {"dog.jpg"}}, // marked ones with "o"
        {"bird", 0, 2, 0, {"Cat.BMP", "dog.jpg", "bird.png"}},
        {"zebra", 0, 2, 0, {"Cat.BMP", "dog.jpg"}}, // no hit: nothing changes
        {"zebra", 0, 0, 0, {}},
        {"cat", 7, 0, 0, {}}, // unknown mode matches nothing
        {"cat", 0, 3, -1, {"Cat.BMP", "dog.jpg"}},
        {"cat", 0, -1, -1, {"Cat.BMP", "dog.jpg"}},
        {"", 0, 0, 0, {"Cat.BMP", "dog.jpg", "concat.jpg", "bird.png"}},
    };
    for (const auto& c : cases) {
        CItemStore store;
        for (auto& n : names) {
            uint32_t flags = n == "dog.jpg" || n == "Cat.BMP" ? kItemFound : 0;
            store.AddItem(MakeRecord(n, 0, 0, flags), n == "hidden-cat.jpg" ? -1 : INT_MAX);
        }
        EXPECT_EQ(store.SelectByName(c.text, c.mode, c.scope), c.result)
            << c.text << " " << c.mode << c.scope;
        EXPECT_EQ(MarkedNames(store), c.marked) << c.text << " " << c.mode << c.scope;
    }
}

TEST(ItemStore, NameSearchDropsShownIdsWithoutRecord) {
    CItemStore store;
    Fill(store, {"a", "b"});
    store.GetShown().insert(std::next(store.GetShown().begin()), 77);
    EXPECT_EQ(store.SelectByName("a", 0, 0), 0);
    EXPECT_EQ(store.GetShown(), (CItemStore::IdList{0, 1}));
    EXPECT_EQ(MarkedNames(store), (Names{"a"}));
}

namespace {

// Sets a file's last-write time to a local calendar time.
void SetLocalTime(const fs::path& file, int y, int mo, int d, int h, int mi, int s) {
    std::ofstream(file) << "x";
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

SYSTEMTIME Date(int y, int m, int d) {
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    return st;
}

} // namespace

TEST(ItemStore, DateSearchRangeEndsAndMissingFiles) {
    TempFolder temp;
    const fs::path dir = temp.path();
    SetLocalTime(dir / "before", 2001, 12, 6, 23, 59, 59);
    SetLocalTime(dir / "start", 2001, 12, 7, 0, 0, 0);
    SetLocalTime(dir / "late", 2001, 12, 7, 23, 59, 0);
    SetLocalTime(dir / "after", 2001, 12, 8, 0, 0, 0);
    SetLocalTime(dir / "a*", 2001, 12, 7, 12, 0, 0); // "a*" must not find "after"
    const Names names = {"before", "start", "late", "after", "gone", "a?"};

    struct Case {
        SYSTEMTIME from, to;
        int mode, scope;
        Names marked;
    } cases[] = {
        {Date(2001, 12, 7), Date(2001, 12, 7), 0, 0, {"start", "late"}},
        {Date(2001, 12, 7), Date(2001, 12, 7), 1, 0, {"before", "after"}},
        {Date(2001, 12, 6), Date(2001, 12, 8), 0, 0, {"before", "start", "late", "after"}},
        {Date(2001, 12, 8), Date(2001, 12, 6), 0, 0, {}}, // an empty range
        {Date(2001, 12, 8), Date(2001, 12, 6), 1, 0, {"before", "start", "late", "after"}},
        {Date(2001, 12, 7), Date(2001, 12, 7), 0, 2, {"before", "start", "late"}}, // adds to "before"
        {Date(2002, 1, 1), Date(2002, 1, 1), 0, 2, {"before"}},                    // no hit
        {Date(2001, 12, 1), Date(2001, 12, 31), 0, 1, {"before"}},                 // within the marks
        {Date(2001, 12, 7), Date(2001, 12, 7), 5, 0, {}},
        {Date(2001, 12, 7), Date(2001, 12, 7), 0, 3, {"before"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        CItemStore store;
        FolderOwner owner;
        owner.folder = dir.string();
        store.Init(&owner);
        for (auto& n : names)
            store.AddItem(MakeRecord(n, 0, 0, n == "before" ? kItemFound : 0), INT_MAX);
        EXPECT_EQ(store.SelectByDate(c.from, c.to, c.mode, c.scope), c.scope == 3 ? -1 : 0) << i;
        EXPECT_EQ(MarkedNames(store), c.marked) << i;
    }

    // An owner that is not placed in a view gives no folder: nothing is found.
    CItemStore store;
    FolderOwner owner;
    owner.folder = dir.string();
    owner.placed = false;
    store.Init(&owner);
    Fill(store, names);
    store.GetItem(0)->flags = kItemFound;
    EXPECT_EQ(store.SelectByDate(Date(2001, 1, 1), Date(2001, 12, 31), 0, 2), 0);
    EXPECT_EQ(MarkedNames(store), (Names{"before"}));
    EXPECT_EQ(store.SelectByDate(Date(2001, 1, 1), Date(2001, 12, 31), 0, 0), 0);
    EXPECT_EQ(MarkedNames(store), (Names{}));
}
