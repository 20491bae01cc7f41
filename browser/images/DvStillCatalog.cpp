#include "browser/images/DvStillCatalog.h"

void CDvStillCatalog::SetNotes(std::vector<DvStillNote> notes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_notes = std::move(notes);
}

void CDvStillCatalog::SetSettings(const DvDecodeSettings& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings = settings;
}

bool CDvStillCatalog::FindNote(const std::string& path, DvStillNote& out) const {
    std::lock_guard<std::mutex> lock(m_lock);
    for (const DvStillNote& n : m_notes)
        if (n.path == path) {
            out = n;
            return true;
        }
    return false;
}

DvDecodeSettings CDvStillCatalog::GetSettings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

CDvStillCatalog& DvStillCatalog() {
    static CDvStillCatalog catalog;
    return catalog;
}
