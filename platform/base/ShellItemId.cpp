#include "platform/base/ShellItemId.h"

namespace {

uint16_t ReadCount(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}

} // namespace

ItemIdList::ItemIdList() : bytes_{0, 0} {}

ItemIdList ItemIdList::Make(ShellItemKind kind, std::string_view payload) {
    ItemIdList out;
    // Names and roots are far below the 16-bit count; a longer text cannot be a name.
    if (payload.size() > 0xFFFF - 3)
        return out;
    const size_t count = 3 + payload.size();
    out.bytes_.clear();
    out.bytes_.push_back(uint8_t(count & 0xFF));
    out.bytes_.push_back(uint8_t(count >> 8));
    out.bytes_.push_back(uint8_t(kind));
    out.bytes_.insert(out.bytes_.end(), payload.begin(), payload.end());
    out.bytes_.push_back(0);
    out.bytes_.push_back(0);
    return out;
}

ItemIdList ItemIdList::Special(ShellSpecial which) {
    const char c = char(which);
    return Make(ShellItemKind::Special, std::string_view(&c, 1));
}

ItemIdList ItemIdList::Volume(uint16_t order, const std::string& root) {
    std::string payload;
    payload.push_back(char(order & 0xFF));
    payload.push_back(char(order >> 8));
    payload += root;
    return Make(ShellItemKind::Volume, payload);
}

ItemIdList ItemIdList::Entry(const std::string& name) {
    return Make(ShellItemKind::Entry, name);
}

bool ItemIdList::FromBytes(const uint8_t* bytes, size_t size, ItemIdList& out) {
    out = ItemIdList();
    if (!bytes)
        return false;
    size_t at = 0;
    while (true) {
        if (at + 2 > size)
            return false;
        const size_t count = size_t(bytes[at] | (bytes[at + 1] << 8));
        if (count == 0)
            break;
        if (count < 3 || at + count > size)
            return false;
        at += count;
    }
    out.bytes_.assign(bytes, bytes + at + 2);
    return true;
}

std::vector<size_t> ItemIdList::Offsets() const {
    std::vector<size_t> out;
    size_t at = 0;
    while (at + 2 <= bytes_.size()) {
        const uint16_t count = ReadCount(bytes_, at);
        if (count == 0)
            break;
        out.push_back(at);
        at += count;
    }
    return out;
}

size_t ItemIdList::Count() const {
    return Offsets().size();
}

std::vector<ItemIdList> ItemIdList::Items() const {
    std::vector<ItemIdList> out;
    for (size_t at : Offsets()) {
        ItemIdList one;
        const uint16_t count = ReadCount(bytes_, at);
        one.bytes_.assign(bytes_.begin() + long(at), bytes_.begin() + long(at + count));
        one.bytes_.push_back(0);
        one.bytes_.push_back(0);
        out.push_back(std::move(one));
    }
    return out;
}

ItemIdList ItemIdList::First() const {
    auto items = Items();
    return items.empty() ? ItemIdList() : items.front();
}

ItemIdList ItemIdList::Last() const {
    auto items = Items();
    return items.empty() ? ItemIdList() : items.back();
}

ItemIdList ItemIdList::Parent() const {
    auto offsets = Offsets();
    ItemIdList out;
    if (offsets.size() <= 1)
        return out;
    out.bytes_.assign(bytes_.begin(), bytes_.begin() + long(offsets.back()));
    out.bytes_.push_back(0);
    out.bytes_.push_back(0);
    return out;
}

ItemIdList ItemIdList::Concat(const ItemIdList& second) const {
    ItemIdList out;
    out.bytes_.assign(bytes_.begin(), bytes_.end() - 2);
    out.bytes_.insert(out.bytes_.end(), second.bytes_.begin(), second.bytes_.end());
    return out;
}

ShellItemKind ItemIdList::Kind() const {
    if (bytes_.size() < 5)
        return ShellItemKind::Invalid;
    const uint8_t k = bytes_[2];
    return (k >= 1 && k <= 3) ? ShellItemKind(k) : ShellItemKind::Invalid;
}

ShellSpecial ItemIdList::SpecialKind() const {
    return Kind() == ShellItemKind::Special && ReadCount(bytes_, 0) >= 4 ? ShellSpecial(bytes_[3])
                                                                         : ShellSpecial(0);
}

uint16_t ItemIdList::VolumeOrder() const {
    if (Kind() != ShellItemKind::Volume || ReadCount(bytes_, 0) < 5)
        return 0;
    return uint16_t(bytes_[3] | (bytes_[4] << 8));
}

std::string ItemIdList::Text() const {
    const ShellItemKind k = Kind();
    const size_t count = bytes_.size() >= 2 ? ReadCount(bytes_, 0) : 0;
    const size_t start = k == ShellItemKind::Volume ? 5 : 3;
    if ((k != ShellItemKind::Volume && k != ShellItemKind::Entry) || count < start)
        return {};
    return std::string(bytes_.begin() + long(start), bytes_.begin() + long(count));
}
