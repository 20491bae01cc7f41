// Finds the memory card among the machine's volumes by the folders a camera writes at its
// root, and names its picture folder: the lowest-numbered DCF folder under DCIM or, on old
// cards, the lowest-numbered IM folder. A one-shot scan answers in the caller's buffer; an
// optional worker polls the volumes and posts the folder, or "Directory Not Found", to a
// window whenever a card comes or goes.
#pragma once

#include "platform/base/Thread.h"
#include "platform/base/Volumes.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

// Volume status of ClassifyDrive.
constexpr WORD kDriveUnknown = 0;
constexpr WORD kDriveNoRoot = 1;
constexpr WORD kDriveRemovable = 2; // removable volume without a card
constexpr WORD kDriveFixed = 3;     // fixed volume without a card, or not examined
constexpr WORD kDriveRemote = 4;
constexpr WORD kDriveOptical = 5;
constexpr WORD kDriveRam = 6;
constexpr WORD kDriveCard = 7;   // holds a card layout
constexpr WORD kDriveSystem = 8; // the system volume, never probed
constexpr WORD kDriveFloppy = 9;

constexpr const char* kNoCardText = "Directory Not Found";
// Messages the callers use.
constexpr UINT kFolderPaneCardMessage = 1528;
constexpr UINT kSlideShowCardMessage = 1325;
// The executable of the card-reader companion program looked for at construction.
constexpr const char* kCompanionProgram = "mqcardagent";

// Receives the worker's texts. Without one of the caller's, the monitor posts them to its
// window (DriveMonitorPost.h).
class IDriveMonitorSink {
  public:
    virtual ~IDriveMonitorSink() = default;
    // Called on the worker thread with a text of its own.
    virtual void Deliver(HWND window, UINT message, std::string text) = 0;
};

using DriveMonitorThread = uintptr_t; // nonzero while a worker runs

class CDriveMonitor {
  public:
    struct Entry {
        std::string root; // empty for an unused entry
        WORD status = kDriveUnknown;
    };

    CDriveMonitor(HWND window, UINT message, IDriveMonitorSink* sink = nullptr);
    ~CDriveMonitor();
    CDriveMonitor(const CDriveMonitor&) = delete;
    CDriveMonitor& operator=(const CDriveMonitor&) = delete;

    // The one-shot scan; `buffer` holds on entry the previous card's root (or any path on
    // it) or nothing, on return the card folder or "Directory Not Found". The char form
    // takes a buffer of MAX_PATH bytes; a folder that does not fit is reported as not found
    // rather than cut.
    DriveMonitorThread Start(std::string& buffer, BOOL startThread, int interval, int includeFloppies,
                             int examineFixed);
    DriveMonitorThread Start(char* buffer, BOOL startThread, int interval, int includeFloppies,
                             int examineFixed);
    // Asks the worker to stop and waits for it.
    void Stop();
    void Reset();
    void ClearTable();
    DriveMonitorThread StartThread(int interval);
    void Notify(const std::string& text);

    WORD ClassifyDrive(const std::string& root, std::string& cardPathOut, BOOL initialScan,
                       int includeFloppies, int examineFixed);
    static BOOL ProbeCardFolder(const std::string& root, std::string& out);
    static BOOL IsFloppyDrive(const std::string& root);
    static BOOL IsWindowsDrive(const std::string& root);
    static BOOL IsRemovableMediaDrive(const std::string& root);
    static BOOL IsCompanionRunning();
    static BOOL IsProcessRunning(const std::string& baseName);

    // State, safe to read while the worker runs.
    std::vector<Entry> GetEntries();
    BOOL HasCard();
    std::string GetCardPath();
    BOOL IsRunning() const { return m_worker.IsRunning(); }
    // The worker's wait for newly mounted volumes to settle (3000 ms).
    void SetSettleDelay(DWORD ms) { m_settleDelay = ms; }

  private:
    WORD Classify(const VolumeInfo& volume, std::string& cardPathOut, BOOL initialScan, int includeFloppies,
                  int examineFixed);
    void ScanAllDrives(BOOL notify, std::string& buffer);
    void ThreadProc(std::stop_token stop);

    HWND m_window = nullptr;
    UINT m_message = 0;
    IDriveMonitorSink* m_sink = nullptr;
    std::unique_ptr<IDriveMonitorSink> m_ownSink;
    int m_examineFixed = 1;
    int m_includeFloppies = 0;
    int m_interval = 500;
    DWORD m_settleDelay = 3000;
    BOOL m_companionRunning = FALSE;

    CWorkerThread m_worker;
    bool m_workerStarted = false;

    std::mutex m_state; // guards the table and the card while a worker runs
    std::vector<Entry> m_entries;
    std::vector<VolumeKind> m_kinds; // kind of each entry's volume
    BOOL m_hasCard = FALSE;
    std::string m_cardPath;
};
