// Locks and events for the few threads of the system.
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/WinTypes.h"

#include <condition_variable>
#include <mutex>

// A recursive lock: the owning thread may take it again; each Lock needs its Unlock.
class CCriticalSection {
  public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

  private:
    std::recursive_mutex m_mutex;
};

// Holds a CCriticalSection for its scope.
class CCriticalSectionLock {
  public:
    explicit CCriticalSectionLock(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CCriticalSectionLock() { m_cs.Unlock(); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

  private:
    CCriticalSection& m_cs;
};

// A lock object over a CCriticalSection that may be taken and released several times in
// its scope; whatever it still holds is released when it ends.
class CSingleLock {
  public:
    explicit CSingleLock(CCriticalSection* cs, BOOL initialLock = FALSE) : m_cs(cs) {
        if (initialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // Takes the section once more (each Lock of this object counts; Unlock gives all back).
    void Lock() {
        if (m_cs) {
            m_cs->Lock();
            ++m_depth;
        }
    }
    void Unlock() {
        for (; m_depth > 0; --m_depth)
            m_cs->Unlock();
    }
    bool IsLocked() const { return m_depth > 0; }

  private:
    CCriticalSection* m_cs;
    int m_depth = 0;
};

// An event: a manual-reset event stays set until Reset and releases every waiter; an
// auto-reset event releases one waiter and clears itself. Waits use real time.
class Event {
  public:
    explicit Event(bool manualReset, bool initiallySet = false)
        : m_manual(manualReset), m_set(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    // True when the event was set within `ms` milliseconds (INFINITE waits for ever; 0
    // only tests it). An auto-reset event is cleared by the wait that sees it set.
    bool Wait(DWORD ms = INFINITE);
    // Tests the state without waiting or clearing it.
    bool IsSet() const;
    bool IsManualReset() const { return m_manual; }

  private:
    const bool m_manual;
    bool m_set;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
};
