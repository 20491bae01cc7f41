#include "platform/base/ShellChangeNotify.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace {

struct Listeners {
    std::mutex lock;
    std::map<uint64_t, ShellChangeListener> byToken;
    uint64_t next = 1;
    std::optional<std::vector<std::string>> lastRoots;
};

Listeners& State() {
    static Listeners s;
    return s;
}

} // namespace

uint64_t AddShellChangeListener(ShellChangeListener listener) {
    Listeners& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    const uint64_t token = s.next++;
    s.byToken.emplace(token, std::move(listener));
    return token;
}

void RemoveShellChangeListener(uint64_t token) {
    Listeners& s = State();
    std::lock_guard<std::mutex> g(s.lock);
    s.byToken.erase(token);
}

void SHChangeNotify(uint32_t event, const std::string& path, const std::string& newPath) {
    // Called without the lock: a listener may add or remove listeners. One removed by an
    // earlier listener of this round is not called.
    std::vector<uint64_t> tokens;
    {
        Listeners& s = State();
        std::lock_guard<std::mutex> g(s.lock);
        for (auto& [token, fn] : s.byToken)
            tokens.push_back(token);
    }
    const ShellChange change{event, path, newPath};
    for (uint64_t token : tokens) {
        ShellChangeListener fn;
        {
            Listeners& s = State();
            std::lock_guard<std::mutex> g(s.lock);
            auto it = s.byToken.find(token);
            if (it == s.byToken.end())
                continue;
            fn = it->second;
        }
        fn(change);
    }
}

int CheckVolumeChanges() {
    std::vector<std::string> now;
    for (const VolumeInfo& v : GetVolumes(false))
        now.push_back(v.root);
    std::vector<std::string> before;
    {
        Listeners& s = State();
        std::lock_guard<std::mutex> g(s.lock);
        const bool first = !s.lastRoots;
        if (!first)
            before = *s.lastRoots;
        s.lastRoots = now;
        if (first)
            return 0;
    }
    int changes = 0;
    for (const std::string& root : before)
        if (std::find(now.begin(), now.end(), root) == now.end()) {
            SHChangeNotify(SHCNE_DRIVEREMOVED, root);
            ++changes;
        }
    for (const std::string& root : now)
        if (std::find(before.begin(), before.end(), root) == before.end()) {
            SHChangeNotify(SHCNE_DRIVEADD, root);
            ++changes;
        }
    return changes;
}
