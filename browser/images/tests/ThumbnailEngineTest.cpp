#include "EngineTestSupport.h"

#include "platform/base/Clock.h"

#include "platform/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define MQ_HAVE_LEAK_CHECK 1
#endif

// GIO's MIME database keeps what it loads on first use for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\n";
}

using namespace enginetest;

namespace {

fixtures::Bytes Bmp(int w, int h) {
    return fixtures::MakeBmp(w, h, 24);
}

bool OwnsBitmap(const CItemInfo& r) {
    return r.thumbnail && r.thumbnail->dib && r.thumbnail->owned;
}

} // namespace

TEST_F(EngineTest, FirstScanThenRescanDecodesOnlyWhatChanged) {
    Write("a.bmp", Bmp(300, 200));
    Write("b.bmp", Bmp(40, 30));
    Write("c.jpg", fixtures::MakeJpeg(320, 240));
    Write("gone.bmp", Bmp(64, 64));
    Write("notes.txt", fixtures::Bytes(10, 'x'));
    fs::create_directory(Path("sub"));
    LoaderLog log;
    {
        CThumbnailEngine engine(CountedLoaders(log));
        EXPECT_EQ(boxes_.Count(), 0u); // every library of the chain is there
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(WaitDone());
        EXPECT_FALSE(engine.IsRunning());

        auto first = Records();
        ASSERT_EQ(first.size(), 5u); // the folder is no item
        struct Expect {
            const char* name;
            int32_t kind;
            bool bitmap;
            int thumbW, thumbH, width, height;
        };
        const Expect expected[] = {
            {"a.bmp", kKindBmp, true, 128, 85, 300, 200}, {"b.bmp", kKindBmp, true, 40, 30, 40, 30},
            {"c.jpg", kKindJpg, true, 128, 96, 320, 240}, {"gone.bmp", kKindBmp, true, 64, 64, 64, 64},
            {"notes.txt", kKindOther, false, 0, 0, 0, 0},
        };
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.name);
            const CItemInfo& r = first.at(e.name);
            EXPECT_EQ(r.kind, e.kind);
            EXPECT_EQ(r.state, kThumbDone);
            ASSERT_NE(r.thumbnail, nullptr);
            EXPECT_EQ(OwnsBitmap(r), e.bitmap);
            if (e.bitmap) {
                CDib dib;
                ASSERT_TRUE(dib.Attach(r.thumbnail->dib));
                EXPECT_EQ(dib.GetWidth(), e.thumbW);
                EXPECT_EQ(dib.GetHeight(), e.thumbH);
                EXPECT_EQ(dib.GetBitCount(), 24);
                dib.Detach();
                EXPECT_EQ(r.thumbnail->width, e.width);
                EXPECT_EQ(r.thumbnail->height, e.height);
            }
        }
        EXPECT_EQ(store_.GetShown().size(), 5u); // the order step showed every record
        // Each stored result invalidated the list and the frame, by way of the queue.
        EXPECT_GE(Counts(list_).paints.load(), 1);
        EXPECT_GE(Counts(frame_).paints.load(), 1);
        EXPECT_EQ(Counts(view_).done.load(), 1);

        // Same folder again: one file changed, one is gone, one is new.
        const HGLOBAL aThumb = first.at("a.bmp").thumbnail->dib;
        const HGLOBAL cThumb = first.at("c.jpg").thumbnail->dib;
        Write("b.bmp", Bmp(50, 30));
        Touch("b.bmp", 10);
        fs::remove(Path("gone.bmp"));
        Write("new.bmp", Bmp(20, 20));
        log.ClearLoaded();
        store_.ClearFiltered();
        ASSERT_FALSE(store_.GetReload());
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(WaitDone(2));
#ifdef MQ_HAVE_LEAK_CHECK
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0); // the gone file's thumbnail was freed
#endif
        auto loaded = log.Loaded();
        std::multiset<std::string> decoded(loaded.begin(), loaded.end());
        // The shell icon of a file without a picture is read again each pass (it is cheap and
        // there is no bitmap to keep); pictures only when they changed or are new.
        EXPECT_EQ(decoded, (std::multiset<std::string>{"b.bmp", "new.bmp", "notes.txt"}));
        auto second = Records();
        ASSERT_EQ(second.size(), 5u);
        EXPECT_EQ(second.count("gone.bmp"), 0u);
        EXPECT_EQ(second.at("a.bmp").thumbnail->dib, aThumb);
        EXPECT_EQ(second.at("c.jpg").thumbnail->dib, cThumb);
        EXPECT_EQ(second.at("b.bmp").thumbnail->width, 50);
        for (auto& [name, r] : second) {
            EXPECT_EQ(r.state, kThumbDone) << name;
        }
    }
    EXPECT_EQ(log.terms, int(CreateLoaders().size())); // the engine's end released each loader once
}

