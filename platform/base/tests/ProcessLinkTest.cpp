#include "platform/base/ProcessLink.h"
#include "platform/base/WindowRegistry.h"

#include "TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint64_t kKnownHandle = 0x10010;

// A private runtime folder per test, and this process listening with a handler that knows
// one window: posts are taken, sends echo wParam + lParam, a send of message 99 hangs.
class ProcessLinkTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
        ASSERT_TRUE(CProcessLink::Listen([](const LinkRequest& r) -> LinkReply {
            if (r.handle != kKnownHandle)
                return {LinkStatus::NoWindow, 0};
            if (r.kind == LinkKind::Send && r.message == 99)
                std::this_thread::sleep_for(std::chrono::milliseconds(r.timeoutMs + 300));
            if (r.kind == LinkKind::Send)
                return {LinkStatus::Ok, int64_t(r.wParam) + r.lParam};
            return {LinkStatus::Ok, 0};
        }));
    }
    void TearDown() override {
        CProcessLink::Stop();
        CWindowRegistry::WithdrawAll();
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    TempFolder m_runtime;
    std::string m_old;
    bool m_hadOld = false;
};

LinkRequest Request(LinkKind kind, uint64_t handle, uint32_t message, uint64_t w, int64_t l) {
    LinkRequest r;
    r.kind = kind;
    r.handle = handle;
    r.message = message;
    r.wParam = w;
    r.lParam = l;
    r.timeoutMs = 200;
    return r;
}

// Runs `fn` in a child process and gives its exit code.
template <typename Fn> int InChild(Fn fn) {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProcessLinkTest, RequestsGetTheAnswerOfTheReceiver) {
    struct Case {
        const char* what;
        LinkRequest request;
        LinkStatus status;
        int64_t result;
    } cases[] = {
        {"post", Request(LinkKind::Post, kKnownHandle, 0x0010, 0, 0), LinkStatus::Ok, 0},
        {"send returns the result", Request(LinkKind::Send, kKnownHandle, 0x0111, 32808, 2), LinkStatus::Ok,
         32810},
        {"negative results survive", Request(LinkKind::Send, kKnownHandle, 0x0111, 1, -5), LinkStatus::Ok,
         -4},
        {"a handle that is gone", Request(LinkKind::Send, 0x99990, 0x0010, 0, 0), LinkStatus::NoWindow, 0},
        {"a post to a handle that is gone", Request(LinkKind::Post, 0x99990, 0x0010, 0, 0),
         LinkStatus::NoWindow, 0},
    };
    const std::string endpoint = CProcessLink::OwnEndpoint();
    for (const Case& c : cases) {
        // From another process, as peers do.
        const int code = InChild([&] {
            const LinkReply r = CProcessLink::Call(endpoint, c.request, 2000);
            return r.status == c.status && r.result == c.result ? 0 : 10 + int(r.status);
        });
        EXPECT_EQ(code, 0) << c.what;
    }
}

TEST_F(ProcessLinkTest, ASendThatHangsTimesOutAndTheLinkGoesOn) {
    const std::string endpoint = CProcessLink::OwnEndpoint();
    const auto start = std::chrono::steady_clock::now();
    const LinkReply r = CProcessLink::Call(endpoint, Request(LinkKind::Send, kKnownHandle, 99, 0, 0), 200);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, LinkStatus::TimedOut);
    EXPECT_LT(took, std::chrono::milliseconds(2000));
    const LinkReply next = CProcessLink::Call(endpoint, Request(LinkKind::Send, kKnownHandle, 1, 3, 4), 3000);
    EXPECT_EQ(next.status, LinkStatus::Ok);
    EXPECT_EQ(next.result, 7);
}

TEST_F(ProcessLinkTest, MalformedOrMissingPeers) {
    const std::string endpoint = CProcessLink::OwnEndpoint();
    // Garbage instead of a request: refused, and the next peer is served.
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", endpoint.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        char junk[48];
        memset(junk, 0xAB, sizeof junk);
        ASSERT_EQ(write(fd, junk, sizeof junk), ssize_t(sizeof junk));
        char reply[16] = {};
        EXPECT_EQ(read(fd, reply, sizeof reply), ssize_t(sizeof reply));
        uint32_t status = 0;
        memcpy(&status, reply + 4, 4);
        EXPECT_EQ(status, uint32_t(LinkStatus::Refused));
        close(fd);
    }
    // A peer that connects and says nothing holds the link for a bounded time only.
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", endpoint.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        const LinkReply r =
            CProcessLink::Call(endpoint, Request(LinkKind::Send, kKnownHandle, 1, 1, 1), 3000);
        EXPECT_EQ(r.status, LinkStatus::Ok);
        close(fd);
    }
    EXPECT_EQ(CProcessLink::Call(m_runtime / "nobody.sock", Request(LinkKind::Post, 1, 1, 0, 0), 200).status,
              LinkStatus::NoPeer);
    EXPECT_EQ(CProcessLink::Call(std::string(200, 'x'), Request(LinkKind::Post, 1, 1, 0, 0), 200).status,
              LinkStatus::NoPeer);
}

