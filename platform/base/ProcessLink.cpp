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
#include <vector>

namespace {

constexpr uint32_t kRequestMagic = 0x314C514D; // "MQL1"
constexpr uint32_t kReplyMagic = 0x324C514D;   // "MQL2"
constexpr int kReadLimitMs = 1000;             // a peer that connects and says nothing
// Connections are served side by side, so a silent peer delays nobody; one process may hold
// only a few open at once, and the whole link a bounded number.
constexpr size_t kMaxPerPeer = 4;
constexpr size_t kMaxOpen = 64;
constexpr int kBacklog = 64;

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
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, kBacklog) != 0) {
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
    struct Connection {
        int fd = -1;
        pid_t pid = 0;
        uint64_t deadline = 0;
        WireRequest request{};
        size_t received = 0;
        WireReply reply{};
        size_t sent = 0;
        bool replying = false;
    };

    // One poll loop over the listening socket and every open connection, each with a
    // deadline of its own.
    void Run() {
        std::vector<Connection> open;
        std::vector<pollfd> pfds;
        for (;;) {
            pfds.clear();
            pfds.push_back({m_wake[0], POLLIN, 0});
            pfds.push_back({m_fd, short(open.size() < kMaxOpen ? POLLIN : 0), 0});
            uint64_t next = UINT64_MAX;
            for (const Connection& c : open) {
                pfds.push_back({c.fd, short(c.replying ? POLLOUT : POLLIN), 0});
                next = std::min(next, c.deadline);
            }
            const uint64_t now = now_ms();
            const int wait = next == UINT64_MAX ? -1 : int(std::min<uint64_t>(next > now ? next - now : 0, 60000));
            const int r = poll(pfds.data(), nfds_t(pfds.size()), wait);
            if (r < 0 && errno != EINTR)
                break;
            if (r > 0 && (pfds[0].revents & POLLIN))
                break;
            // Connections first (their pollfds follow the two fixed ones, in order), then
            // newcomers, so that the indexes still match.
            for (size_t i = 0; r > 0 && i < open.size(); ++i) {
                const short ev = pfds[i + 2].revents;
                if (ev & (POLLIN | POLLOUT))
                    Advance(open[i]);
                else if (ev & (POLLERR | POLLHUP | POLLNVAL))
                    Close(open[i]);
            }
            if (r > 0 && (pfds[1].revents & POLLIN))
                AcceptAll(open);
            const uint64_t after = now_ms();
            for (Connection& c : open)
                if (c.fd >= 0 && after >= c.deadline)
                    Close(c);
            open.erase(std::remove_if(open.begin(), open.end(), [](const Connection& c) { return c.fd < 0; }),
                       open.end());
        }
        for (Connection& c : open)
            Close(c);
    }

    static void Close(Connection& c) {
        if (c.fd >= 0)
            close(c.fd);
        c.fd = -1;
    }

    // Takes everything waiting in the backlog: peers of another user are answered with a
    // refusal at once, a process over its share is cut off, the rest are served.
    void AcceptAll(std::vector<Connection>& open) {
        while (open.size() < kMaxOpen) {
            const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            ucred cred{};
            socklen_t len = sizeof cred;
            if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred ||
                cred.uid != geteuid()) {
                const WireReply refused{kReplyMagic, uint32_t(LinkStatus::Refused), 0};
                (void)!send(fd, &refused, sizeof refused, MSG_NOSIGNAL | MSG_DONTWAIT);
                close(fd);
                continue;
            }
            const size_t held = size_t(std::count_if(open.begin(), open.end(), [&](const Connection& c) {
                return c.fd >= 0 && c.pid == cred.pid;
            }));
            if (held >= kMaxPerPeer) {
                close(fd);
                continue;
            }
            Connection c;
            c.fd = fd;
            c.pid = cred.pid;
            c.deadline = now_ms() + kReadLimitMs;
            open.push_back(c);
        }
    }

    // Reads what the peer has sent, answers a complete request, writes what the answer still
    // needs; closes the connection when it is done or broken.
    void Advance(Connection& c) {
        if (!c.replying) {
            auto* into = reinterpret_cast<char*>(&c.request);
            const ssize_t n = recv(c.fd, into + c.received, sizeof c.request - c.received, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                return;
            if (n <= 0) {
                Close(c);
                return;
            }
            c.received += size_t(n);
            if (c.received < sizeof c.request)
                return;
            c.reply = Answer(c.request);
            c.replying = true;
            c.deadline = now_ms() + kReadLimitMs;
        }
        const auto* from = reinterpret_cast<const char*>(&c.reply);
        const ssize_t n = send(c.fd, from + c.sent, sizeof c.reply - c.sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            Close(c);
            return;
        }
        c.sent += size_t(n);
        if (c.sent == sizeof c.reply)
            Close(c);
    }

    WireReply Answer(const WireRequest& w) {
        WireReply reply{kReplyMagic, uint32_t(LinkStatus::Refused), 0};
        if (w.magic != kRequestMagic || w.kind < uint32_t(LinkKind::Post) || w.kind > uint32_t(LinkKind::Activate))
            return reply;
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
        return reply;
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
    // A full backlog (EAGAIN) means the receiver is busy, not gone: tried again, a little
    // later each time, until the call's own time-out.
    int fd = -1;
    for (int pauseMs = 2;; pauseMs = std::min(pauseMs * 2, 50)) {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return {LinkStatus::Failed, 0};
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            break;
        const int e = errno;
        if (e == EAGAIN) {
            close(fd);
            const uint64_t now = now_ms();
            if (now >= deadline)
                return {LinkStatus::TimedOut, 0};
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint64_t>(pauseMs, deadline - now)));
            continue;
        }
        if (e != EINPROGRESS) {
            close(fd);
            return {e == EACCES || e == EPERM ? LinkStatus::Refused : LinkStatus::NoPeer, 0};
        }
        pollfd pfd{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        const uint64_t now = now_ms();
        if (now >= deadline || poll(&pfd, 1, int(deadline - now)) <= 0 ||
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err) {
            close(fd);
            return {LinkStatus::TimedOut, 0};
        }
        break;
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
