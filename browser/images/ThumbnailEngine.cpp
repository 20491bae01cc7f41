#include "browser/images/ThumbnailEngine.h"

#include "browser/images/Dib.h"
#include "browser/images/DibHolder.h"
#include "browser/images/ImageFile.h"
#include "browser/images/Loaders.h"
#include "browser/images/PathUtil.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "platform/ui/system/Window.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>

// One loader chain, made once with the engine (the loaders show their start-up messages only
// then). A loader serves one file at a time, so whoever decodes takes the chain first. A
// worker that Stop gave up on keeps it until its decode ends; a new worker waits for it
// there, so a file is never decoded twice at once and no second worker is ever abandoned
// (a waiting worker gives up the wait as soon as it is asked to stop).
struct CThumbnailEngine::LoaderChain {
    LoaderList loaders;

    explicit LoaderChain(LoaderList list) : loaders(std::move(list)) {}
    ~LoaderChain() {
        for (auto& loader : loaders)
            loader->Term();
    }
    CImageLoader* Fallback() const { return loaders.empty() ? nullptr : loaders.back().get(); }

    // Waits until nobody uses the chain and takes it; false, not taken, once `quit` is set.
    bool Take(const std::atomic<bool>* quit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [&] { return !m_busy || (quit && quit->load()); });
        if (m_busy)
            return false;
        m_busy = true;
        return true;
    }
    void Give() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_freed.notify_all();
    }
    // Lets a waiter see that it was asked to quit.
    void Wake() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_freed.notify_all();
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_busy = false;
};

namespace {

class ChainUse {
  public:
    ChainUse(CThumbnailEngine::LoaderChain& chain, const std::atomic<bool>* quit)
        : m_chain(chain), m_taken(chain.Take(quit)) {}
    ~ChainUse() {
        if (m_taken)
            m_chain.Give();
    }
    ChainUse(const ChainUse&) = delete;
    ChainUse& operator=(const ChainUse&) = delete;
    explicit operator bool() const { return m_taken; }

  private:
    CThumbnailEngine::LoaderChain& m_chain;
    bool m_taken;
};

// MakeItem's result when a stopping worker gave up waiting for the chain: nothing was tried.
constexpr int kItemNotTried = -1;

} // namespace

// Everything one worker run uses. The engine and the worker share it; once the engine has
// given up waiting (abandoned), only the worker touches it, and the worker no longer touches
// the store, the windows or the engine.
struct CThumbnailEngine::Run {
    ScanRequest request;
    std::shared_ptr<LoaderChain> chain;
    std::atomic<bool>* active = nullptr; // the engine's; only under `owner` while not abandoned

    // The pause gate and the end of the worker.
    std::mutex gate;
    std::condition_variable changed;
    bool pauseRequested = false;
    bool parked = false;
    bool ended = false;

    std::atomic<bool> exit{false};
    std::atomic<bool> running{false};
    std::atomic<bool> asf{false};
    std::atomic<int> stored{0};

    // Held by the worker whenever it touches anything outside this record; the engine sets
    // `abandoned` under it, so after that the worker touches nothing outside.
    std::mutex owner;
    bool abandoned = false;

    ThumbItemInfo info; // the result the worker is working on

    ~Run() {
        if (info.thumbnail)
            DibFree(info.thumbnail);
    }
};

