#include "platform/resources/BundleWriter.h"

#include "platform/resources/BundleFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
    out[at + 2] = uint8_t(v >> 16);
    out[at + 3] = uint8_t(v >> 24);
}

} // namespace

bool BundleWriter::Add(UINT type, UINT id, std::vector<uint8_t> data) {
    if (type == 0)
        return false;
    return resources_.emplace(Key{type, std::string(), id}, std::move(data)).second;
}

bool BundleWriter::Add(const std::string& typeName, UINT id, std::vector<uint8_t> data) {
    if (typeName.empty() || typeName.find('\0') != std::string::npos)
        return false;
    return resources_.emplace(Key{0, Upper(typeName), id}, std::move(data)).second;
}

bool BundleWriter::AddString(UINT id, const std::string& text) {
    return Add(RT_STRING, id, std::vector<uint8_t>(text.begin(), text.end()));
}

bool BundleWriter::AddMenu(UINT id, const MenuTemplate& menu) {
    return Add(RT_MENU, id, bundle_format::EncodeMenu(menu));
}

bool BundleWriter::AddDialog(UINT id, const DialogTemplate& dialog) {
    return Add(RT_DIALOG, id, bundle_format::EncodeDialog(dialog));
}

bool BundleWriter::AddAccelerators(UINT id, const AcceleratorTable& table) {
    return Add(RT_ACCELERATOR, id, bundle_format::EncodeAccelerators(table));
}

bool BundleWriter::AddBitmap(UINT id, std::vector<uint8_t> packedBitmap) {
    return Add(RT_BITMAP, id, std::move(packedBitmap));
}

bool BundleWriter::AddIcon(UINT id, const IconResource& icon) {
    return Add(RT_ICON, id, bundle_format::EncodeIcon(icon));
}

bool BundleWriter::AddCursor(UINT id, const IconResource& cursor) {
    return Add(RT_CURSOR, id, bundle_format::EncodeIcon(cursor));
}

std::vector<uint8_t> BundleWriter::Serialize() const {
    using namespace bundle_format;
    std::vector<uint8_t> pool;
    std::map<std::string, uint32_t> nameAt;
    for (const auto& [key, data] : resources_) {
        const std::string& name = std::get<1>(key);
        if (!name.empty() && !nameAt.count(name)) {
            nameAt[name] = uint32_t(pool.size());
            pool.insert(pool.end(), name.begin(), name.end());
            pool.push_back(0);
        }
    }
    const size_t entriesAt = kHeaderSize;
    const size_t poolAt = entriesAt + resources_.size() * kEntrySize;
    size_t dataAt = poolAt + pool.size();
    dataAt = (dataAt + 3) & ~size_t(3);

    std::vector<uint8_t> out(dataAt, 0);
    std::memcpy(out.data(), kMagic, 4);
    Put32(out, 4, kVersion);
    Put32(out, 8, uint32_t(resources_.size()));
    Put32(out, 12, uint32_t(pool.size()));
    if (!pool.empty())
        std::memcpy(out.data() + poolAt, pool.data(), pool.size());

    size_t e = entriesAt;
    for (const auto& [key, data] : resources_) {
        const auto& [type, name, id] = key;
        Put32(out, e, type);
        Put32(out, e + 4, name.empty() ? 0 : nameAt[name]);
        Put32(out, e + 8, id);
        Put32(out, e + 12, uint32_t(out.size()));
        Put32(out, e + 16, uint32_t(data.size()));
        Put32(out, e + 20, 0);
        e += kEntrySize;
        out.insert(out.end(), data.begin(), data.end());
        while (out.size() % 4)
            out.push_back(0);
    }
    Put32(out, 20, uint32_t(out.size()));
    Put32(out, 16, Crc32(out.data() + kHeaderSize, out.size() - kHeaderSize));
    return out;
}

bool BundleWriter::WriteFile(const std::string& path, std::string& error) const {
    const std::vector<uint8_t> bytes = Serialize();
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = path + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
