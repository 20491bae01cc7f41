#include "platform/base/Volumes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace {

std::mutex g_settingLock;
std::string g_tableFile; // guarded by g_settingLock

// Up to `limit` bytes of a regular file. Opened without blocking and checked, so that a FIFO
// or a device put where the table should be cannot stall or flood the reader.
bool ReadWholeFile(const std::string& path, std::string& out, size_t limit = 1 << 20) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    out.clear();
    char buf[4096];
    while (out.size() < limit) {
        const ssize_t n = read(fd, buf, std::min(sizeof buf, limit - out.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
    }
    close(fd);
    return true;
}

std::string FirstLineOf(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text, 256))
        return {};
    auto nl = text.find('\n');
    if (nl != std::string::npos)
        text.resize(nl);
    return text;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf))
        return {};
    return buf;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b/" -> "/a/b"; "" stays "" (refused by the callers); "/" stays "/".
std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Lexical normalisation of an absolute path: no empty or "." components, ".." removes the
// previous component (never above "/").
std::string NormaliseLexically(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string c = path.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(std::move(c));
        }
        i = j + 1;
    }
    std::string out;
    for (auto& c : parts)
        out += "/" + c;
    return out.empty() ? "/" : out;
}

// The canonical form of a path that may not exist: the longest existing prefix resolved
// with realpath, the rest appended lexically.
std::string Canonical(const std::string& path) {
    std::string abs = path;
    if (abs.empty() || abs[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return {};
        abs = std::string(cwd) + "/" + abs;
    }
    abs = NormaliseLexically(abs);
    std::string head = abs, tail;
    while (true) {
        std::string real = RealPath(head);
        if (!real.empty())
            return NormaliseLexically(real + tail);
        if (head == "/")
            return abs;
        auto slash = head.rfind('/');
        tail = head.substr(slash) + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

bool IsUnder(const std::string& path, const std::string& root) {
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// Mount-table fields escape blanks, tabs, newlines and backslashes as "\ooo".
std::string UnescapeOctal(std::string_view s) {
    auto oct = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i > 3 && oct(s[i + 1]) && oct(s[i + 2]) && oct(s[i + 3])) {
            int v = (s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0');
            if (v <= 255) {
                out += char(v);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Labels under /dev/disk/by-label escape unsafe bytes as "\xHH".
std::string UnescapeHex(std::string_view s) {
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i > 3 && s[i + 1] == 'x' && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0) {
            out += char(hex(s[i + 2]) * 16 + hex(s[i + 3]));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParseKind(std::string_view word, VolumeKind& kind) {
    static const struct {
        const char* name;
        VolumeKind kind;
    } kKinds[] = {{"fixed", VolumeKind::Fixed},     {"removable", VolumeKind::Removable},
                  {"network", VolumeKind::Network}, {"optical", VolumeKind::Optical},
                  {"ram", VolumeKind::Ram},         {"system", VolumeKind::System}};
    for (auto& k : kKinds) {
        if (word == k.name) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

// File systems that are kernel interfaces, not storage.
bool IsPseudoFileSystem(const std::string& type) {
    static const std::unordered_set<std::string> kPseudo = {
        "proc",      "sysfs",       "devtmpfs",   "devpts",          "cgroup",
        "cgroup2",   "securityfs",  "debugfs",    "tracefs",         "pstore",
        "bpf",       "mqueue",      "hugetlbfs",  "configfs",        "fusectl",
        "autofs",    "binfmt_misc", "efivarfs",   "rpc_pipefs",      "nsfs",
        "selinuxfs", "nfsd",        "sockfs",     "pipefs",          "devfs",
        "usbfs",     "xenfs",       "fuse.lxcfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return kPseudo.count(type) != 0;
}

// Folders that hold kernel interfaces and per-session run-time state rather than volumes a
// user picks. Removable media mounted under /run/media stay.
bool IsSystemInterfaceFolder(const std::string& root) {
    if (IsUnder(root, "/run/media"))
        return false;
    for (const char* p : {"/proc", "/sys", "/dev", "/run", "/snap"}) {
        if (IsUnder(root, p))
            return true;
    }
    return false;
}

bool IsNetworkFileSystem(const std::string& type) {
    static const std::unordered_set<std::string> kNetwork = {
        "nfs",         "nfs4",  "cifs",        "smb3",      "smbfs",      "ncpfs",
        "afs",         "ceph",  "9p",          "glusterfs", "fuse.sshfs", "fuse.glusterfs",
        "fuse.rclone", "davfs", "fuse.davfs2", "coda",      "lustre"};
    return kNetwork.count(type) != 0;
}

bool IsRamFileSystem(const std::string& type) {
    return type == "tmpfs" || type == "ramfs";
}

// Walks from the block device up its parents: removable when any of them says so in its
// `removable` attribute; optical when it is a SCSI CD/DVD device (type 5) or an "sr" node.
void ClassifyBlockDevice(const std::string& sysRoot, const std::string& majMin, bool& removable,
                         bool& optical) {
    removable = optical = false;
    std::string dir = RealPath(sysRoot + "/dev/block/" + majMin);
    if (dir.empty())
        return;
    const std::string stop = RealPath(sysRoot);
    for (int depth = 0; depth < 32 && !dir.empty() && dir != "/" && dir != stop; ++depth) {
        auto slash = dir.rfind('/');
        std::string base = dir.substr(slash + 1);
        if (base.size() > 2 && base.compare(0, 2, "sr") == 0 && base[2] >= '0' && base[2] <= '9')
            optical = true;
        if (FirstLineOf(dir + "/device/type") == "5")
            optical = true;
        if (FirstLineOf(dir + "/removable") == "1")
            removable = true;
        dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
}

std::unordered_map<std::string, std::string> ReadLabels(const std::string& devRoot) {
    std::unordered_map<std::string, std::string> labels; // device node -> label
    const std::string folder = devRoot + "/disk/by-label";
    DIR* d = opendir(folder.c_str());
    if (!d)
        return labels;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string node = RealPath(folder + "/" + name);
        if (!node.empty())
            labels.emplace(node, UnescapeHex(name));
    }
    closedir(d);
    return labels;
}

void FillFreeSpace(std::vector<VolumeInfo>& table) {
    for (auto& v : table)
        v.freeBytes = GetFreeSpace(v.root);
}

} // namespace

const char* VolumeKindName(VolumeKind kind) {
    switch (kind) {
    case VolumeKind::Fixed:
        return "fixed";
    case VolumeKind::Removable:
        return "removable";
    case VolumeKind::Network:
        return "network";
    case VolumeKind::Optical:
        return "optical";
    case VolumeKind::Ram:
        return "ram";
    case VolumeKind::System:
        return "system";
    }
    return "fixed";
}

void SetVolumeTableFile(const std::string& path) {
    std::lock_guard<std::mutex> g(g_settingLock);
    g_tableFile = path;
}

std::string GetVolumeTableFile() {
    {
        std::lock_guard<std::mutex> g(g_settingLock);
        if (!g_tableFile.empty())
            return g_tableFile;
    }
    const char* env = std::getenv(kVolumeTableEnv);
    return env ? std::string(env) : std::string();
}

std::vector<VolumeInfo> ParseVolumeTable(std::string_view text) {
    std::vector<VolumeInfo> table;
    size_t pos = 0;
    while (pos < text.size() && table.size() < kMaxVolumes) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line.remove_prefix(first);

        std::string_view kindWord, root, label;
        if (line.find('\t') != std::string_view::npos) {
            size_t t1 = line.find('\t');
            kindWord = line.substr(0, t1);
            std::string_view rest = line.substr(t1 + 1);
            size_t t2 = rest.find('\t');
            root = rest.substr(0, t2);
            if (t2 != std::string_view::npos)
                label = rest.substr(t2 + 1);
        } else {
            auto words = SplitBlanks(line);
            if (words.size() < 2)
                continue;
            kindWord = words[0];
            root = words[1];
            if (words.size() > 2) {
                size_t at = size_t(words[2].data() - line.data());
                label = line.substr(at);
            }
        }
        VolumeInfo v;
        if (!ParseKind(kindWord, v.kind) || root.empty() || root[0] != '/')
            continue;
        v.root = NormaliseLexically(std::string(root));
        v.label = std::string(label);
        v.fsType = "injected";
        bool duplicate = false;
        for (auto& existing : table)
            duplicate = duplicate || existing.root == v.root;
        if (!duplicate)
            table.push_back(std::move(v));
    }
    return table;
}

std::vector<VolumeInfo> ParseMountInfo(std::string_view text, const std::string& sysRoot,
                                       const std::string& devRoot) {
    std::vector<VolumeInfo> all;
    std::vector<std::string> devices; // mount source per entry of `all`, for the labels
    bool labelsRead = false;
    std::unordered_map<std::string, std::string> labels;

    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        // id parent maj:min root mount-point options [optional...] - type source super-options
        auto f = SplitBlanks(line);
        size_t dash = 0;
        for (size_t i = 6; i < f.size(); ++i) {
            if (f[i] == "-") {
                dash = i;
                break;
            }
        }
        if (dash == 0 || dash + 1 >= f.size())
            continue;
        std::string majMin(f[2]);
        std::string mountPoint = UnescapeOctal(f[4]);
        std::string type = UnescapeOctal(f[dash + 1]);
        std::string source = dash + 2 < f.size() ? UnescapeOctal(f[dash + 2]) : std::string();
        if (mountPoint.empty() || mountPoint[0] != '/')
            continue;
        mountPoint = StripTrailingSlashes(mountPoint);
        if (IsPseudoFileSystem(type) || IsSystemInterfaceFolder(mountPoint))
            continue;

        VolumeInfo v;
        v.root = mountPoint;
        v.fsType = type;
        if (mountPoint == "/") {
            v.kind = VolumeKind::System;
        } else if (IsNetworkFileSystem(type)) {
            v.kind = VolumeKind::Network;
        } else if (IsRamFileSystem(type)) {
            v.kind = VolumeKind::Ram;
        } else {
            bool removable = false, optical = false;
            ClassifyBlockDevice(sysRoot, majMin, removable, optical);
            v.kind = optical ? VolumeKind::Optical : removable ? VolumeKind::Removable : VolumeKind::Fixed;
        }
        if (!source.empty() && source[0] == '/') {
            if (!labelsRead) {
                labels = ReadLabels(devRoot);
                labelsRead = true;
            }
            std::string node = RealPath(source);
            auto it = labels.find(node.empty() ? source : node);
            if (it != labels.end())
                v.label = it->second;
        }
        // A later mount on the same point hides the earlier one.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].root == v.root) {
                all.erase(all.begin() + long(i));
                break;
            }
        }
        all.push_back(std::move(v));
    }
    return all;
}

uint64_t GetFreeSpace(const std::string& path) {
    struct statvfs s {};
    if (statvfs(path.c_str(), &s) != 0)
        return 0;
    return uint64_t(s.f_bavail) * uint64_t(s.f_frsize ? s.f_frsize : s.f_bsize);
}

std::vector<VolumeInfo> GetVolumes(bool withFreeSpace) {
    std::vector<VolumeInfo> table;
    const std::string file = GetVolumeTableFile();
    if (!file.empty()) {
        std::string text;
        if (ReadWholeFile(file, text))
            table = ParseVolumeTable(text);
    } else {
        std::string text;
        if (ReadWholeFile("/proc/self/mountinfo", text, 4 << 20)) {
            // Bind mounts of single files (container set-ups) are no volumes.
            for (auto& v : ParseMountInfo(text)) {
                if (table.size() >= kMaxVolumes)
                    break;
                if (IsFolder(v.root))
                    table.push_back(std::move(v));
            }
        }
    }
    if (withFreeSpace)
        FillFreeSpace(table);
    return table;
}

bool GetVolumeOfPath(const std::string& path, VolumeInfo& out, bool withFreeSpace) {
    if (path.empty())
        return false;
    const std::string canonical = Canonical(path);
    if (canonical.empty())
        return false;
    auto table = GetVolumes(false);
    const VolumeInfo* best = nullptr;
    std::string bestRoot;
    for (auto& v : table) {
        // Injected roots may themselves be reached through links (/tmp on some systems).
        std::string root = Canonical(v.root);
        if (IsUnder(canonical, root) && (!best || root.size() > bestRoot.size())) {
            best = &v;
            bestRoot = root;
        }
    }
    if (!best)
        return false;
    out = *best;
    if (withFreeSpace)
        out.freeBytes = GetFreeSpace(out.root);
    return true;
}