namespace {

// The worker's new pixels for a window: invalidating from the worker hands the area to the
// user-interface thread, which merges it into the window's update region.
void InvalidateFromWorker(HWND target) {
    if (target)
        InvalidateRect(target, nullptr, TRUE);
}

// The entry that names exactly this path; false when there is none (a name with wildcard
// characters must not find some other file).
bool LookUpExactly(const std::string& path, const std::string& name, FindData& out) {
    return FindFirst(path, out) && out.name == name;
}

DWORD AttributesOf(const std::string& path, const std::string& name) {
    FindData found;
    return LookUpExactly(path, name, found) ? found.attributes : INVALID_FILE_ATTRIBUTES;
}

void ResetInfo(ThumbItemInfo& info) {
    info.fileName.clear();
    info.thumbnail = nullptr;
    info.isImage = -1;
    info.index = -1;
    info.kind = 0;
    info.fileSize = 0;
    info.lastWrite = FILETIME{};
}

void DiscardThumbnail(ThumbItemInfo& info) {
    if (info.thumbnail)
        DibFree(info.thumbnail);
    info.thumbnail = nullptr;
}

CImageLoader* FindDecoderIn(CThumbnailEngine::LoaderChain& chain, CImageFile& file,
                            const ScanRequest* request) {
    const std::string name = file.GetFileName();
    if (!file.IsOpen() || name == "." || name == "..")
        return nullptr;
    for (auto& loader : chain.loaders) {
        if (!file.SeekToBegin())
            return nullptr;
        if (loader->IsMine(file, request))
            return loader.get();
    }
    return nullptr;
}

// Makes the result record of one file with the chain's loaders.
int MakeItemWith(CThumbnailEngine::LoaderChain& chain, const ScanRequest& request, const std::string& name,
                 DWORD attributes, ThumbItemInfo& info, const std::atomic<bool>* quit = nullptr) {
    if (name == "." || name == "..")
        return kItemSkipped;
    // Attributes that cannot be read say nothing about a folder: the open below decides.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return kItemSkipped;
    const std::string path = JoinPath(request.folder, name);
    ChainUse use(chain, quit);
    if (!use)
        return kItemNotTried;
    CImageFile file;
    if (!file.Open(path))
        return kItemCannotOpen;
    CImageLoader* loader = FindDecoderIn(chain, file, &request);
    if (!loader)
        return kItemNoLoader;
    file.SeekToBegin();
    info.enlarge = 0;
    if (loader->Load(file, info) != 0) {
        loader->Free();
        return kItemCannotLoad;
    }
    info.index = -1;
    info.thumbnail = nullptr;
    if (info.kind != kKindOther) {
        // A picture whose size cannot be fitted, or whose thumbnail cannot be made, is not
        // made: it stays to be made instead of being marked done with an empty picture.
        RECT fit{};
        if (CalcFitRect(&fit, request.cellWidth, request.cellHeight, info.width, info.height, info.enlarge) !=
            0) {
            loader->Free();
            return kItemCannotLoad;
        }
        HGLOBAL thumb = DibCreate(fit.right - fit.left, fit.bottom - fit.top, 24);
        if (!thumb || loader->MakeThumb(thumb, request.cellWidth, request.cellHeight, 0, info) != 0) {
            if (thumb)
                DibFree(thumb);
            loader->Free();
            return kItemCannotLoad;
        }
        info.thumbnail = thumb;
    }
    loader->Free();
    info.isImage = loader == chain.Fallback() ? 0 : 1;
    if (request.keepFileData == 0) {
        FindData found;
        if (LookUpExactly(path, name, found)) {
            info.fileName = found.name;
            info.fileSize = found.size;
            info.lastWrite = found.lastWriteTime;
        }
    }
    return kItemMade;
}

// Holds the run's owner lock and the store's lock. The store's lock is only tried while the
// owner lock is held, so a user-interface thread that holds the store's lock while it waits
// for the owner lock (abandoning the worker) can never deadlock with it.
class StoreSection {
  public:
    explicit StoreSection(CThumbnailEngine::Run& run) : m_run(run) {}
    ~StoreSection() {
        if (m_storeLocked)
            m_run.request.store->GetLock().Unlock();
    }
    StoreSection(const StoreSection&) = delete;
    StoreSection& operator=(const StoreSection&) = delete;

