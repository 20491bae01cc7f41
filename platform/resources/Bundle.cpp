#include "platform/resources/Bundle.h"

#include "platform/resources/BundleFormat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string Describe(const BundleEntry& e) {
    return (e.type ? "resource type " + std::to_string(e.type) : "resource type " + e.typeName) + " id " +
           std::to_string(e.id);
}

} // namespace

std::unique_ptr<Bundle> Bundle::Open(const std::string& path, std::string& error) {
    // Without blocking: a FIFO or device named like a bundle is refused below, not waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (size_t(st.st_size) > bundle_format::kMaxFileSize) {
        error = path + ": too large for a resource bundle";
        ::close(fd);
        return nullptr;
    }
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    if (done != bytes.size()) {
        error = path + ": could not be read whole";
        return nullptr;
    }
    return FromBytes(std::move(bytes), path, error);
}

std::unique_ptr<Bundle> Bundle::FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                          std::string& error) {
    std::unique_ptr<Bundle> b(new Bundle);
    b->name_ = name;
    b->bytes_ = std::move(bytes);
    std::string why;
    if (!b->Parse(why)) {
        error = name + ": not a sound resource bundle: " + why;
        return nullptr;
    }
    return b;
}

bool Bundle::Parse(std::string& error) {
    using namespace bundle_format;
    const uint8_t* p = bytes_.data();
    const size_t size = bytes_.size();
    if (size < kHeaderSize || std::memcmp(p, kMagic, 4) != 0) {
        error = "no bundle header";
        return false;
    }
    if (Get32(p + 4) != kVersion) {
        error = "format version " + std::to_string(Get32(p + 4)) + " is not known";
        return false;
    }
    const uint32_t count = Get32(p + 8);
    const uint32_t poolSize = Get32(p + 12);
    if (Get32(p + 20) != size) {
        error =
            "file is " + std::to_string(size) + " bytes, its header says " + std::to_string(Get32(p + 20));
        return false;
    }
    if (Crc32(p + kHeaderSize, size - kHeaderSize) != Get32(p + 16)) {
        error = "checksum mismatch (the file is damaged)";
        return false;
    }
    const size_t poolAt = kHeaderSize + size_t(count) * kEntrySize;
    if (size_t(count) > (size - kHeaderSize) / kEntrySize || poolSize > size - poolAt) {
        error = "directory larger than the file";
        return false;
    }
    const uint8_t* pool = p + poolAt;

    entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = p + kHeaderSize + size_t(i) * kEntrySize;
        BundleEntry entry;
        entry.type = Get32(e);
        const uint32_t nameAt = Get32(e + 4);
        entry.id = Get32(e + 8);
        const uint32_t dataAt = Get32(e + 12);
        const uint32_t dataSize = Get32(e + 16);
        if (entry.type == 0) {
            const void* end = nameAt < poolSize ? std::memchr(pool + nameAt, 0, poolSize - nameAt) : nullptr;
            if (!end || end == pool + nameAt) {
                error = "entry " + std::to_string(i) + " names its type outside the name pool";
                return false;
            }
            entry.typeName = Upper(reinterpret_cast<const char*>(pool + nameAt));
        }
        if (dataAt < poolAt + poolSize || dataAt > size || dataSize > size - dataAt) {
            error = Describe(entry) + ": data outside the file";
            return false;
        }
        entry.data = p + dataAt;
        entry.size = dataSize;
        if (!index_.emplace(std::make_tuple(entry.type, entry.typeName, entry.id), entries_.size()).second) {
            error = Describe(entry) + " appears twice";
            return false;
        }
        entries_.push_back(std::move(entry));
    }

    for (const BundleEntry& e : entries_) {
        std::string why;
        bool ok = true;
        switch (e.type) {
        case RT_MENU:
            ok = DecodeMenu(e.data, e.size, menus_[e.id], why);
            break;
        case RT_DIALOG:
            ok = DecodeDialog(e.data, e.size, dialogs_[e.id], why);
            break;
        case RT_ACCELERATOR:
            ok = DecodeAccelerators(e.data, e.size, accelerators_[e.id], why);
            break;
        case RT_ICON:
            ok = DecodeIcon(e.data, e.size, false, icons_[e.id], why);
            break;
        case RT_CURSOR:
            ok = DecodeIcon(e.data, e.size, true, cursors_[e.id], why);
            break;
        case RT_BITMAP: {
            size_t needed = 0;
            ok = CheckPackedBitmap(e.data, e.size, needed, why);
            break;
        }
        default:
            break;
        }
        if (!ok) {
            error = Describe(e) + ": " + why;
            return false;
        }
    }
    return true;
}

const BundleEntry* Bundle::Find(UINT type, UINT id) const {
    auto it = index_.find(std::make_tuple(type, std::string(), id));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const BundleEntry* Bundle::Find(const std::string& typeName, UINT id) const {
    auto it = index_.find(std::make_tuple(UINT(0), Upper(typeName), id));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool Bundle::Owns(const BundleEntry* entry) const {
    if (entries_.empty() || !entry)
        return false;
    // Compared as addresses: the handle may point anywhere.
    const auto first = reinterpret_cast<uintptr_t>(entries_.data());
    const auto p = reinterpret_cast<uintptr_t>(entry);
    return p >= first && p < first + entries_.size() * sizeof(BundleEntry) &&
           (p - first) % sizeof(BundleEntry) == 0;
}
