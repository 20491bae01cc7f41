// The worker and the user-interface thread on one store: pausing, removing records, painting
// under the store's lock and restarting, while thumbnails are being made.
#include "EngineTestSupport.h"

#include "platform/base/Files.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\n";
}

using namespace enginetest;

TEST_F(EngineTest, PauseThenRemoveWhileTheWorkerRuns) {
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        Write("f" + std::to_string(100 + i) + ".bmp", fixtures::MakeBmp(40 + i, 30, 24));
    LoaderLog log;
    CThumbnailEngine engine([&log] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CCountingLoader>(std::make_unique<CBmpLoader>(), log));
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    std::set<std::string> removed;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const int before = Counts(view_).done.load();
        if (pass > 0)
            store_.ClearFiltered(); // a rescan of the same folder
        if (pass == 0) {
            std::lock_guard<std::mutex> hold(log.mutex);
            log.blockSuffix = "f130.bmp";
        }
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        if (pass == 0) {
            // However fast the worker is, one record goes while it is busy in the middle of
            // the folder: it is held in the load of f130 while f131 is dropped.
            ASSERT_TRUE(log.WaitBlocked());
            {
                CCriticalSectionLock lock(store_.GetLock());
                for (auto& [id, r] : store_.GetItems())
                    if (r->name == "f131.bmp" && r->state == kThumbPending) {
                        removed.insert(r->name);
                        store_.RemoveItem(id);
                        break;
                    }
            }
            log.Release();
        }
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

// What the user-interface thread does to a running engine besides pausing: a synchronous
// record of one file (the loaders are shared with the worker), a stop while the worker is
// parked, and the engine's end while it is parked. Each leaves the engine and the store sound.
TEST_F(EngineTest, UserInterfaceCallsWhileTheWorkerRuns) {
    constexpr int kFiles = 40;
    for (int i = 0; i < kFiles; ++i)
        Write("g" + std::to_string(100 + i) + ".bmp", fixtures::MakeBmp(30 + i, 20, 24));
    const auto loaders = [] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CBmpLoader>());
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    };
    enum class Action { MakeItemAlongside, StopWhileParked, DestroyWhileParked };
    const struct {
        const char* what;
        Action action;
    } cases[] = {
        {"a synchronous record while the worker decodes", Action::MakeItemAlongside},
        {"a stop while the worker is parked", Action::StopWhileParked},
        {"the engine's end while the worker is parked", Action::DestroyWhileParked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store_.RemoveAll(1);
        Counts(view_).done = 0;
        auto engine = std::make_unique<CThumbnailEngine>(loaders);
        ASSERT_EQ(engine->Start(Request()), kEngineStarted);
        switch (c.action) {
        case Action::MakeItemAlongside: {
            ScanRequest request = Request();
            request.keepFileData = 0;
            int rounds = 0;
            while (Counts(view_).done.load() == 0) {
                const std::string name = "g" + std::to_string(100 + rounds % kFiles) + ".bmp";
                ASSERT_EQ(engine->MakeItem(name, FILE_ATTRIBUTE_NORMAL, &request), kItemMade);
                ThumbItemInfo info;
                engine->GetItemInfo(info);
                engine->ResetItemInfo();
                EXPECT_EQ(info.fileName, name);
                EXPECT_EQ(info.width, 30 + rounds % kFiles);
                DibFree(info.thumbnail);
                ++rounds;
                driver_.RunUntilIdle();
            }
            for (auto& [name, r] : Records()) {
                EXPECT_EQ(r.state, kThumbDone) << name;
            }
            break;
        }
        case Action::StopWhileParked:
            ASSERT_EQ(engine->Pause(TRUE), 0);
            EXPECT_EQ(engine->Stop(), 0);
            EXPECT_FALSE(engine->IsRunning());
            EXPECT_EQ(engine->Pause(FALSE), 1);
            // A stopped pass still reports its end.
            driver_.RunUntilIdle();
            EXPECT_EQ(Counts(view_).done.exchange(0), 1);
            // The next pass starts from a clean gate and goes to the end.
            store_.ClearFiltered();
            ASSERT_EQ(engine->Start(Request()), kEngineStarted);
            ASSERT_TRUE(WaitDone());
            for (auto& [name, r] : Records()) {
                EXPECT_EQ(r.state, kThumbDone) << name;
            }
            break;
        case Action::DestroyWhileParked:
            ASSERT_EQ(engine->Pause(TRUE), 0);
            engine.reset();
            driver_.RunUntilIdle();
            EXPECT_EQ(store_.GetTotalCount(), kFiles); // listed before the worker parked
            break;
        }
        engine.reset();
    }
}