    // False when the run was abandoned: nothing outside it may be touched.
    bool Enter() {
        for (;;) {
            m_owner = std::unique_lock<std::mutex>(m_run.owner);
            if (m_run.abandoned) {
                m_owner.unlock();
                return false;
            }
            if (m_run.request.store->GetLock().TryLock()) {
                m_storeLocked = true;
                return true;
            }
            m_owner.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    CThumbnailEngine::Run& m_run;
    std::unique_lock<std::mutex> m_owner;
    bool m_storeLocked = false;
};

// Sleeps through the installed clock, unless the run was abandoned (false then): a clock that
// a test installed may be gone by the time an abandoned worker wakes.
bool PaceOrQuit(CThumbnailEngine::Run& run, DWORD ms) {
    std::lock_guard<std::mutex> owner(run.owner);
    if (run.abandoned)
        return false;
    Sleep(ms);
    return true;
}

// A rescan's knowledge of the records it replaces, by name as the one case-fold compare
// orders them.
struct CachedThumbnail {
    std::string name;
    CDibHolder* holder = nullptr; // none once taken
    int32_t kind = kKindOther;
    uint32_t flags = 0;
    FILETIME lastWrite{};
};
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
};
using ThumbnailCache = std::multimap<std::string, CachedThumbnail, NoCaseLess>;

// The cached entry for a name whose holder is still there: with `exact`, only the entry of
// exactly that name; else one whose name differs only in case.
CachedThumbnail* FindCachedThumbnail(ThumbnailCache& cache, const std::string& name, bool exact) {
    auto [first, last] = cache.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second.holder && (it->second.name == name) == exact)
            return &it->second;
    return nullptr;
}

void FreeHolder(CDibHolder* holder) {
    if (holder) {
        holder->Free();
        delete holder;
    }
}

bool HolderOwnsBitmap(const CDibHolder* holder) {
    return holder && holder->dib && holder->owned;
}

CItemInfo* NewRecord(const FindData& entry) {
    auto* record = new CItemInfo;
    record->name = entry.name;
    record->SetSize(entry.size);
    record->lastWrite = entry.lastWriteTime;
    record->state = kThumbPending;
    return record;
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

void FirstScan(CThumbnailEngine::Run& run, const std::vector<FindData>& entries) {
    IThumbnailStore& store = *run.request.store;
    for (const FindData& entry : entries) {
        if (run.exit.load())
            break;
        if (entry.isFolder || entry.name == "." || entry.name == "..")
            continue;
        CItemInfo* record = NewRecord(entry);
        record->thumbnail = new CDibHolder;
        store.AddItem(record, -1);
    }
}

void Rescan(CThumbnailEngine::Run& run, const std::vector<FindData>& entries) {
    IThumbnailStore& store = *run.request.store;
    ThumbnailCache cache;
    std::vector<int32_t> ids;
    store.GetIds(ids);
    for (int32_t id : ids) {
        const CItemInfo* record = store.GetItem(id);
        if (!record)
            continue;
        CachedThumbnail entry{record->name, record->thumbnail, record->kind, record->flags,
                              record->lastWrite};
        cache.emplace(record->name, entry);
    }
    store.RemoveAll(0);
    // Each file first takes the entry of its own name, and only then may a file take an entry
    // whose name differs only in case (a card renamed on a system that ignores case): on a
    // file system that keeps "a.jpg" and "A.jpg" apart each keeps its own thumbnail.
    struct Listed {
        CItemInfo* record;
        CachedThumbnail* hit;
        CDibHolder* holder;
    };
    std::vector<Listed> listed;
    for (const FindData& entry : entries) {
        if (run.exit.load())
            break;
        if (entry.isFolder || entry.name == "." || entry.name == "..")
            continue;
        listed.push_back({NewRecord(entry), nullptr, nullptr});
    }
    for (bool exact : {true, false})
        for (Listed& l : listed)
            if (!l.hit)
                if (CachedThumbnail* hit = FindCachedThumbnail(cache, l.record->name, exact)) {
                    l.hit = hit;
                    l.holder = hit->holder;
                    hit->holder = nullptr; // taken: not freed below, not found again
                }
    for (Listed& l : listed) {
        CItemInfo* record = l.record;
        if (l.hit) {
            if (SameTime(l.hit->lastWrite, record->lastWrite)) {
                record->thumbnail = l.holder;
                record->state = HolderOwnsBitmap(l.holder) ? kThumbDone : kThumbPending;
            } else {
                FreeHolder(l.holder);
                record->thumbnail = new CDibHolder;
            }
            record->kind = l.hit->kind;
            record->flags = l.hit->flags;
        } else {
            record->thumbnail = new CDibHolder;
            record->kind = kKindOther;
            record->flags = 0;
        }
        store.AddItem(record, -1);
    }
    // The files that are gone.
    for (auto& [name, entry] : cache)
        FreeHolder(entry.holder);
}

// Blocks at the pause point while a pause is asked for (and no exit).
void WaitAtPausePoint(CThumbnailEngine::Run& run) {
    std::unique_lock<std::mutex> lock(run.gate);
    while (run.pauseRequested && !run.exit.load()) {
        run.parked = true;
        run.changed.notify_all();
        run.changed.wait(lock);
    }
    run.parked = false;
}

// The result into the item of `id`, when that item still holds the same file.
bool StoreResult(CThumbnailEngine::Run& run, int32_t id, const std::string& name, bool counted) {
    StoreSection section(run);
    if (!section.Enter())
        return false;
    CItemInfo* record = run.request.store->GetItem(id);
    if (!record || record->name != name) {
        DiscardThumbnail(run.info); // removed or replaced meanwhile
        return true;
    }
    record->kind = run.info.kind;
    if (!record->thumbnail)
        record->thumbnail = new CDibHolder;
    record->thumbnail->Assign(run.info);
    run.info.thumbnail = nullptr; // the holder has it now
    record->state = kThumbDone;
    InvalidateFromWorker(run.request.listWindow);
    InvalidateFromWorker(run.request.frameWindow);
    if (counted)
        run.stored.fetch_add(1);
    return true;
}

// Clears the run's flags the way the worker ends a run.
void FinishOnWorker(CThumbnailEngine::Run& run) {
    {
        std::lock_guard<std::mutex> lock(run.gate);
        run.pauseRequested = false;
        run.exit = true;
    }
    run.changed.notify_all();
    run.running = false;
    {
        std::lock_guard<std::mutex> owner(run.owner);
        if (!run.abandoned && run.active)
            run.active->store(false);
    }
    run.stored = 0;
    run.asf = false;
}

// 0 done, 3 the folder cannot be listed or the run was stopped during the scan.
int LoadAll(CThumbnailEngine::Run& run) {
    const ScanRequest& request = run.request;
    std::vector<FindData> entries;
    if (ListFolder(request.folder, entries) != FileError::None) {
        run.running = false;
        std::lock_guard<std::mutex> owner(run.owner);
        if (!run.abandoned && run.active)
            run.active->store(false);
        return 3;
    }
    {
        StoreSection section(run);
        if (!section.Enter())
            return 3;
        if (request.store->GetReload())
            FirstScan(run, entries);
        else
            Rescan(run, entries);
    }
    if (run.exit.load())
        return 3;
    std::vector<int32_t> ids;
    {
        StoreSection section(run);
        if (!section.Enter())
            return 3;
        request.store->ApplyViewOrder();
        InvalidateFromWorker(request.listWindow);
        if (!run.running.load())
            return 0;
        request.store->GetIds(ids);
    }
    for (int32_t id : ids) {
        WaitAtPausePoint(run);
        if (run.exit.load())
            break;
        std::string name;
        bool wanted = false;
        {
            StoreSection section(run);
            if (!section.Enter())
                return 3;
            const CItemInfo* record = request.store->GetItem(id);
            if (record) {
                name = record->name;
                wanted = record->state == kThumbPending || !HolderOwnsBitmap(record->thumbnail);
            }
        }
        if (wanted) {
            const std::string path = JoinPath(request.folder, name);
            const DWORD attributes = AttributesOf(path, name);
            run.asf =
                name.size() >= 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".asf");
            const int made = MakeItemWith(*run.chain, request, name, attributes, run.info, &run.exit);
            if (made == kItemNotTried)
                break; // stopped while another worker still decoded
            if (!PaceOrQuit(run, run.info.kind == kKindOther ? CThumbnailEngine::kPauseAfterIconMs
                                                             : CThumbnailEngine::kPauseAfterThumbnailMs))
                return 3;
            const bool notFolder =
                attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
            if (made == kItemMade) {
                if (!StoreResult(run, id, name, true))
                    return 3;
            } else if (made == kItemCannotOpen && notFolder) {
                // Not retried in this pass: an empty result, marked done.
                DiscardThumbnail(run.info);
                run.info.kind = kKindOther;
                if (!StoreResult(run, id, name, false))
                    return 3;
            } else {
                DiscardThumbnail(run.info);
            }
            ResetInfo(run.info);
            run.asf = false;
        }
        if (!PaceOrQuit(run, CThumbnailEngine::kPauseAfterItemMs))
            return 3;
        if (!run.running.load())
            break;
    }
    return 0;
}

int WorkerBody(CThumbnailEngine::Run& run) {
    const ScanRequest& request = run.request;
    if (!request.engine)
        return 1;
    if (request.folder.empty() || !request.store) {
        FinishOnWorker(run);
        return 1;
    }
    const int result = LoadAll(run);
    FinishOnWorker(run);
    std::lock_guard<std::mutex> owner(run.owner);
    if (!run.abandoned)
        PostMessage(request.view, WM_THUMBNAILS_DONE, 0, 0);
    return result;
}

void WorkerMain(const std::shared_ptr<CThumbnailEngine::Run>& run) {
    WorkerBody(*run);
    std::lock_guard<std::mutex> lock(run->gate);
    run->ended = true;
    run->parked = false;
    run->changed.notify_all();
}

bool LaunchThread(std::thread& thread, std::function<void()> body) {
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

} // namespace

CThumbnailEngine::CThumbnailEngine() : CThumbnailEngine(LoaderFactory(CreateLoaders)) {}

CThumbnailEngine::CThumbnailEngine(LoaderFactory factory)
    : m_factory(std::move(factory)), m_launcher(LaunchThread) {
    m_chain = std::make_shared<LoaderChain>(m_factory ? m_factory() : LoaderList{});
    ResetInfo(m_info);
    m_request.engine = this;
}

CThumbnailEngine::~CThumbnailEngine() {
    Stop();
    JoinEndedWorker();
}

std::shared_ptr<CThumbnailEngine::LoaderChain> CThumbnailEngine::Chain() {
    return m_chain;
}

void CThumbnailEngine::JoinEndedWorker() {
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

int CThumbnailEngine::Start(const ScanRequest& request) {
    if (IsRunning())
        return kEngineAlreadyRunning;
    JoinEndedWorker(); // a previous worker may still be posting its completion
    if (&request != &m_request)
        m_request = request;
    m_request.threadId = std::this_thread::get_id();
    m_request.engine = this;

    auto run = std::make_shared<Run>();
    run->request = m_request;
    run->chain = Chain();
    run->active = &m_active;
    ResetInfo(run->info);
    run->running = true;
    const bool wasActive = m_active.exchange(true);
    m_run = run;
    std::thread thread;
    if (!m_launcher || !m_launcher(thread, [run] { WorkerMain(run); })) {
        m_run.reset();
        m_active = wasActive;
        return kEngineNoThread;
    }
    m_thread = std::move(thread);
    return kEngineStarted;
}

int CThumbnailEngine::Stop() {
    if (!m_run)
        return 0;
    const std::shared_ptr<Run> held = m_run;
    Run& run = *held;
    {
        std::lock_guard<std::mutex> lock(run.gate);
        run.pauseRequested = false;
        run.exit = true;
    }
    run.changed.notify_all();
    if (run.chain)
        run.chain->Wake();
    const bool onWorker = m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
    if (onWorker) {
        run.running = false;
        m_active = false;
        return 0;
    }
    if (run.running.load() && m_thread.joinable()) {
        const auto start = std::chrono::steady_clock::now();
        bool ended;
        {
            std::unique_lock<std::mutex> lock(run.gate);
            const auto done = [&] { return run.ended; };
            ended = run.changed.wait_until(lock, start + std::chrono::milliseconds(kStopWaitMs), done);
            // An .asf clip may take longer to give up.
            if (!ended && run.asf.load())
                ended = run.changed.wait_until(lock, start + std::chrono::milliseconds(kStopWaitAsfMs), done);
        }
        if (ended) {
            m_thread.join();
        } else {
            {
                std::lock_guard<std::mutex> owner(run.owner);
                run.abandoned = true;
            }
            m_thread.detach();
            // The run is the worker's alone now; it gives the loaders back when its decode
            // ends, and the next worker waits for them.
            m_run.reset();
            m_active = false;
        }
    }
    run.running = false;
    return 0;
}

int CThumbnailEngine::Finish() {
    if (IsRunning())
        Stop();
    if (m_run) {
        m_run->stored = 0;
        m_run->asf = false;
    }
    return 0;
}

int CThumbnailEngine::Pause(BOOL pause) {
    if (!IsRunning())
        return 1;
    Run& run = *m_run;
    std::unique_lock<std::mutex> lock(run.gate);
    if (!pause) {
        run.pauseRequested = false;
        run.changed.notify_all();
        return 0;
    }
    run.pauseRequested = true;
    run.changed.notify_all();
    run.changed.wait(lock, [&] { return run.parked || run.ended || run.exit.load(); });
    return 0;
}

BOOL CThumbnailEngine::IsRunning() const {
    return m_run && m_thread.joinable() && m_run->running.load() ? TRUE : FALSE;
}

BOOL CThumbnailEngine::SetActive(BOOL value) {
    return m_active.exchange(value != FALSE) ? TRUE : FALSE;
}

int CThumbnailEngine::MakeItem(const std::string& name, DWORD attributes, ScanRequest* request) {
    if (!request)
        return kItemSkipped;
    if (!IsRunning() && request->keepFileData == 0) {
        request->threadId = std::this_thread::get_id();
        request->engine = this;
    }
    return MakeItemWith(*Chain(), *request, name, attributes, m_info);
}

void CThumbnailEngine::ResetItemInfo() {
    ResetInfo(m_info);
}

CImageLoader* CThumbnailEngine::FindDecoder(CImageFile& file) {
    auto chain = Chain();
    ChainUse use(*chain, nullptr);
    return FindDecoderIn(*chain, file, &m_request);
}

int CThumbnailEngine::GetStoredCount() const {
    return m_run ? m_run->stored.load() : 0;
}
