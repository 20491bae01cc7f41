// CShellInfoCache: the desktop's display name, type name and icon of the files the list
// draws, looked up once per file instead of on every paint (the lookup guesses the type
// and draws the icon). User-interface thread only.
#pragma once

#include "platform/gfx/Gdi.h"

#include <string>
#include <unordered_map>

class CShellInfoCache {
  public:
    struct Entry {
        bool found = false; // the file exists
        std::string displayName;
        std::string typeName;
        HICON icon = nullptr; // 32 x 32; none when the file has none
    };

    CShellInfoCache() = default;
    ~CShellInfoCache() { Clear(); }
    CShellInfoCache(const CShellInfoCache&) = delete;
    CShellInfoCache& operator=(const CShellInfoCache&) = delete;

    // The entry of the file at `path`. A file that does not exist gets its name as the
    // display name, no type and the plain document icon, and is asked for again next time.
    const Entry& Get(const std::string& path);
    // Forgets everything (after a folder change, or when files were renamed).
    void Clear();

  private:
    // Entries are kept for at most this many files; past it the cache starts again.
    static constexpr size_t kMaxEntries = 20000;
    std::unordered_map<std::string, Entry> m_entries;
    Entry m_missing;
};