TEST_F(ProcessLinkTest, PeersOfAnotherUserAreRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string endpoint = CProcessLink::OwnEndpoint();
    // The child reaches the socket with root's file rights but connects as user 65534:
    // the receiver must look at the peer's credentials, not trust the folder.
    const int code = InChild([&] {
        if (seteuid(65534) != 0)
            return 3;
        setfsuid(0);
        if (setfsuid(0) != 0)
            return 4;
        const LinkReply r =
            CProcessLink::Call(endpoint, Request(LinkKind::Send, kKnownHandle, 1, 1, 1), 2000);
        return r.status == LinkStatus::Refused ? 0 : 10 + int(r.status);
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ProcessLinkTest, RegistryFindsWindowsByPropertyWithoutRegardToCase) {
    ASSERT_TRUE(CWindowRegistry::Publish("Ravendel", 0x20010));
    ASSERT_TRUE(CWindowRegistry::Publish("Tovarex Marlquin1 Application Mutex", 0x20020));
    ASSERT_TRUE(CWindowRegistry::Publish("../../etc/x", 0x20030));
    struct Case {
        const char* property;
        uint64_t handle; // 0: none
    } cases[] = {
        {"RAVENDEL", 0x20010},
        {"ravendel", 0x20010},
        {"Ravendel", 0x20010},
        {"tovarex marlquin1 application mutex", 0x20020},
        {"../../etc/x", 0x20030},
        {"Ravendel2", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        const auto found = CWindowRegistry::Find(c.property);
        if (!c.handle) {
            EXPECT_TRUE(found.empty()) << c.property;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.property;
        EXPECT_EQ(found[0].handle, c.handle);
        EXPECT_EQ(found[0].pid, long(getpid()));
        EXPECT_EQ(found[0].endpoint, CProcessLink::OwnEndpoint());
    }
    // Every entry lies in the registry folder, whatever the name.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_runtime.path()))
        if (e.is_regular_file() && e.path().string().find("#") != std::string::npos)
            EXPECT_EQ(e.path().parent_path().string(), CWindowRegistry::Folder());
    // An entry whose text names another socket is no entry.
    const std::string forged = CWindowRegistry::Folder() + "/ravendel#" + std::to_string(getpid()) + "#40010";
    std::ofstream(forged) << m_runtime.path() << "/elsewhere.sock\n";
    EXPECT_TRUE(CWindowRegistry::Find("Ravendel").size() == 1u) << "only the published one";
    // A handle of this process is not "another process's window".
    RegisteredWindow w;
    EXPECT_FALSE(CWindowRegistry::FindHandle(0x20010, &w));
    CWindowRegistry::Withdraw("RAVENDEL", 0x20010);
    EXPECT_TRUE(CWindowRegistry::Find("Ravendel").empty());
    CWindowRegistry::WithdrawWindow(0x20020);
    EXPECT_TRUE(CWindowRegistry::Find("Tovarex Marlquin1 Application Mutex").empty());
}

TEST_F(ProcessLinkTest, EntriesOfOtherProcessesAndOfTheDead) {
    // A child publishes and stays alive until told; then it dies and its entry goes.
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        const bool ok = CWindowRegistry::Publish("Ravendel", 0x30010);
        char c = ok ? 'y' : 'n';
        (void)!write(fromChild[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(fromChild[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    RegisteredWindow w;
    ASSERT_TRUE(CWindowRegistry::FindHandle(0x30010, &w));
    EXPECT_EQ(w.pid, long(pid));
    EXPECT_EQ(w.endpoint, CProcessLink::EndpointOf(pid));
    EXPECT_EQ(CWindowRegistry::Find("RAVENDEL").size(), 1u);
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(CWindowRegistry::Find("RAVENDEL").empty());
    EXPECT_FALSE(CWindowRegistry::FindHandle(0x30010, &w));
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        close(fd);
}

} // namespace

// An entry that is a FIFO (or any other special file) is no entry: looking it up neither
// blocks nor finds it, and the real entries beside it are still found.
TEST_F(ProcessLinkTest, RegistryEntriesThatAreNotRegularFilesAreSkipped) {
    ASSERT_TRUE(CWindowRegistry::Publish("Ravendel", 0x20010));
    const std::string folder = CWindowRegistry::Folder();
    ASSERT_FALSE(folder.empty());
    const std::string fifo = folder + "/ravendel#" + std::to_string(getpid()) + "#20020";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto found = CWindowRegistry::Find("Ravendel");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].handle, 0x20010u);
    unlink(fifo.c_str());
}

// Another process of the user opens connections and says nothing, as fast as it can, keeping
// the backlog full: a real request is still answered within its time-out, because
// connections are served side by side, the silent process gets only a few of them, and a
// connect that meets a full backlog is tried again.
TEST_F(ProcessLinkTest, SilentPeersHoldingTheBacklogDelayNobody) {
    const std::string endpoint = CProcessLink::OwnEndpoint();
    int ready[2], quit[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, endpoint.c_str(), sizeof addr.sun_path - 1);
        fcntl(quit[0], F_SETFL, O_NONBLOCK);
        bool told = false, quitting = false;
        int full = 0;
        for (int opened = 0; opened < 900;) {
            char c;
            if (read(quit[0], &c, 1) == 1) {
                quitting = true;
                break;
            }
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                break;
            if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                ++opened; // kept open and silent
            } else {
                close(fd);
                if (errno == EAGAIN && ++full >= 3 && !told) {
                    (void)!write(ready[1], "r", 1); // the backlog has been seen full
                    told = true;
                }
            }
        }
        if (!told)
            (void)!write(ready[1], "n", 1);
        char c;
        fcntl(quit[0], F_SETFL, 0);
        if (!quitting)
            (void)!read(quit[0], &c, 1);
        _exit(0);
    }
    close(ready[1]);
    close(quit[0]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    // Whether or not the silent process got the backlog full on this machine, it is still
    // connecting while the real requests go out.
    for (int i = 0; i < 3; ++i) {
        const LinkReply r = CProcessLink::Call(endpoint, Request(LinkKind::Send, kKnownHandle, 1, 2, 3), 3000);
        EXPECT_EQ(r.status, LinkStatus::Ok) << LinkStatusText(r.status) << " (backlog seen full: " << state << ")";
        EXPECT_EQ(r.result, 5);
    }
    (void)!write(quit[1], "q", 1);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(quit[1]);
}
