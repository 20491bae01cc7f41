// Collects resources and writes them as one bundle file (BundleFormat.h). The resource
// compiler uses it; tests use it to make bundles of their own.
#pragma once

#include "platform/resources/ResourceRecords.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class BundleWriter {
  public:
    // Each Add returns false, and keeps the first, when the bundle already has a
    // resource of that type and id (type names compare without regard to case).
    bool Add(UINT type, UINT id, std::vector<uint8_t> data);
    bool Add(const std::string& typeName, UINT id, std::vector<uint8_t> data);
    bool AddString(UINT id, const std::string& text);
    bool AddMenu(UINT id, const MenuTemplate& menu);
    bool AddDialog(UINT id, const DialogTemplate& dialog);
    bool AddAccelerators(UINT id, const AcceleratorTable& table);
    bool AddBitmap(UINT id, std::vector<uint8_t> packedBitmap);
    bool AddIcon(UINT id, const IconResource& icon);
    bool AddCursor(UINT id, const IconResource& cursor);

    size_t Count() const { return resources_.size(); }
    std::vector<uint8_t> Serialize() const;
    // Writes through a temporary file in the same folder, so a failed write never
    // leaves a half-written bundle behind.
    bool WriteFile(const std::string& path, std::string& error) const;

  private:
    // (type, upper-cased type name, id); numeric types have an empty name.
    using Key = std::tuple<UINT, std::string, UINT>;
    std::map<Key, std::vector<uint8_t>> resources_;
};
