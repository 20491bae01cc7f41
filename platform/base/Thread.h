// A worker thread that is stopped by asking, never killed.
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/WinTypes.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

class CWorkerThread {
  public:
    // The body gets a token that says when a stop was asked for; it should look at it
    // between pieces of work and return soon after.
    using Body = std::function<void(std::stop_token)>;

    CWorkerThread() = default;
    // Asks the thread to stop and waits for it (however long that takes).
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts the body on a new thread; false when one is still running or joinable, or
    // the thread cannot be made. An exception leaving the body ends the thread quietly.
    bool Start(Body body);
    void RequestStop();
    bool StopRequested() const;
    // Waits up to `ms` (INFINITE: for ever) for the body to return, then joins. True when
    // the thread has ended (or none was started); false on time-out, the thread still
    // running (ask again later; it is never killed).
    bool Join(DWORD ms = INFINITE);
    // Started and the body has not returned yet.
    bool IsRunning() const;
    std::thread::id GetId() const { return m_thread.get_id(); }

    // For a body: waits up to `ms` for a stop request; true when one came.
    static bool WaitForStop(const std::stop_token& token, DWORD ms);

  private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    std::thread m_thread;
    std::stop_source m_stop;
    std::shared_ptr<Shared> m_shared;
};
