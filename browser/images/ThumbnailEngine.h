// The thumbnail engine: fills the item store of a folder on one worker thread and makes a
// 24-bit thumbnail for every file, so the view can show the folder at once and paint the
// thumbnails as they arrive. Other code also uses it synchronously (MakeItem) to make the
// result record of a single file.
//
// Threads: Start, Stop, Pause and the destructor run on the user-interface thread. The worker
// touches the store only under its lock and the windows only by posting and invalidating
// (which hands the area to the user-interface thread); it is asked to stop and joined, never
// killed. A worker that does not end within the stop limit (a decoder that
// cannot be interrupted) is left to finish on its own with the state of its run, which
// nothing else touches any more; it then stores and posts nothing. The loaders are made once;
// until such a worker's decode ends, the next worker (and MakeItem) waits for them.
#pragma once

#include "browser/images/ImageLoader.h"
#include "browser/images/ThumbItemInfo.h"
#include "browser/images/ThumbnailStore.h"
#include "platform/base/WinTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CThumbnailEngine;

// Posted to the request's view, both parameters 0, when the worker has gone over the folder.
constexpr UINT WM_THUMBNAILS_DONE = 0x8101;

// Start results.
constexpr int kEngineStarted = 0;
constexpr int kEngineNoThread = 1;
constexpr int kEngineAlreadyRunning = 2;

// MakeItem results.
constexpr int kItemMade = 0;
constexpr int kItemSkipped = 1; // "." or "..", a folder, or no request
constexpr int kItemCannotOpen = 2;
constexpr int kItemNoLoader = 3;
constexpr int kItemCannotLoad = 4; // the loader cannot load it or make its thumbnail

// The folder scan the view asks for (the engine keeps its own copy).
struct ScanRequest {
    std::string folder;
    HWND view = nullptr; // receives WM_THUMBNAILS_DONE
    IThumbnailStore* store = nullptr;
    std::thread::id threadId; // of the caller, written by Start and MakeItem
    int32_t cellWidth = 0;    // the box thumbnails are fitted into
    int32_t cellHeight = 0;
    // 0: MakeItem reads the file's name, size and time again after making the result.
    int32_t keepFileData = 1;
    int32_t extraFlag1 = 1;             // not read by the engine
    int32_t extraFlag2 = 1;             // not read by the engine
    CThumbnailEngine* engine = nullptr; // set by Start and MakeItem
    // Invalidated after each stored result: the list control and the main frame's window.
    HWND listWindow = nullptr;
    HWND frameWindow = nullptr;
};

class CThumbnailEngine {
  public:
    using LoaderList = std::vector<std::unique_ptr<CImageLoader>>;
    // Makes the loader chain, each loader initialised, in claim order; the last one is the
    // fallback that claims every file.
    using LoaderFactory = std::function<LoaderList()>;
    // Starts `body` on a new operating-system thread; false when the thread cannot be made.
    using ThreadLauncher = std::function<bool(std::thread& thread, std::function<void()> body)>;

    // The browser's loaders (their Init messages are shown here).
    CThumbnailEngine();
    explicit CThumbnailEngine(LoaderFactory factory);
    ~CThumbnailEngine();
    CThumbnailEngine(const CThumbnailEngine&) = delete;
    CThumbnailEngine& operator=(const CThumbnailEngine&) = delete;

    // kEngineStarted, kEngineNoThread or kEngineAlreadyRunning (nothing changed then).
    int Start(const ScanRequest& request);
    // Asks the worker to stop and waits for it: 1 s, or 10 s while it reads an .asf file.
    // Must not be called with the store's lock held. 0.
    int Stop();
    // Ends the run (from the user-interface thread: Stop). 0.
    int Finish();
    // TRUE: returns once the worker has reached its pause point (before the next item) or
    // has ended, so records may be removed safely. FALSE: lets it go on. 1 when not running.
    int Pause(BOOL pause);
    BOOL IsRunning() const;
    BOOL SetActive(BOOL value);
    BOOL IsActive() const { return m_active.load() ? TRUE : FALSE; }

    // Makes the result record of one file of the request's folder into the engine's current
    // record (GetItemInfo). One of the kItem codes.
    int MakeItem(const std::string& name, DWORD attributes, ScanRequest* request);
    // A copy of the current record; whoever keeps its thumbnail calls ResetItemInfo after.
    void GetItemInfo(ThumbItemInfo& out) const { out = m_info; }
    void ResetItemInfo();
    // The first loader that claims the open file, or none.
    CImageLoader* FindDecoder(CImageFile& file);

    // Thumbnails stored during the current run.
    int GetStoredCount() const;
    // How worker threads are started (tests make it fail).
    void SetThreadLauncher(ThreadLauncher launcher) { m_launcher = std::move(launcher); }

    // Stop waits this long for the worker, and this long while it reads an .asf file.
    static constexpr DWORD kStopWaitMs = 1000;
    // The worker's pauses, which leave the user-interface thread room: after a thumbnail was
    // made, after an icon-only file, and after every item.
    static constexpr DWORD kPauseAfterThumbnailMs = 99;
    static constexpr DWORD kPauseAfterIconMs = 1;
    static constexpr DWORD kPauseAfterItemMs = 1;
    static constexpr DWORD kStopWaitAsfMs = 10000;

    struct LoaderChain;
    struct Run;

  private:
    // The one chain, made with the engine.
    std::shared_ptr<LoaderChain> Chain();
    void JoinEndedWorker();

    LoaderFactory m_factory;
    std::shared_ptr<LoaderChain> m_chain;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
    ThreadLauncher m_launcher;
    std::atomic<bool> m_active{false};
    ScanRequest m_request; // the copy of the last Start
    ThumbItemInfo m_info;  // the synchronous MakeItem's record
};
