#include "platform/base/WindowRegistry.h"

#include "platform/base/InstanceLock.h"
#include "platform/base/ProcessLink.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Letters, digits, '-' and '_' stay; every other byte becomes %XX, so a property gives
// one file name and never a path, and never the separator '#'.
std::string encode(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string entry_name(const std::string& encoded, long pid, uint64_t handle) {
    char tail[64];
    snprintf(tail, sizeof tail, "#%ld#%llx", pid, static_cast<unsigned long long>(handle));
    return encoded + tail;
}

struct ParsedEntry {
    std::string encoded;
    long pid = 0;
    uint64_t handle = 0;
};

bool parse_entry(const std::string& file, ParsedEntry* out) {
    const size_t a = file.find('#');
    if (a == std::string::npos || a == 0)
        return false;
    const size_t b = file.find('#', a + 1);
    if (b == std::string::npos || b + 1 >= file.size())
        return false;
    char* end = nullptr;
    const std::string pidText = file.substr(a + 1, b - a - 1);
    const long pid = strtol(pidText.c_str(), &end, 10);
    if (pidText.empty() || *end || pid <= 0)
        return false;
    const std::string handleText = file.substr(b + 1);
    const unsigned long long handle = strtoull(handleText.c_str(), &end, 16);
    if (*end || handleText.size() > 16)
        return false;
    out->encoded = file.substr(0, a);
    out->pid = pid;
    out->handle = handle;
    return true;
}

bool process_alive(long pid) {
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The endpoint written in an entry: at most one line of a bounded length.
std::string read_endpoint(const std::string& path) {
    // Without blocking, and only a regular file: a FIFO put in the registry folder must not
    // stall whoever looks a window up.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {};
    }
    char buf[512];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return {};
    std::string s(buf, size_t(n));
    const size_t nl = s.find('\n');
    if (nl == std::string::npos)
        return {};
    return s.substr(0, nl);
}

template <typename Fn> void for_each_entry(const std::string& folder, Fn fn) {
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        ParsedEntry p;
        if (parse_entry(n, &p))
            fn(n, p);
    }
}

} // namespace

std::string FoldPropertyName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string CWindowRegistry::Folder() {
    const std::string base = CInstanceLock::LockFolder();
    if (base.empty())
        return {};
    const std::string folder = base + "/windows";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return {};
    return folder;
}

bool CWindowRegistry::Publish(const std::string& property, uint64_t handle) {
    const std::string folder = Folder();
    const std::string endpoint = CProcessLink::OwnEndpoint();
    const std::string encoded = encode(FoldPropertyName(property));
    if (folder.empty() || endpoint.empty() || encoded.empty() || encoded.size() > 200)
        return false;
    const std::string final = folder + "/" + entry_name(encoded, long(getpid()), handle);
    const std::string temp = folder + "/.new-" + std::to_string(getpid());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const std::string content = endpoint + "\n";
    const bool written = write(fd, content.data(), content.size()) == ssize_t(content.size());
    close(fd);
    if (!written || rename(temp.c_str(), final.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void CWindowRegistry::Withdraw(const std::string& property, uint64_t handle) {
    const std::string folder = Folder();
    if (!folder.empty())
        unlink(
            (folder + "/" + entry_name(encode(FoldPropertyName(property)), long(getpid()), handle)).c_str());
}

void CWindowRegistry::WithdrawWindow(uint64_t handle) {
    const std::string folder = Folder();
    if (folder.empty())
        return;
    const long me = long(getpid());
    for_each_entry(folder, [&](const std::string& file, const ParsedEntry& p) {
        if (p.pid == me && p.handle == handle)
            unlink((folder + "/" + file).c_str());
    });
}

void CWindowRegistry::WithdrawAll() {
    const std::string folder = Folder();
    if (folder.empty())
        return;
    const long me = long(getpid());
    for_each_entry(folder, [&](const std::string& file, const ParsedEntry& p) {
        if (p.pid == me)
            unlink((folder + "/" + file).c_str());
    });
}

namespace {

// Reads one entry, dropping it when its process is gone.
bool load_entry(const std::string& folder, const std::string& file, const ParsedEntry& p,
                RegisteredWindow* out) {
    const std::string path = folder + "/" + file;
    if (!process_alive(p.pid)) {
        unlink(path.c_str());
        return false;
    }
    // The endpoint follows from the process; the entry's own text must agree with it, so
    // no entry can point a sender at another socket.
    const std::string endpoint = CProcessLink::EndpointOf(p.pid);
    if (endpoint.empty() || read_endpoint(path) != endpoint)
        return false;
    out->pid = p.pid;
    out->handle = p.handle;
    out->endpoint = endpoint;
    return true;
}

uint64_t birth_of(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return 0;
    return uint64_t(st.st_mtim.tv_sec) * 1000000000ull + uint64_t(st.st_mtim.tv_nsec);
}

} // namespace

std::vector<RegisteredWindow> CWindowRegistry::Find(const std::string& property) {
    std::vector<std::pair<uint64_t, RegisteredWindow>> found;
    const std::string folder = Folder();
    if (folder.empty())
        return {};
    const std::string folded = FoldPropertyName(property);
    const std::string encoded = encode(folded);
    for_each_entry(folder, [&](const std::string& file, const ParsedEntry& p) {
        if (p.encoded != encoded)
            return;
        RegisteredWindow w;
        if (!load_entry(folder, file, p, &w))
            return;
        w.property = folded;
        found.emplace_back(birth_of(folder + "/" + file), w);
    });
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RegisteredWindow> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

bool CWindowRegistry::FindHandle(uint64_t handle, RegisteredWindow* out) {
    const std::string folder = Folder();
    if (folder.empty())
        return false;
    const long me = long(getpid());
    bool have = false;
    for_each_entry(folder, [&](const std::string& file, const ParsedEntry& p) {
        if (have || p.pid == me || p.handle != handle)
            return;
        RegisteredWindow w;
        if (load_entry(folder, file, p, &w)) {
            *out = w;
            have = true;
        }
    });
    return have;
}
