#include "platform/base/Settings.h"

#include "platform/base/Files.h"
#include "platform/base/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Key-file names cannot hold every character a profile name may: '=', '[', ']', line
// breaks and edge spaces are written as %XX (and '%' itself), so any name round-trips.
std::string EncodeName(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool edge = (i == 0 && (c == ' ' || c == '#')) || (i + 1 == name.size() && c == ' ');
        if (c == '%' || c == '=' || c == '[' || c == ']' || c < 0x20 || c == 0x7F || edge) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out.empty() ? std::string("%") : out;
}

std::string DecodeName(const std::string& s) {
    if (s == "%")
        return std::string();
    auto val = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int hi = val(s[i + 1]), lo = val(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty())
        return true;
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        cur = folder.substr(0, pos);
        if (cur.empty())
            continue;
        if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

std::string SettingsStore::PathFor(const std::string& registryKey, const std::string& appName) {
    std::string path = GetConfigFolder();
    auto addComponent = [&](std::string c) {
        if (c.empty() || c == "." || c == "..")
            return;
        for (char& ch : c)
            if (ch == '/')
                ch = '_';
        path += "/" + c;
    };
    size_t start = 0;
    while (start <= registryKey.size()) {
        size_t end = registryKey.find('\\', start);
        if (end == std::string::npos)
            end = registryKey.size();
        addComponent(registryKey.substr(start, end - start));
        start = end + 1;
    }
    std::string name = appName;
    for (char& ch : name)
        if (ch == '/')
            ch = '_';
    if (name.empty() || name == "." || name == "..")
        name = "settings";
    return path + "/" + name + ".ini";
}

namespace {

// No profile comes near this; anything larger is not one of ours.
constexpr size_t kMaxSettingsBytes = size_t(8) << 20;

// The file a path names once its symbolic links are followed: people keep configuration files
// as links into a folder of their own, and a save must replace what the link points to, not
// the link. A link whose target does not exist yet names that target.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size())
            return current;
        const std::string to(target.data(), size_t(n));
        current = to[0] == '/' ? to : ParentFolder(current) + "/" + to;
    }
    return current; // a loop of links: reading it fails, and the store then writes nothing
}

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)), file_(g_key_file_new()) {
    const std::string target = FollowLinks(path_);
    const auto refuse = [&](const char* why) {
        // Not readable (permissions, an I/O error, a loop of links) or not a regular file (a
        // FIFO, a device, a folder): left as it is, and never written over.
        writable_ = false;
        std::fprintf(stderr, "settings: %s cannot be read (%s); it is left as it is and settings are not saved\n",
                     path_.c_str(), why);
    };
    struct stat st {};
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            refuse(std::strerror(errno));
        return; // otherwise no file yet: the first write makes it
    }
    if (!S_ISREG(st.st_mode)) {
        refuse("not a regular file");
        return;
    }
    std::vector<uint8_t> data;
    const bool tooLarge = uint64_t(st.st_size) > kMaxSettingsBytes;
    if (!tooLarge) {
        const FileError read = ReadFileBytes(target, data, kMaxSettingsBytes);
        if (read != FileError::None) {
            refuse(read == FileError::AccessDenied ? "access denied" : "reading failed");
            return;
        }
    }
    GError* error = nullptr;
    if (!tooLarge && g_key_file_load_from_data(file_, reinterpret_cast<const gchar*>(data.data()), data.size(),
                                               G_KEY_FILE_KEEP_COMMENTS, &error))
        return;
    // Read, but not a profile: kept aside, so that the next write cannot lose it.
    const std::string aside = target + ".unreadable";
    const std::string why = tooLarge ? "larger than any profile" : (error ? error->message : "?");
    g_clear_error(&error);
    g_key_file_free(file_);
    file_ = g_key_file_new();
    if (std::rename(target.c_str(), aside.c_str()) != 0) {
        refuse("not a profile, and it could not be kept aside");
        return;
    }
    std::fprintf(stderr, "settings: %s could not be read (%s); kept as %s\n", path_.c_str(), why.c_str(),
                 aside.c_str());
}

SettingsStore::~SettingsStore() {
    g_key_file_free(file_);
}

int SettingsStore::GetInt(const std::string& section, const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    gchar* v = g_key_file_get_value(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), nullptr);
    if (!v)
        return defaultValue;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v, &end, 10);
    bool ok = end != v && errno == 0;
    g_free(v);
    if (!ok)
        return defaultValue;
    // Profile integers are 32-bit; larger values wrap as they would in a DWORD.
    return int(uint32_t(uint64_t(n)));
}

std::string SettingsStore::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    gchar* v = g_key_file_get_string(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), nullptr);
    if (!v)
        return defaultValue;
    std::string out = v;
    g_free(v);
    return out;
}

bool SettingsStore::GetBinary(const std::string& section, const std::string& key,
                              std::vector<uint8_t>& out) const {
    out.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    gchar* v = g_key_file_get_value(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), nullptr);
    if (!v)
        return false;
    std::string hex = v;
    g_free(v);
    if (hex.size() % 2)
        return false;
    auto val = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = val(hex[i]), lo = val(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(uint8_t(hi * 16 + lo));
    }
    out.swap(bytes);
    return true;
}

bool SettingsStore::Has(const std::string& section, const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return g_key_file_has_key(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), nullptr);
}

std::vector<std::string> SettingsStore::Keys(const std::string& section) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    gsize n = 0;
    gchar** keys = g_key_file_get_keys(file_, EncodeName(section).c_str(), &n, nullptr);
    for (gsize i = 0; keys && i < n; ++i)
        out.push_back(DecodeName(keys[i]));
    g_strfreev(keys);
    return out;
}

bool SettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    g_key_file_set_value(file_, EncodeName(section).c_str(), EncodeName(key).c_str(),
                         std::to_string(value).c_str());
    return Save();
}

bool SettingsStore::WriteString(const std::string& section, const std::string& key,
                                const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    g_key_file_set_string(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), value.c_str());
    return Save();
}

bool SettingsStore::WriteBinary(const std::string& section, const std::string& key, const void* bytes,
                                size_t count) {
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        text += hex[p[i] >> 4];
        text += hex[p[i] & 15];
    }
    std::lock_guard<std::mutex> lock(mutex_);
    g_key_file_set_value(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), text.c_str());
    return Save();
}

bool SettingsStore::DeleteKey(const std::string& section, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!g_key_file_remove_key(file_, EncodeName(section).c_str(), EncodeName(key).c_str(), nullptr))
        return true; // nothing to delete
    return Save();
}

bool SettingsStore::DeleteSection(const std::string& section) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!g_key_file_remove_group(file_, EncodeName(section).c_str(), nullptr))
        return true;
    return Save();
}

bool SettingsStore::Save() {
    if (!writable_)
        return false;
    gsize length = 0;
    gchar* data = g_key_file_to_data(file_, &length, nullptr);
    if (!data)
        return false;
    const std::string target = FollowLinks(path_);
    std::string folder = target.substr(0, target.rfind('/'));
    bool ok = MakeFolders(folder) && ReplaceFileAtomically(target, data, length) == FileError::None;
    g_free(data);
    return ok;
}