// Two names that differ only in case each keep their own thumbnail, whatever the store's last
// sort was.
TEST_F(EngineTest, RescanFindsCachedThumbnailsAfterAnySort) {
    Write("a.bmp", Bmp(10, 10));
    Write("A.bmp", Bmp(20, 20));
    Write("b.bmp", Bmp(300, 10));
    Write("C.bmp", Bmp(30, 30));
    LoaderLog log;
    CThumbnailStoreAdapter<CItemStore> bySize(store_, [](CItemStore& s) {
        SortRequest sort;
        sort.key = kSortBySize;
        sort.direction = kSortDescending;
        s.Sort(sort);
        s.ApplyFilter(kFilterAll);
    });
    ScanRequest request = Request();
    request.store = &bySize;
    CThumbnailEngine engine(CountedLoaders(log));
    ASSERT_EQ(engine.Start(request), kEngineStarted);
    ASSERT_TRUE(WaitDone());
    std::map<std::string, HGLOBAL> before;
    for (auto& [name, r] : Records())
        before[name] = r.thumbnail->dib;
    ASSERT_EQ(before.size(), 4u);
    EXPECT_NE(before["a.bmp"], before["A.bmp"]);

    log.ClearLoaded();
    store_.ClearFiltered();
    ASSERT_EQ(engine.Start(request), kEngineStarted);
    ASSERT_TRUE(WaitDone(2));
    EXPECT_TRUE(log.Loaded().empty());
    for (auto& [name, r] : Records()) {
        EXPECT_EQ(r.thumbnail->dib, before[name]) << name;
        EXPECT_EQ(r.state, kThumbDone) << name;
    }
    SetSortDirection(kSortAscending);
}

