// The worker and the user-interface thread on one store: pausing, removing records, painting
// under the store's lock and restarting, while thumbnails are being made.
#include "EngineTestSupport.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\n";
}

using namespace enginetest;

TEST_F(EngineTest, PauseThenRemoveWhileTheWorkerRuns) {
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        Write("f" + std::to_string(100 + i) + ".bmp", fixtures::MakeBmp(40 + i, 30, 24));
    CThumbnailEngine engine([] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CBmpLoader>());
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    std::set<std::string> removed;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const int before = Counts(view_).done.load();
        if (pass > 0)
            store_.ClearFiltered(); // a rescan of the same folder
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        // Every few steps: pause, drop one record, read the rest as a paint does, go on.
        while (Counts(view_).done.load() == before) {
            if (engine.Pause(TRUE) == 0) {
                CCriticalSectionLock lock(store_.GetLock());
                int32_t victim = -1;
                for (auto& [id, r] : store_.GetItems()) {
                    if (r->state == kThumbPending && victim < 0)
                        victim = id;
                    if (r->thumbnail && r->thumbnail->dib) {
                        EXPECT_GT(r->thumbnail->width, 0);
                    }
                }
                if (victim >= 0) {
                    removed.insert(store_.GetItem(victim)->name);
                    store_.RemoveItem(victim);
                }
                engine.Pause(FALSE);
            }
            driver_.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        driver_.RunUntilIdle();
        // A rescan lists the files again, removed records included; what remains is done.
        for (auto& [name, r] : Records()) {
            EXPECT_EQ(r.state, kThumbDone) << name;
        }
    }
    EXPECT_FALSE(removed.empty());
    // A stop in the middle of a pass, then the engine's end while nothing runs.
    store_.ClearFiltered();
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(engine.Stop(), 0);
    EXPECT_FALSE(engine.IsRunning());
}
