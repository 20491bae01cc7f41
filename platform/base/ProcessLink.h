// Scalar messages between processes of one user: each process that publishes windows
// listens on a Unix socket in the private instance folder; a peer connects, sends one
// request and reads one reply. Peers of another user are refused (SO_PEERCRED), whatever
// the folder's rights let through. The receiver serves its connections side by side on one
// thread, each with a deadline of its own, and gives one process only a few at a time, so a
// peer that connects and says nothing delays no one; a sender that meets a full backlog tries
// again within its time-out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class LinkKind : uint32_t {
    Post = 1,     // queue the message, answer at once
    Send = 2,     // answer with the window procedure's result
    Activate = 3, // restore and bring the window (then its last active pop-up) to the front
};

enum class LinkStatus : uint32_t {
    Ok = 0,
    NoPeer = 1,   // nobody listens at the endpoint
    Refused = 2,  // the peer is another user, or the request was malformed
    NoWindow = 3, // the handle names no window of the receiving process
    TimedOut = 4, // no answer within the time-out
    Failed = 5,   // the link could not be set up
};

struct LinkRequest {
    LinkKind kind = LinkKind::Post;
    uint64_t handle = 0;
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint32_t timeoutMs = 0; // how long the sender waits (the receiver's handler may use it)
};

struct LinkReply {
    LinkStatus status = LinkStatus::Failed;
    int64_t result = 0;
};

// Called on the link's own thread for each accepted request of a peer of this user.
using LinkHandler = std::function<LinkReply(const LinkRequest&)>;

class CProcessLink {
  public:
    // The longest a sender waits, whatever it asks for.
    static constexpr uint32_t kMaxTimeoutMs = 30000;

    // Starts listening at this process's endpoint (replacing the handler when already
    // listening); false when the endpoint cannot be made.
    static bool Listen(LinkHandler handler);
    // Stops listening and joins the link's thread; the endpoint disappears.
    static void Stop();
    static bool IsListening();
    // This process's endpoint (the socket path), or empty when there is no private folder.
    static std::string OwnEndpoint();
    static std::string EndpointOf(long pid);

    // One request to the process listening at `endpoint`, answered within `timeoutMs`.
    static LinkReply Call(const std::string& endpoint, const LinkRequest& request, uint32_t timeoutMs);
};

const char* LinkStatusText(LinkStatus status);
