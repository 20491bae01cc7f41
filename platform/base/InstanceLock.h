// The per-user instance lock: an flock on a file named after the instance in a private
// folder (0700, owned by the user) under $XDG_RUNTIME_DIR, or /tmp/marlquin-<uid> when
// there is no runtime folder. The lock goes with the process, however it ends.
#pragma once

#include <string>

enum class InstanceLockResult {
    Acquired,      // this object now holds the lock
    HeldElsewhere, // another process (or another lock object of this one) holds it
    Failed,        // the folder or the file could not be made safely
};

class CInstanceLock {
  public:
    CInstanceLock() = default;
    ~CInstanceLock() { Release(); }
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Names compare exactly; any text is allowed (it is encoded into the file name).
    InstanceLockResult Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    // The lock file (empty before the first Acquire).
    const std::string& GetPath() const { return m_path; }

    // The private folder, made when missing; empty when it cannot be made safely (a
    // symbolic link, someone else's folder, a file in its place).
    static std::string LockFolder();

  private:
    int m_fd = -1;
    std::string m_path;
};

// What a second instance does about the first one: the window system installs an
// implementation that brings the first instance's window to the front.
class IPreviousInstanceActivator {
  public:
    virtual ~IPreviousInstanceActivator() = default;
    virtual void ActivatePreviousInstance(const std::string& name) = 0;
};

// Installs the activator (none removes it); it must outlive its use.
void SetPreviousInstanceActivator(IPreviousInstanceActivator* activator);
IPreviousInstanceActivator* GetPreviousInstanceActivator();
