#include "platform/print/DevMode.h"

#include <cstring>

namespace {

constexpr char kMagic[4] = {'M', 'Q', 'D', 'M'};
constexpr uint16_t kVersion = 1;

struct DevModeHeader {
    char magic[4];
    uint16_t version;
    uint16_t headerSize;
    int32_t copies;
    int32_t collate;
    int32_t fromPage;
    int32_t toPage;
    int32_t orientation;
    uint32_t printerLength; // bytes of the printer name that follow the header
    uint32_t paperLength;   // bytes of the paper name that follow the printer name
};

} // namespace

HGLOBAL DevModeFromSettings(const PrintSettings& s) {
    if (!s.Validate().ok())
        return nullptr;
    DevModeHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.headerSize = sizeof h;
    h.copies = s.copies;
    h.collate = s.collate ? 1 : 0;
    h.fromPage = s.fromPage;
    h.toPage = s.toPage;
    h.orientation = s.orientation == PrintOrientation::Landscape ? 2 : 1;
    h.printerLength = static_cast<uint32_t>(s.printer.size());
    h.paperLength = static_cast<uint32_t>(s.paper.size());
    const size_t size = sizeof h + s.printer.size() + s.paper.size();
    HGLOBAL block = GlobalAlloc(GHND, size);
    auto* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, &h, sizeof h);
    std::memcpy(p + sizeof h, s.printer.data(), s.printer.size());
    std::memcpy(p + sizeof h + s.printer.size(), s.paper.data(), s.paper.size());
    GlobalUnlock(block);
    return block;
}

bool SettingsFromDevMode(HGLOBAL block, PrintSettings& out) {
    const size_t size = GlobalSize(block);
    if (!block || size < sizeof(DevModeHeader))
        return false;
    const auto* p = static_cast<const char*>(GlobalLock(block));
    if (!p)
        return false;
    DevModeHeader h;
    std::memcpy(&h, p, sizeof h);
    bool ok = std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.version == kVersion &&
              h.headerSize == sizeof h && (h.orientation == 1 || h.orientation == 2) &&
              h.printerLength <= size - sizeof h && h.paperLength <= size - sizeof h - h.printerLength;
    PrintSettings s;
    if (ok) {
        s.copies = h.copies;
        s.collate = h.collate != 0;
        s.fromPage = h.fromPage;
        s.toPage = h.toPage;
        s.orientation = h.orientation == 2 ? PrintOrientation::Landscape : PrintOrientation::Portrait;
        s.printer.assign(p + sizeof h, h.printerLength);
        s.paper.assign(p + sizeof h + h.printerLength, h.paperLength);
        ok = s.Validate().ok();
    }
    GlobalUnlock(block);
    if (ok)
        out = std::move(s);
    return ok;
}
