// The list's walks over the records while the thumbnail engine rescans the folder: the
// rescan takes every record out of the store and puts them back, so each count, flag change
// and paint must hold the store's lock. Run under the thread-sanitizer build.
#include "ListFixture.h"

#include "browser/images/Loaders.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/images/ThumbnailStore.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <filesystem>
#include <unistd.h>

using namespace listtest;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgio-2.0.so\nleak:libfontconfig.so\nleak:libpango\n";
}
#endif

namespace {

// Counts the engine's end-of-pass messages.
class CDoneCounter : public CWnd {
  public:
    int done = 0;

  protected:
    LRESULT OnDone(WPARAM, LPARAM) {
        ++done;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDoneCounter, CWnd)
ON_MESSAGE(WM_THUMBNAILS_DONE, OnDone)
END_MESSAGE_MAP()

} // namespace

TEST_F(ListTest, CountsFlagsAndPaintsHoldTheLockWhileTheEngineRescans) {
    const fs::path folder = fs::temp_directory_path() / ("mq-list-threads-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    constexpr int kFiles = 60;
    for (int i = 0; i < kFiles; ++i)
        ASSERT_TRUE(fixtures::WriteFile((folder / ("f" + std::to_string(100 + i) + ".bmp")).string(),
                                        fixtures::MakeBmp(40 + i, 30, 24)));
    list_.SetFolder(folder.string());
    CDoneCounter receiver;
    ASSERT_TRUE(receiver.CreateEx(0, AfxRegisterWndClass(0), "done", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    CThumbnailStoreAdapter<CItemStore> adapter(list_.GetStore());
    CThumbnailEngine engine([] {
        CThumbnailEngine::LoaderList l;
        l.push_back(std::make_unique<CBmpLoader>());
        l.push_back(std::make_unique<CShellIconLoader>());
        return l;
    });
    ScanRequest request;
    request.folder = folder.string();
    request.view = receiver.GetSafeHwnd();
    request.store = &adapter;
    request.cellWidth = request.cellHeight = 128;
    request.listWindow = list_.GetSafeHwnd();

    constexpr int kPasses = 4; // one full scan, then rescans that keep the thumbnails
    int rounds = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        SCOPED_TRACE(pass);
        if (pass > 0)
            list_.GetStore().ClearFiltered();
        ASSERT_EQ(engine.Start(request), kEngineStarted);
        // Right away, while the worker lists the folder again (it takes every record out
        // of the store and puts it back): only the counters, nothing else that locks.
        int total = 0;
        for (int i = 0; i < 500; ++i)
            total += list_.GetSelectedCount();
        EXPECT_GE(total, 0);
        while (receiver.done <= pass) {
            const int shown = list_.GetItemCount();
            EXPECT_LE(list_.GetSelectedCount(), list_.GetTotalCount());
            EXPECT_LE(list_.GetShownSelectedCount(), shown);
            if (shown > 0) {
                list_.SetItemFlags(rounds % shown, kItemSelected, 3);
                list_.GetItemFlags(rounds % shown);
                list_.SelectRange(0, 3);
            }
            list_.UpdateScrollBar();
            list_.Redraw();
            driver_.RunUntilIdle();
            ++rounds;
        }
    }
    engine.Stop();
    EXPECT_EQ(list_.GetItemCount(), kFiles);
    list_.GetStore().Lock();
    for (const auto& [id, record] : list_.GetStore().GetItems())
        EXPECT_EQ(record->state, kThumbDone) << record->name;
    list_.GetStore().Unlock();
    EXPECT_GT(rounds, kPasses);
    list_.GetStore().RemoveAll(1);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
