#include "browser/views/ShellInfoCache.h"

#include "platform/base/Files.h"
#include "platform/base/ShellInfo.h"

namespace {

HICON IconOf(const ShellIconImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != size_t(image.width) * size_t(image.height))
        return nullptr;
    return CreateIconFromArgb(image.width, image.height, image.argb.data());
}

} // namespace

const CShellInfoCache::Entry& CShellInfoCache::Get(const std::string& path) {
    if (auto it = m_entries.find(path); it != m_entries.end())
        return it->second;
    ShellFileInfo info;
    if (!GetShellFileInfo(path, info)) {
        // Not kept: the file may appear (the engine lists a folder while it is written).
        m_missing.found = false;
        m_missing.displayName = LastComponent(path);
        m_missing.typeName.clear();
        if (!m_missing.icon)
            m_missing.icon = IconOf(BuiltInShellIcon("text-x-generic"));
        return m_missing;
    }
    if (m_entries.size() >= kMaxEntries)
        Clear();
    Entry e;
    e.found = true;
    e.displayName = std::move(info.displayName);
    e.typeName = std::move(info.typeName);
    e.icon = IconOf(info.icon);
    return m_entries.emplace(path, std::move(e)).first->second;
}

void CShellInfoCache::Clear() {
    for (auto& [path, e] : m_entries)
        if (e.icon)
            DestroyIcon(e.icon);
    m_entries.clear();
    if (m_missing.icon)
        DestroyIcon(m_missing.icon);
    m_missing = Entry{};
}
