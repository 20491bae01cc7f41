// One opened resource bundle: the file's bytes, its checked directory and the parsed
// menus, dialog templates, accelerator tables, icons and cursors. Everything is checked
// when the bundle is opened, so a corrupt file is refused as a whole and a bundle that
// opened hands out only sound resources.
#pragma once

#include "platform/resources/ResourceRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

struct BundleEntry {
    UINT type = 0;        // 0 for a named type
    std::string typeName; // upper-cased; empty for a numeric type
    UINT id = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

class Bundle {
  public:
    // None, with the reason in `error`, when the file cannot be read or is not a sound
    // bundle. `name` is what messages call the bundle.
    static std::unique_ptr<Bundle> Open(const std::string& path, std::string& error);
    static std::unique_ptr<Bundle> FromBytes(std::vector<uint8_t> bytes, const std::string& name,
                                             std::string& error);

    const std::string& Name() const { return name_; }
    const std::vector<BundleEntry>& Entries() const { return entries_; }

    const BundleEntry* Find(UINT type, UINT id) const;
    const BundleEntry* Find(const std::string& typeName, UINT id) const;
    // True when `entry` points at one of this bundle's entries.
    bool Owns(const BundleEntry* entry) const;

    const MenuTemplate* Menu(UINT id) const { return Lookup(menus_, id); }
    const DialogTemplate* Dialog(UINT id) const { return Lookup(dialogs_, id); }
    const AcceleratorTable* Accelerators(UINT id) const { return Lookup(accelerators_, id); }
    const IconResource* Icon(UINT id) const { return Lookup(icons_, id); }
    const IconResource* Cursor(UINT id) const { return Lookup(cursors_, id); }

  private:
    Bundle() = default;
    bool Parse(std::string& error);

    template <class T> static const T* Lookup(const std::map<UINT, T>& m, UINT id) {
        auto it = m.find(id);
        return it == m.end() ? nullptr : &it->second;
    }

    std::string name_;
    std::vector<uint8_t> bytes_;
    std::vector<BundleEntry> entries_;
    std::map<std::tuple<UINT, std::string, UINT>, size_t> index_;
    std::map<UINT, MenuTemplate> menus_;
    std::map<UINT, DialogTemplate> dialogs_;
    std::map<UINT, AcceleratorTable> accelerators_;
    std::map<UINT, IconResource> icons_;
    std::map<UINT, IconResource> cursors_;
};
