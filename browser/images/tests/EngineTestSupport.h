// What the engine tests share: a folder of their own, the receiver windows on the headless
// desktop, loaders that count, block or fail on request, and a loop that pumps until the
// worker reports the end of its pass.
#pragma once

#include "browser/images/Dib.h"
#include "browser/images/Loaders.h"
#include "browser/images/ThumbnailEngine.h"
#include "browser/views/ItemStore.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace enginetest {

namespace fs = std::filesystem;

// What the fake loaders and the counting wrapper report, shared with the test.
struct LoaderLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> loaded; // names of the files whose Load ran
    int terms = 0;
    // Blocking: a Load of a name ending in `blockSuffix` waits until `released`.
    std::string blockSuffix;
    bool blocked = false; // a Load is waiting now
    bool released = false;

    void Loaded(const std::string& name) {
        std::unique_lock<std::mutex> lock(mutex);
        loaded.push_back(name);
        if (!blockSuffix.empty() && name.size() >= blockSuffix.size() &&
            name.compare(name.size() - blockSuffix.size(), blockSuffix.size(), blockSuffix) == 0) {
            blocked = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            blocked = false;
            changed.notify_all();
        }
    }
    void Termed() {
        std::lock_guard<std::mutex> lock(mutex);
        ++terms;
        changed.notify_all();
    }
    bool WaitBlocked(int ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return blocked; });
    }
    bool WaitUnblocked(int ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !blocked; });
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool WaitTerms(int count, int ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return terms >= count; });
    }
    std::vector<std::string> Loaded() {
        std::lock_guard<std::mutex> lock(mutex);
        return loaded;
    }
    void ClearLoaded() {
        std::lock_guard<std::mutex> lock(mutex);
        loaded.clear();
    }
};

// A real loader that tells the log about every Load (and may block there).
class CCountingLoader : public CImageLoader {
  public:
    CCountingLoader(std::unique_ptr<CImageLoader> inner, LoaderLog& log)
        : m_inner(std::move(inner)), m_log(log) {}
    BOOL Init() override { return m_inner->Init(); }
    BOOL Term() override {
        m_log.Termed();
        return m_inner->Term();
    }
    BOOL IsMine(CImageFile& file, const ScanRequest* request) override {
        return m_inner->IsMine(file, request);
    }
    int Load(CImageFile& file, ThumbItemInfo& info) override {
        m_log.Loaded(file.GetFileName());
        return m_inner->Load(file, info);
    }
    int Draw(HDC dc, int a, int w, int h, int b, ThumbItemInfo& info) override {
        return m_inner->Draw(dc, a, w, h, b, info);
    }
    int MakeThumb(HGLOBAL thumb, int cw, int ch, int u, ThumbItemInfo& info) override {
        return m_inner->MakeThumb(thumb, cw, ch, u, info);
    }
    void Free() override { m_inner->Free(); }

  private:
    std::unique_ptr<CImageLoader> m_inner;
    LoaderLog& m_log;
};

// A picture loader of our own for files ending in `extension`: reports a picture of the
// given size, and fails its MakeThumb when told to.
class CFakeLoader : public CImageLoader {
  public:
    CFakeLoader(std::string extension, int width, int height, bool thumbFails, LoaderLog& log,
                int32_t kind = kKindBmp)
        : m_extension(std::move(extension)), m_width(width), m_height(height), m_thumbFails(thumbFails),
          m_kind(kind), m_log(log) {}
    BOOL Init() override { return TRUE; }
    BOOL Term() override {
        m_log.Termed();
        return TRUE;
    }
    BOOL IsMine(CImageFile& file, const ScanRequest*) override {
        return HasExtension(file.GetFileName(), m_extension.c_str());
    }
    int Load(CImageFile& file, ThumbItemInfo& info) override {
        m_log.Loaded(file.GetFileName());
        info.width = m_width;
        info.height = m_height;
        info.bitDepth = 24;
        info.kind = m_kind;
        return 0;
    }
    int Draw(HDC, int, int, int, int, ThumbItemInfo&) override { return 1; }
    int MakeThumb(HGLOBAL, int, int, int, ThumbItemInfo&) override { return m_thumbFails ? 1 : 0; }
    void Free() override {}

  private:
    std::string m_extension;
    int m_width, m_height;
    bool m_thumbFails;
    int32_t m_kind;
    LoaderLog& m_log;
};

// The browser's loaders, each counted.
inline CThumbnailEngine::LoaderFactory CountedLoaders(LoaderLog& log) {
    return [&log] {
        CThumbnailEngine::LoaderList out;
        for (auto& loader : CreateLoaders())
            out.push_back(std::make_unique<CCountingLoader>(std::move(loader), log));
        return out;
    };
}

// The receiver windows count what they get.
struct Received {
    std::atomic<int> done{0};
    std::atomic<int> paints{0};
};
inline Received& Counts(HWND hwnd);

inline std::map<HWND, Received>& AllCounts() {
    static std::map<HWND, Received> counts;
    return counts;
}
inline Received& Counts(HWND hwnd) {
    return AllCounts()[hwnd];
}

inline LRESULT ReceiverProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_THUMBNAILS_DONE) {
        ++Counts(hwnd).done;
        return 0;
    }
    if (message == WM_PAINT) {
        ++Counts(hwnd).paints;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, w, l);
}

class EngineTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = temp_.path();
        ASSERT_FALSE(dir_.empty());
        AllCounts().clear();
        WNDCLASS wc;
        wc.lpfnWndProc = ReceiverProc;
        wc.lpszClassName = "EngineReceiver";
        RegisterClass(&wc);
        view_ = Make("view");
        list_ = Make("list");
        frame_ = Make("frame");
        driver_.RunUntilIdle();
        Counts(list_).paints = 0;
        Counts(frame_).paints = 0;
        store_.Init(nullptr);
    }

    HWND Make(const char* name) {
        return CreateWindowEx(0, "EngineReceiver", name, WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                              nullptr, nullptr, nullptr);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Write(const std::string& name, const fixtures::Bytes& bytes) {
        ASSERT_TRUE(fixtures::WriteFile(Path(name), bytes)) << name;
    }
    // Moves a file's last-write time, so a rescan sees it changed.
    void Touch(const std::string& name, int secondsLater) {
        struct stat st {};
        ASSERT_EQ(stat(Path(name).c_str(), &st), 0);
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        times[1].tv_sec += secondsLater;
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0);
    }

    ScanRequest Request() {
        ScanRequest r;
        r.folder = dir_;
        r.view = view_;
        r.store = &adapter_;
        r.cellWidth = 128;
        r.cellHeight = 128;
        r.listWindow = list_;
        r.frameWindow = frame_;
        return r;
    }

    // Pumps the queue until the view got `count` completions; false after `ms` real time.
    bool WaitDone(int count = 1, int ms = 20000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Counts(view_).done.load() < count) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            driver_.RunUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        driver_.RunUntilIdle();
        return true;
    }

    // The store's records by name.
    std::map<std::string, CItemInfo> Records() {
        std::map<std::string, CItemInfo> out;
        CCriticalSectionLock lock(store_.GetLock());
        for (auto& [id, record] : store_.GetItems())
            out[record->name] = *record;
        return out;
    }

    TempFolder temp_;
    HeadlessDesktop desktop_;
    DesktopDriver driver_{desktop_};
    RecordingMessageBoxSink boxes_;
    std::string dir_;
    HWND view_ = nullptr, list_ = nullptr, frame_ = nullptr;
    CItemStore store_;
    CThumbnailStoreAdapter<CItemStore> adapter_{store_};
};

} // namespace enginetest