TEST_F(EngineTest, CompletionIsPostedForEveryFinishedPass) {
    struct Case {
        const char* what;
        std::string folder;
        int posted;
    };
    fs::create_directory(Path("empty"));
    const Case cases[] = {
        {"a folder without files", Path("empty"), 1},
        {"a folder that cannot be listed", Path("missing"), 1},
        {"no folder at all", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counts(view_).done = 0;
        LoaderLog log;
        CThumbnailEngine engine(CountedLoaders(log));
        ScanRequest request = Request();
        request.folder = c.folder;
        ASSERT_EQ(engine.Start(request), kEngineStarted);
        WaitDone(1, c.posted ? 20000 : 300);
        EXPECT_EQ(Counts(view_).done.load(), c.posted);
        EXPECT_FALSE(engine.IsRunning());
        EXPECT_FALSE(engine.IsActive());
        EXPECT_EQ(store_.GetTotalCount(), 0);
    }
}

TEST_F(EngineTest, StartWhileRunningChangesNothing) {
    Write("slow.fake", fixtures::Bytes(4, 0));
    LoaderLog log;
    log.blockSuffix = ".fake";
    CThumbnailEngine engine([&log] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CFakeLoader>(".fake", 10, 10, false, log));
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(log.WaitBlocked());
    EXPECT_TRUE(engine.IsRunning());
    ScanRequest other = Request();
    other.folder = "/";
    EXPECT_EQ(engine.Start(other), kEngineAlreadyRunning);
    log.Release();
    ASSERT_TRUE(WaitDone());
    auto records = Records();
    ASSERT_EQ(records.size(), 1u); // still the first folder
    EXPECT_EQ(records.begin()->first, "slow.fake");
    EXPECT_EQ(Counts(view_).done.load(), 1);
}

TEST_F(EngineTest, ThreadThatCannotBeMadeIsReported) {
    Write("a.bmp", Bmp(8, 8));
    LoaderLog log;
    CThumbnailEngine engine(CountedLoaders(log));
    engine.SetThreadLauncher([](std::thread&, std::function<void()>) { return false; });
    EXPECT_EQ(engine.Start(Request()), kEngineNoThread);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(engine.IsActive());
    EXPECT_EQ(engine.Pause(TRUE), 1);
    engine.SetThreadLauncher([](std::thread& t, std::function<void()> body) {
        t = std::thread(std::move(body));
        return true;
    });
    EXPECT_EQ(engine.Start(Request()), kEngineStarted);
    EXPECT_TRUE(WaitDone());
    EXPECT_EQ(Records().at("a.bmp").state, kThumbDone);
}

TEST_F(EngineTest, FileOfMoreThanFourGigabytesKeepsItsSize) {
    constexpr uint64_t kSize = (5ull << 30) + 7;
    {
        const int fd = ::open(Path("big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t(kSize)), 0); // sparse: no blocks are written
        ::close(fd);
    }
    LoaderLog log;
    CThumbnailEngine engine(CountedLoaders(log));
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(WaitDone());
    const CItemInfo r = Records().at("big.bin");
    EXPECT_EQ(r.GetSize(), kSize);
    EXPECT_EQ(r.sizeHigh, DWORD(kSize >> 32));

    ScanRequest request = Request();
    request.keepFileData = 0;
    ASSERT_EQ(engine.MakeItem("big.bin", FILE_ATTRIBUTE_NORMAL, &request), kItemMade);
    ThumbItemInfo info;
    engine.GetItemInfo(info);
    EXPECT_EQ(info.fileSize, kSize);
    EXPECT_EQ(info.fileName, "big.bin");
    EXPECT_EQ(info.kind, kKindOther);
    EXPECT_EQ(info.isImage, 0);
    engine.ResetItemInfo();
}

TEST_F(EngineTest, MakeItemCodes) {
    Write("good.bmp", Bmp(256, 64));
    Write("rle.bmp", fixtures::MakeBmp(16, 16, 8, {.compression = 1}));
    Write("nothumb.fake", fixtures::Bytes(4, 0));
    Write("nosize.zero", fixtures::Bytes(4, 0));
    Write("unclaimed.xyz", fixtures::Bytes(4, 0));
    Write("notes.txt", fixtures::Bytes(4, 0));
    fs::create_directory(Path("sub"));
    LoaderLog log;
    struct Case {
        const char* name;
        DWORD attributes;
        bool withFallback;
        int code;
        int32_t kind;
        int thumbW, thumbH;
    };
    const Case cases[] = {
        {".", FILE_ATTRIBUTE_DIRECTORY, true, kItemSkipped, 0, 0, 0},
        {"..", 0, true, kItemSkipped, 0, 0, 0},
        {"sub", FILE_ATTRIBUTE_DIRECTORY, true, kItemSkipped, 0, 0, 0},
        {"missing.bmp", FILE_ATTRIBUTE_NORMAL, true, kItemCannotOpen, 0, 0, 0},
        {"missing.bmp", INVALID_FILE_ATTRIBUTES, true, kItemCannotOpen, 0, 0, 0},
        {"unclaimed.xyz", FILE_ATTRIBUTE_NORMAL, false, kItemNoLoader, 0, 0, 0},
        {"rle.bmp", FILE_ATTRIBUTE_NORMAL, true, kItemCannotLoad, 0, 0, 0},
        {"nothumb.fake", FILE_ATTRIBUTE_NORMAL, true, kItemCannotLoad, 0, 0, 0}, // MakeThumb fails
        {"nosize.zero", FILE_ATTRIBUTE_NORMAL, true, kItemCannotLoad, 0, 0, 0},  // nothing to fit
        {"good.bmp", FILE_ATTRIBUTE_NORMAL, true, kItemMade, kKindBmp, 128, 32},
        {"notes.txt", FILE_ATTRIBUTE_NORMAL, true, kItemMade, kKindOther, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fallback = c.withFallback;
        CThumbnailEngine engine([&log, fallback] {
            CThumbnailEngine::LoaderList l;
            l.push_back(std::make_unique<CFakeLoader>(".fake", 100, 100, true, log));
            l.push_back(std::make_unique<CFakeLoader>(".zero", 0, 0, false, log));
            l.push_back(std::make_unique<CBmpLoader>());
            if (fallback)
                l.push_back(std::make_unique<CShellIconLoader>());
            return l;
        });
        ScanRequest request = Request();
        EXPECT_EQ(engine.MakeItem(c.name, c.attributes, nullptr), kItemSkipped);
        ASSERT_EQ(engine.MakeItem(c.name, c.attributes, &request), c.code);
        ThumbItemInfo info;
        engine.GetItemInfo(info);
        if (c.code == kItemMade) {
            EXPECT_EQ(info.kind, c.kind);
            EXPECT_EQ(info.isImage, c.kind == kKindOther ? 0 : 1);
            EXPECT_EQ(info.index, -1);
        }
        if (c.thumbW) {
            CDib dib;
            ASSERT_TRUE(dib.Attach(info.thumbnail));
            EXPECT_EQ(dib.GetWidth(), c.thumbW);
            EXPECT_EQ(dib.GetHeight(), c.thumbH);
            EXPECT_EQ(dib.GetBitCount(), 24);
            EXPECT_EQ(dib.GetHeader()->biSizeImage, DWORD(((c.thumbW * 3 + 3) & ~3) * c.thumbH));
            dib.Detach();
            DibFree(info.thumbnail);
        } else {
            EXPECT_EQ(info.thumbnail, nullptr); // a refused thumbnail is freed, not kept
        }
        engine.ResetItemInfo();
    }
}

// A file that cannot be opened when its turn comes gets an empty result and is not tried
// again in this pass; one that fails to load stays to be made.
TEST_F(EngineTest, FilesThatCannotBeOpenedAreMarkedDone) {
    Write("0first.fake", fixtures::Bytes(4, 0));
    Write("fifo.bmp", Bmp(8, 8));
    Write("gone.bmp", Bmp(8, 8));
    Write("rle.bmp", fixtures::MakeBmp(16, 16, 8, {.compression = 1}));
    LoaderLog log;
    log.blockSuffix = ".fake";
    CThumbnailEngine engine([&log] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CFakeLoader>(".fake", 10, 10, false, log));
        l.push_back(std::make_unique<CBmpLoader>());
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(log.WaitBlocked()); // the worker is at the first file; the others are listed
    fs::remove(Path("gone.bmp"));
    fs::remove(Path("fifo.bmp"));
    ASSERT_EQ(mkfifo(Path("fifo.bmp").c_str(), 0644), 0); // opening it would block a reader
    log.Release();
    ASSERT_TRUE(WaitDone());
    auto records = Records();
    for (const char* name : {"gone.bmp", "fifo.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(records.at(name).kind, kKindOther);
        EXPECT_EQ(records.at(name).state, kThumbDone);
        EXPECT_FALSE(OwnsBitmap(records.at(name)));
    }
    EXPECT_EQ(records.at("rle.bmp").state, kThumbPending);
    EXPECT_FALSE(OwnsBitmap(records.at("rle.bmp")));
    EXPECT_EQ(records.at("0first.fake").state, kThumbDone);
}

// A worker held in a decoder that does not listen: Stop gives up after its limit, the worker
// ends later on its own without touching the store or the view, and the engine works again.
TEST_F(EngineTest, StopGivesUpOnADecoderThatBlocks) {
    struct Case {
        const char* name;
        int limitMs;
    };
    const Case cases[] = {{"still.fake", 1000}, {"clip.asf", 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        Write(c.name, fixtures::Bytes(4, 0));
        Write("z.bmp", Bmp(8, 8));
        store_.RemoveAll(1);
        Counts(view_).done = 0;
        LoaderLog log;
        log.blockSuffix = fs::path(c.name).extension().string();
        int made = 0;
        CThumbnailEngine engine([&log, &made] {
            ++made;
            CThumbnailEngine::LoaderList l;
            l.push_back(std::make_unique<CFakeLoader>(".fake", 10, 10, false, log));
            l.push_back(std::make_unique<CFakeLoader>(".asf", 10, 10, false, log, kKindAsf));
            l.push_back(std::make_unique<CBmpLoader>());
            l.push_back(std::make_unique<CShellIconLoader>());
            return l;
        });
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(log.WaitBlocked());
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(engine.Stop(), 0);
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
                .count();
        EXPECT_GE(waited, c.limitMs - 50);
        EXPECT_LT(waited, c.limitMs + 2000);
        EXPECT_FALSE(engine.IsRunning());

        // The store belongs to the user-interface thread again at once.
        store_.RemoveAll(1);
        log.Release();
        ASSERT_TRUE(log.WaitUnblocked()); // the abandoned worker's decode ended
        driver_.RunUntilIdle();
        EXPECT_EQ(Counts(view_).done.load(), 0);
        EXPECT_EQ(store_.GetTotalCount(), 0);

        // A new run uses the same loaders (their start-up messages are not shown again).
        log.blockSuffix.clear();
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(WaitDone());
        EXPECT_EQ(made, 1);
        EXPECT_EQ(Records().at("z.bmp").state, kThumbDone);
    }
}

// While a worker that Stop gave up on still decodes, a new run neither decodes that file
// again nor anything else with the loaders it holds; stopping the new run ends it at once,
// so there is never a second abandoned worker.
TEST_F(EngineTest, ANewRunWaitsForTheAbandonedDecode) {
    Write("a.fake", fixtures::Bytes(4, 0));
    Write("z.bmp", Bmp(8, 8));
    LoaderLog log;
    log.blockSuffix = ".fake";
    int made = 0;
    CThumbnailEngine engine([&log, &made] {
        ++made;
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CFakeLoader>(".fake", 10, 10, false, log));
        l.push_back(std::make_unique<CBmpLoader>());
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(log.WaitBlocked());
    EXPECT_EQ(engine.Stop(), 0); // gives up on the blocked worker
    driver_.RunUntilIdle();
    ASSERT_EQ(Counts(view_).done.load(), 0);

    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    EXPECT_EQ(engine.Stop(), 0);
    driver_.RunUntilIdle();
    // It ended and reported its pass (an abandoned worker reports nothing).
    EXPECT_EQ(Counts(view_).done.load(), 1);
    EXPECT_EQ(log.Loaded(), std::vector<std::string>{"a.fake"});

    log.blockSuffix.clear();
    log.Release();
    ASSERT_TRUE(log.WaitUnblocked());
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(WaitDone(2));
    EXPECT_EQ(made, 1);
    const auto records = Records();
    EXPECT_EQ(records.at("a.fake").state, kThumbDone);
    EXPECT_EQ(records.at("z.bmp").state, kThumbDone);
}

// The worker's pauses, as a clock that only records them sees them: 99 ms after a made
// thumbnail, 1 ms after an icon-only file, and 1 ms after every item, also one that was
// already done.
TEST_F(EngineTest, WorkerPausesAfterEachItem) {
    class RecordingClock final : public Clock {
      public:
        explicit RecordingClock(std::thread::id ui) : m_ui(ui) {}
        uint64_t NowMs() override { return m_now.load(); }
        void Sleep(DWORD ms) override {
            m_now.fetch_add(ms);
            if (std::this_thread::get_id() == m_ui)
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sleeps.push_back(ms);
        }
        std::vector<DWORD> Take() {
            std::lock_guard<std::mutex> lock(m_mutex);
            return std::exchange(m_sleeps, {});
        }

      private:
        std::thread::id m_ui;
        std::atomic<uint64_t> m_now{0};
        std::mutex m_mutex;
        std::vector<DWORD> m_sleeps;
    };
    Write("a.bmp", Bmp(8, 8));
    CThumbnailEngine engine;
    RecordingClock clock(std::this_thread::get_id());
    Clock* previous = SetClock(&clock);
    struct Restore {
        Clock* previous;
        ~Restore() { SetClock(previous); }
    } restore{previous};

    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(WaitDone(1));
    EXPECT_EQ(clock.Take(), (std::vector<DWORD>{99, 1}));

    // A rescan with the picture's item done already: only the pause after the item.
    store_.ClearFiltered();
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(WaitDone(2));
    EXPECT_EQ(clock.Take(), (std::vector<DWORD>{1}));

    store_.RemoveAll(1);
    fs::remove(Path("a.bmp"));
    Write("notes.txt", fixtures::Bytes(4, 'x'));
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(WaitDone(3));
    EXPECT_EQ(clock.Take(), (std::vector<DWORD>{1, 1}));
}

TEST_F(EngineTest, PauseWaitsForThePausePoint) {
    Write("0first.fake", fixtures::Bytes(4, 0));
    for (int i = 0; i < 5; ++i)
        Write("p" + std::to_string(i) + ".bmp", Bmp(8, 8));
    LoaderLog log;
    log.blockSuffix = ".fake";
    CThumbnailEngine engine([&log] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CFakeLoader>(".fake", 10, 10, false, log));
        l.push_back(std::make_unique<CCountingLoader>(std::make_unique<CBmpLoader>(), log));
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    ASSERT_EQ(engine.Start(Request()), kEngineStarted);
    ASSERT_TRUE(log.WaitBlocked());
    std::atomic<bool> paused{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(paused.load()); // Pause is still waiting while the decoder runs
        log.Release();
    });
    EXPECT_EQ(engine.Pause(TRUE), 0);
    paused = true;
    releaser.join();
    // Parked before the second file: while it is parked the other records go, so a worker
    // that went on would have decoded one of them. At the end of the pass only the first
    // file was ever decoded.
    {
        CCriticalSectionLock lock(store_.GetLock());
        std::vector<int32_t> ids;
        for (auto& [id, r] : store_.GetItems())
            if (r->name != "0first.fake")
                ids.push_back(id);
        for (int32_t id : ids)
            store_.RemoveItem(id);
    }
    EXPECT_EQ(engine.Pause(FALSE), 0);
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(log.Loaded().size(), 1u); // the removed records were skipped
    EXPECT_EQ(store_.GetTotalCount(), 1);
}

// A file takes the cached thumbnail of its own name first; one of a name that differs only in
// case is taken only when no file of that exact name wants it.
TEST_F(EngineTest, RescanGivesEachNameItsOwnThumbnail) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> decoded;
        std::map<std::string, std::string> reused; // new name -> name whose thumbnail it keeps
    };
    const Case cases[] = {
        {"a file of the other case appears with the same time",
         [this] {
             Write("A.bmp", fixtures::MakeBmp(20, 20, 24));
             struct stat st {};
             ASSERT_EQ(stat(Path("a.bmp").c_str(), &st), 0);
             struct timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, Path("A.bmp").c_str(), times, 0), 0);
         },
         {"A.bmp"},
         {{"a.bmp", "a.bmp"}}},
        {"the file is renamed to the other case",
         [this] { fs::rename(Path("a.bmp"), Path("A.bmp")); },
         {},
         {{"A.bmp", "a.bmp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        store_.RemoveAll(1);
        Counts(view_).done = 0;
        Write("a.bmp", Bmp(10, 10));
        LoaderLog log;
        CThumbnailEngine engine(CountedLoaders(log));
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(WaitDone());
        std::map<std::string, HGLOBAL> before;
        for (auto& [name, r] : Records())
            before[name] = r.thumbnail->dib;
        c.change();
        log.ClearLoaded();
        store_.ClearFiltered();
        ASSERT_EQ(engine.Start(Request()), kEngineStarted);
        ASSERT_TRUE(WaitDone(2));
        EXPECT_EQ(log.Loaded(), c.decoded);
        auto after = Records();
        for (auto& [now, was] : c.reused)
            EXPECT_EQ(after.at(now).thumbnail->dib, before.at(was)) << now;
        for (auto& [name, r] : after)
            EXPECT_TRUE(OwnsBitmap(r)) << name;
    }
}
