#include "browser/views/ItemStore.h"
#include "browser/views/ListSorter.h"
#include "browser/views/tests/ItemFixtures.h"

#include <climits>
#include <gtest/gtest.h>

using Names = std::vector<std::string>;

namespace {

struct Rec {
    std::string name;
    uint64_t size = 0;
    uint64_t time = 0;
};

struct DirectionRestore {
    ~DirectionRestore() { SetSortDirection(kSortAscending); }
};

} // namespace

TEST(Sorters, RegistryHoldsTheFourKeys) {
    for (int32_t key : {kSortByName, kSortByExtension, kSortBySize, kSortByDate}) {
        SorterFactory f = CreateSorter(key);
        ASSERT_NE(f, nullptr) << key;
        delete f();
    }
    EXPECT_EQ(CreateSorter(4), nullptr);
    EXPECT_EQ(CreateSorter(-1), nullptr);
    EXPECT_EQ(GetSorterRegistry().size(), 4u);
}

TEST(Sorters, OrdersByKeyAndDirection) {
    DirectionRestore restore;
    // Names that differ only in case, sizes on both sides of 2^32, equal keys, no extension.
    const std::vector<Rec> records = {
        {"b.jpg", 0x100000000ull, 30},
        {"A.jpg", 5, 10},
        {"a.jpg", 5, 10},
        {"README", 0xFFFFFFFFull, 20},
        {"c.JPG", 0, 40},
        {"a.BMP", 0x1FFFFFFFFull, 10},
        {"z", 7, 50},
        {"m.asf", 0xFFFFFFFFull, 20},
    };
    const Names asGiven = {"b.jpg", "A.jpg", "a.jpg", "README", "c.JPG", "a.BMP", "z", "m.asf"};
    struct Case {
        int32_t key, direction;
        Names order;
    } cases[] = {
        {kSortByName, 1, {"a.BMP", "A.jpg", "a.jpg", "b.jpg", "c.JPG", "m.asf", "README", "z"}},
        {kSortByName, 0, {"z", "README", "m.asf", "c.JPG", "b.jpg", "A.jpg", "a.jpg", "a.BMP"}},
        {kSortByName, 2, asGiven},
        {kSortByName, -1, asGiven},
        {kSortByExtension, 1, {"README", "z", "m.asf", "a.BMP", "A.jpg", "a.jpg", "b.jpg", "c.JPG"}},
        {kSortByExtension, 0, {"c.JPG", "b.jpg", "A.jpg", "a.jpg", "a.BMP", "m.asf", "z", "README"}},
        {kSortByExtension, 2, {"c.JPG", "b.jpg", "A.jpg", "a.jpg", "a.BMP", "m.asf", "z", "README"}},
        {kSortBySize, 1, {"c.JPG", "A.jpg", "a.jpg", "z", "README", "m.asf", "b.jpg", "a.BMP"}},
        {kSortBySize, 0, {"a.BMP", "b.jpg", "README", "m.asf", "z", "A.jpg", "a.jpg", "c.JPG"}},
        {kSortBySize, 5, asGiven},
        {kSortByDate, 1, {"A.jpg", "a.jpg", "a.BMP", "README", "m.asf", "b.jpg", "c.JPG", "z"}},
        {kSortByDate, 0, {"z", "c.JPG", "b.jpg", "README", "m.asf", "A.jpg", "a.jpg", "a.BMP"}},
        {kSortByDate, 3, asGiven},
    };
    for (const auto& c : cases) {
        CItemStore store;
        for (auto& r : records)
            store.AddItem(MakeRecord(r.name, r.size, r.time), INT_MAX);
        ASSERT_EQ(store.Sort({c.key, c.direction, "/folder"}), 1);
        EXPECT_EQ(NamesById(store), c.order) << "key " << c.key << " direction " << c.direction;
        EXPECT_EQ(GetSortDirection(), c.direction);
        // The shown list keeps its ids; only the records moved between them.
        EXPECT_EQ(store.GetShown(), (CItemStore::IdList{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(Sorters, EqualKeysKeepThePreviousOrder) {
    DirectionRestore restore;
    for (int32_t key : {kSortByName, kSortByExtension, kSortBySize, kSortByDate}) {
        for (int32_t direction : {0, 1}) {
            CItemStore store;
            for (const char* n : {"X.jpg", "x.jpg", "x.JPG", "X.JPG"})
                store.AddItem(MakeRecord(n, 9, 9), INT_MAX);
            ASSERT_EQ(store.Sort({key, direction, ""}), 1);
            EXPECT_EQ(NamesById(store), (Names{"X.jpg", "x.jpg", "x.JPG", "X.JPG"}))
                << "key " << key << " direction " << direction;
        }
    }
}

TEST(Sorters, EmptyStoreAndUnknownKey) {
    DirectionRestore restore;
    CItemStore store;
    for (int32_t key : {0, 1, 2, 3})
        EXPECT_EQ(store.Sort({key, 1, ""}), 1);
    EXPECT_EQ(store.GetTotalCount(), 0);
    store.AddItem(MakeRecord("b"), INT_MAX);
    store.AddItem(MakeRecord("a"), INT_MAX);
    EXPECT_EQ(store.Sort({9, 1, ""}), 0);
    EXPECT_EQ(NamesById(store), (Names{"b", "a"}));
}
