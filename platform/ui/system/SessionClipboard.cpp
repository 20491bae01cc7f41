// The per-session clipboard of the headless desktop: one file in the user's private
// instance folder, replaced atomically, so that a reader sees a whole clipboard or none.
#include "platform/base/Files.h"
#include "platform/base/InstanceLock.h"
#include "platform/ui/system/ClipboardStore.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr char kMagic[8] = {'M', 'Q', 'C', 'L', 'I', 'P', '1', '\n'};
constexpr size_t kMaxFile = 64u << 20;
constexpr uint32_t kMaxItems = 4096;

class SessionClipboard final : public ClipboardStore {
  public:
    bool Offer(const std::vector<ClipboardItem>& items) override {
        const std::string path = Path();
        if (path.empty() || items.size() > kMaxItems)
            return false;
        std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
        auto put = [&](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            out.insert(out.end(), b, b + n);
        };
        const uint32_t count = uint32_t(items.size());
        put(&count, 4);
        for (const ClipboardItem& i : items) {
            const uint32_t nameLength = uint32_t(i.format.size());
            const uint64_t length = i.bytes.size();
            put(&nameLength, 4);
            put(i.format.data(), i.format.size());
            put(&length, 8);
            put(i.bytes.data(), i.bytes.size());
        }
        if (out.size() > kMaxFile)
            return false;
        return ReplaceFileAtomically(path, out) == FileError::None;
    }

    void Empty() override {
        const std::string path = Path();
        if (!path.empty())
            unlink(path.c_str());
    }

    std::vector<std::string> Formats() override {
        std::vector<std::string> out;
        for (auto& i : Load())
            out.push_back(i.format);
        return out;
    }

    bool Read(const std::string& format, std::string* bytes) override {
        for (auto& i : Load())
            if (i.format == format) {
                *bytes = std::move(i.bytes);
                return true;
            }
        return false;
    }

  private:
    static std::string Path() {
        const std::string folder = CInstanceLock::LockFolder();
        return folder.empty() ? std::string() : folder + "/clipboard";
    }

    // Every length is checked against what is left; a damaged file is an empty clipboard.
    static std::vector<ClipboardItem> Load() {
        std::vector<ClipboardItem> items;
        const std::string path = Path();
        std::vector<uint8_t> data;
        if (path.empty() || ReadFileBytes(path, data, kMaxFile) != FileError::None)
            return items;
        size_t at = 0;
        auto take = [&](void* p, size_t n) {
            if (data.size() - at < n)
                return false;
            memcpy(p, data.data() + at, n);
            at += n;
            return true;
        };
        char magic[8];
        uint32_t count = 0;
        if (!take(magic, 8) || memcmp(magic, kMagic, 8) != 0 || !take(&count, 4) || count > kMaxItems)
            return items;
        for (uint32_t k = 0; k < count; ++k) {
            uint32_t nameLength = 0;
            uint64_t length = 0;
            ClipboardItem item;
            if (!take(&nameLength, 4) || nameLength == 0 || data.size() - at < nameLength)
                return {};
            item.format.assign(reinterpret_cast<const char*>(data.data() + at), nameLength);
            at += nameLength;
            if (!take(&length, 8) || data.size() - at < length)
                return {};
            item.bytes.assign(reinterpret_cast<const char*>(data.data() + at), size_t(length));
            at += size_t(length);
            items.push_back(std::move(item));
        }
        return items;
    }
};

} // namespace

ClipboardStore* GetSessionClipboardStore() {
    static SessionClipboard store;
    return &store;
}
