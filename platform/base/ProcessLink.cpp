#include "platform/base/ProcessLink.h"

#include "platform/base/InstanceLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kRequestMagic = 0x314C514D; // "MQL1"
constexpr uint32_t kReplyMagic = 0x324C514D;   // "MQL2"
constexpr int kReadLimitMs = 1000;             // a peer that connects and says nothing

struct WireRequest {
    uint32_t magic;
    uint32_t kind;
    uint64_t handle;
    uint32_t message;
    uint32_t timeoutMs;
    uint64_t wParam;
    int64_t lParam;
};

struct WireReply {
    uint32_t magic;
    uint32_t status;
    int64_t result;
};

uint64_t now_ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Reads or writes exactly `size` bytes before the deadline.
bool transfer(int fd, void* data, size_t size, uint64_t deadline, bool reading) {
    char* p = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
        const uint64_t now = now_ms();
        if (now >= deadline)
            return false;
        pollfd pfd{fd, short(reading ? POLLIN : POLLOUT), 0};
        const int r = poll(&pfd, 1, int(std::min<uint64_t>(deadline - now, 60000)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        const ssize_t n =
            reading ? recv(fd, p + done, size - done, 0) : send(fd, p + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool make_address(const std::string& path, sockaddr_un* addr) {
    if (path.empty() || path.size() >= sizeof addr->sun_path)
        return false;
    memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

class Listener {
  public:
    bool Start(LinkHandler handler) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handler = std::move(handler);
        if (m_fd >= 0)
            return true;
        const std::string path = CProcessLink::OwnEndpoint();
        sockaddr_un addr;
        if (!make_address(path, &addr))
            return false;
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        // An endpoint of an earlier process with our pid is stale: ours is made fresh.
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            unlink(path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
            close(fd);
            return false;
        }
        chmod(path.c_str(), 0600);
        if (pipe2(m_wake, O_CLOEXEC) != 0) {
            close(fd);
            unlink(path.c_str());
            return false;
        }
        m_fd = fd;
        m_path = path;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    void Stop() {
        std::thread t;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_fd < 0)
                return;
            const char c = 1;
            (void)!write(m_wake[1], &c, 1);
            t = std::move(m_thread);
        }
        if (t.joinable())
            t.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        close(m_fd);
        close(m_wake[0]);
        close(m_wake[1]);
        unlink(m_path.c_str());
        m_fd = -1;
        m_handler = nullptr;
    }

    bool Listening() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fd >= 0;
    }

    ~Listener() { Stop(); }

  private:
    void Run() {
        for (;;) {
            pollfd pfds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            const int r = poll(pfds, 2, -1);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 || (pfds[1].revents & POLLIN))
                return;
            if (!(pfds[0].revents & POLLIN))
                continue;
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c < 0)
                continue;
            Serve(c);
            close(c);
        }
    }

    void Serve(int c) {
        WireReply reply{kReplyMagic, uint32_t(LinkStatus::Refused), 0};
        ucred cred{};
        socklen_t len = sizeof cred;
        const uint64_t deadline = now_ms() + kReadLimitMs;
        if (getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
            cred.uid != geteuid()) {
            transfer(c, &reply, sizeof reply, deadline, false);
            return;
        }
        WireRequest w{};
        if (!transfer(c, &w, sizeof w, deadline, true))
            return;
        if (w.magic != kRequestMagic || w.kind < uint32_t(LinkKind::Post) ||
            w.kind > uint32_t(LinkKind::Activate)) {
            transfer(c, &reply, sizeof reply, now_ms() + kReadLimitMs, false);
            return;
        }
        LinkRequest req;
        req.kind = LinkKind(w.kind);
        req.handle = w.handle;
        req.message = w.message;
        req.wParam = w.wParam;
        req.lParam = w.lParam;
        req.timeoutMs = std::min(w.timeoutMs, CProcessLink::kMaxTimeoutMs);
        LinkHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            handler = m_handler;
        }
        LinkReply answer{LinkStatus::NoWindow, 0};
        if (handler)
            answer = handler(req);
        reply.status = uint32_t(answer.status);
        reply.result = answer.result;
        transfer(c, &reply, sizeof reply, now_ms() + kReadLimitMs, false);
    }

    std::mutex m_mutex;
    LinkHandler m_handler;
    int m_fd = -1;
    int m_wake[2] = {-1, -1};
    std::string m_path;
    std::thread m_thread;
};

Listener& listener() {
    static Listener l;
    return l;
}

} // namespace

bool CProcessLink::Listen(LinkHandler handler) {
    return listener().Start(std::move(handler));
}

void CProcessLink::Stop() {
    listener().Stop();
}

bool CProcessLink::IsListening() {
    return listener().Listening();
}

std::string CProcessLink::EndpointOf(long pid) {
    const std::string folder = CInstanceLock::LockFolder();
    if (folder.empty())
        return {};
    return folder + "/link-" + std::to_string(pid) + ".sock";
}

std::string CProcessLink::OwnEndpoint() {
    return EndpointOf(long(getpid()));
}

LinkReply CProcessLink::Call(const std::string& endpoint, const LinkRequest& request, uint32_t timeoutMs) {
    timeoutMs = std::min(timeoutMs, kMaxTimeoutMs);
    const uint64_t deadline = now_ms() + timeoutMs;
    sockaddr_un addr;
    if (!make_address(endpoint, &addr))
        return {LinkStatus::NoPeer, 0};
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return {LinkStatus::Failed, 0};
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int e = errno;
        if (e != EINPROGRESS && e != EAGAIN) {
            close(fd);
            return {e == EACCES || e == EPERM ? LinkStatus::Refused : LinkStatus::NoPeer, 0};
        }
        pollfd pfd{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        if (poll(&pfd, 1, int(timeoutMs)) <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
            err) {
            close(fd);
            return {LinkStatus::TimedOut, 0};
        }
    }
    WireRequest w{};
    w.magic = kRequestMagic;
    w.kind = uint32_t(request.kind);
    w.handle = request.handle;
    w.message = request.message;
    w.timeoutMs = timeoutMs;
    w.wParam = request.wParam;
    w.lParam = request.lParam;
    WireReply r{};
    LinkReply out{LinkStatus::TimedOut, 0};
    // A receiver that refuses us answers at once and closes, maybe before our request is
    // out: its answer is read even when sending failed.
    transfer(fd, &w, sizeof w, deadline, false);
    if (!transfer(fd, &r, sizeof r, deadline, true)) {
        close(fd);
        return out;
    }
    close(fd);
    if (r.magic != kReplyMagic || r.status > uint32_t(LinkStatus::Failed))
        return {LinkStatus::Refused, 0};
    out.status = LinkStatus(r.status);
    out.result = out.status == LinkStatus::Ok ? r.result : 0;
    return out;
}

const char* LinkStatusText(LinkStatus status) {
    switch (status) {
    case LinkStatus::Ok:
        return "ok";
    case LinkStatus::NoPeer:
        return "no peer";
    case LinkStatus::Refused:
        return "refused";
    case LinkStatus::NoWindow:
        return "no such window";
    case LinkStatus::TimedOut:
        return "timed out";
    case LinkStatus::Failed:
        return "failed";
    }
    return "?";
}
