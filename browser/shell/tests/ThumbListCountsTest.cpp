// The bars' counts of an item store while the thumbnail worker fills it: every count and
// every shown entry is read under the store's lock (the thread-sanitizer build runs this).
#include "browser/shell/ThumbListCounts.h"
#include "browser/views/ItemStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

namespace {

TEST(ThumbListCounts, CountsAndEntriesAreConsistentWhileAWorkerAddsRecords) {
    CItemStore store;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 900; ++i) {
            auto* r = new CItemInfo;
            r->name = "IM" + std::to_string(i) + ".JPG";
            r->flags = (i % 3 == 0) ? kItemSelected : 0;
            store.AddItem(r, INT_MAX);
            if (i % 300 == 0)
                store.ApplyFilter(kFilterAll);
        }
        store.ApplyFilter(kFilterAll);
        done = true;
    });
    int rounds = 0;
    // A bounded number of reads while the worker runs (each holds the lock for a whole walk).
    while ((!done || rounds == 0) && rounds < 200) {
        const ThumbListCounts c = CountThumbList(store);
        EXPECT_LE(c.shown, c.total);
        EXPECT_LE(c.selectedShown, c.shown);
        EXPECT_LE(c.selectedAll, c.total);
        std::string name;
        bool selected = false;
        if (GetShownStoreEntry(store, c.shown / 2, name, selected))
            EXPECT_EQ(name.rfind("IM", 0), 0u);
        ++rounds;
    }
    worker.join();
    const ThumbListCounts c = CountThumbList(store);
    EXPECT_EQ(c.total, 900);
    EXPECT_EQ(c.shown, 900);
    EXPECT_EQ(c.selectedAll, 300);
    EXPECT_EQ(c.selectedShown, 300);
    std::string name;
    bool selected = false;
    EXPECT_TRUE(GetShownStoreEntry(store, 3, name, selected));
    EXPECT_EQ(name, "IM3.JPG");
    EXPECT_TRUE(selected);
    EXPECT_FALSE(GetShownStoreEntry(store, 900, name, selected));
    EXPECT_FALSE(GetShownStoreEntry(store, -1, name, selected));
}

} // namespace
