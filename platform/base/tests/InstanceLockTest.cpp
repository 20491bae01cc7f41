#include "platform/base/InstanceLock.h"

#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class InstanceLockTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    TempFolder m_runtime;
    std::string m_old;
    bool m_hadOld = false;
};

// Tries the lock in a child process: 0 acquired, 1 held elsewhere, 2 failed.
int TryInChild(const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
        CInstanceLock l;
        const InstanceLockResult r = l.Acquire(name);
        _exit(r == InstanceLockResult::Acquired ? 0 : r == InstanceLockResult::HeldElsewhere ? 1 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InstanceLockTest, OneHolderPerNameAcrossProcesses) {
    const std::string name = "Tovarex Marlquin1 Application Mutex";
    CInstanceLock first;
    ASSERT_EQ(first.Acquire(name), InstanceLockResult::Acquired);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(TryInChild(name), 1);
    EXPECT_EQ(TryInChild("Ravendel"), 0) << "another name is another lock";
    CInstanceLock second;
    EXPECT_EQ(second.Acquire(name), InstanceLockResult::HeldElsewhere);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(TryInChild(name), 0);
    EXPECT_EQ(second.Acquire(name), InstanceLockResult::Acquired);
}

TEST_F(InstanceLockTest, FolderIsPrivateAndNamesNeverMakePaths) {
    struct Case {
        const char* name;
    } cases[] = {
        {"Tovarex Marlquin1 Application Mutex"}, {"../../escape"}, {"a/b"}, {".."}, {"写真"}, {"Ravendel"}};
    const std::string folder = m_runtime / "marlquin";
    for (const auto& c : cases) {
        CInstanceLock l;
        ASSERT_EQ(l.Acquire(c.name), InstanceLockResult::Acquired) << c.name;
        EXPECT_EQ(l.GetPath().rfind(folder + "/", 0), 0u) << l.GetPath();
        EXPECT_EQ(l.GetPath().find('/', folder.size() + 1), std::string::npos) << l.GetPath();
    }
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder that was left open to others is narrowed again.
    chmod(folder.c_str(), 0755);
    CInstanceLock l;
    EXPECT_EQ(l.Acquire("x"), InstanceLockResult::Acquired);
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstanceLockTest, RefusesAFolderThatIsALink) {
    TempFolder elsewhere;
    ASSERT_EQ(symlink(elsewhere.path().c_str(), (m_runtime / "marlquin").c_str()), 0);
    CInstanceLock l;
    EXPECT_EQ(l.Acquire("x"), InstanceLockResult::Failed);
    EXPECT_EQ(CInstanceLock::LockFolder(), "");
}

struct CountingActivator : IPreviousInstanceActivator {
    int calls = 0;
    std::string last;
    void ActivatePreviousInstance(const std::string& name) override {
        ++calls;
        last = name;
    }
};

TEST_F(InstanceLockTest, ActivatorIsInstallable) {
    CountingActivator a;
    SetPreviousInstanceActivator(&a);
    EXPECT_EQ(GetPreviousInstanceActivator(), &a);
    SetPreviousInstanceActivator(nullptr);
    EXPECT_EQ(GetPreviousInstanceActivator(), nullptr);
}

} // namespace
