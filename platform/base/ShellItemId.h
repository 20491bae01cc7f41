// Item identifiers of the shell namespace: a list of items, each starting with a 16-bit byte
// count (little-endian, the count included) and ended by a zero count, as the desktop's
// item-ID lists are laid out. An item names one step from its parent: a special folder of
// the desktop, a volume of the computer, or an entry of a file-system folder by its name.
// Identifiers carry names, not handles, so they stay valid while the item exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ShellItemKind : uint8_t {
    Invalid = 0,
    Special = 1, // a folder of the desktop: the computer, the home folder, the documents
    Volume = 2,  // a volume of the computer, by its root
    Entry = 3,   // a file or folder of a file-system folder, by its name
};

enum class ShellSpecial : uint8_t {
    Computer = 1,
    Home = 2,
    Documents = 3,
};

class ItemIdList {
  public:
    ItemIdList(); // the empty list: the desktop itself
    static ItemIdList Special(ShellSpecial which);
    static ItemIdList Volume(uint16_t order, const std::string& root);
    static ItemIdList Entry(const std::string& name);
    // Checks every count against the bytes given; false (and `out` empty) for a list that
    // runs past its end, has a count below 3 or misses its terminator.
    static bool FromBytes(const uint8_t* bytes, size_t size, ItemIdList& out);

    bool Empty() const { return bytes_.size() <= 2; }
    size_t Count() const;
    // Total bytes with the two-byte terminator.
    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

    // The first item alone, the last item alone, everything but the last item.
    ItemIdList First() const;
    ItemIdList Last() const;
    ItemIdList Parent() const;
    // This list's items followed by all of `second`'s.
    ItemIdList Concat(const ItemIdList& second) const;
    // The items one by one.
    std::vector<ItemIdList> Items() const;

    // Of the first item.
    ShellItemKind Kind() const;
    ShellSpecial SpecialKind() const; // Special items
    uint16_t VolumeOrder() const;     // Volume items: the place in the volume table
    std::string Text() const;         // Volume items: the root; Entry items: the name

    bool operator==(const ItemIdList& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const ItemIdList& other) const { return bytes_ != other.bytes_; }

  private:
    static ItemIdList Make(ShellItemKind kind, std::string_view payload);
    // Offsets of each item's count.
    std::vector<size_t> Offsets() const;
    std::vector<uint8_t> bytes_; // always ends in the two zero bytes
};
