// The store's lock against two threads: the worker filling and storing results while the
// user-interface thread sorts, filters and searches.
#include "browser/views/ItemStore.h"
#include "browser/views/tests/ItemFixtures.h"

#include <atomic>
#include <climits>
#include <gtest/gtest.h>
#include <thread>

TEST(ItemStoreThreads, HeldLockKeepsOthersOutUntilReleased) {
    CItemStore store;
    for (int i = 0; i < 200; ++i)
        store.AddItem(MakeRecord("f" + std::to_string(i % 17) + ".jpg", uint64_t(i)), INT_MAX);

    std::atomic<bool> held{false}, released{false}, sortedWhileHeld{false};
    std::thread worker([&] {
        // A folder scan: the lock is held across many nested store calls.
        store.Lock();
        held = true;
        for (int i = 0; i < 100; ++i) {
            store.AddItem(MakeRecord("w" + std::to_string(i) + ".bmp", uint64_t(1000 + i)), INT_MAX);
            store.GetItem(i)->state = 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = true;
        store.Unlock();
    });
    while (!held)
        std::this_thread::yield();
    std::thread ui([&] {
        for (int round = 0; round < 20; ++round) {
            EXPECT_EQ(store.Sort({round % 4, round % 2, ""}), 1);
            if (!released)
                sortedWhileHeld = true;
            EXPECT_EQ(store.ApplyFilter(round % 8), 0);
            EXPECT_EQ(store.SelectByName("w", 0, 0), 0);
        }
    });
    ui.join();
    worker.join();
    EXPECT_FALSE(sortedWhileHeld);
    EXPECT_EQ(store.GetTotalCount(), 300);
}

TEST(ItemStoreThreads, TwoStoresSortOnTwoThreads) {
    CItemStore a, b;
    for (int i = 0; i < 300; ++i) {
        a.AddItem(MakeRecord("n" + std::to_string(i), uint64_t(i)), INT_MAX);
        b.AddItem(MakeRecord("n" + std::to_string(i), uint64_t(i)), INT_MAX);
    }
    // Each thread wants its own direction; the shared direction must not leak between runs.
    auto run = [](CItemStore& s, int32_t direction) {
        for (int i = 0; i < 50; ++i) {
            s.Sort({kSortBySize, direction, ""});
            auto& items = s.GetItems();
            uint64_t first = items.begin()->second->sizeLow, last = items.rbegin()->second->sizeLow;
            EXPECT_EQ(direction == kSortAscending, first < last);
        }
    };
    std::thread t1(run, std::ref(a), kSortAscending);
    std::thread t2(run, std::ref(b), kSortDescending);
    t1.join();
    t2.join();
    SetSortDirection(kSortAscending);
}
