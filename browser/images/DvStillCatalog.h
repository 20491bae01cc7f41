// What the DV loader needs to know about a DV still besides its bytes: the camera's still
// record for the file (taken when the still was captured) and the DV decode settings. The main
// frame publishes both here; the loader, on the engine's worker thread, takes a copy under the
// catalog's lock, so it never reads the main frame's own lists while they change.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct DvStillNote {
    std::string path;  // the still's full path
    uint16_t mode = 1; // the record's picture mode
    uint8_t flags = 0; // bits 4-5: aspect
};

struct DvDecodeSettings {
    uint32_t option = 0;
    // The crop rectangle as the settings keep it: left, top, right, bottom.
    uint32_t crop[4] = {0, 0, 0, 0};
};

class CDvStillCatalog {
  public:
    void SetNotes(std::vector<DvStillNote> notes);
    void SetSettings(const DvDecodeSettings& settings);
    // The note kept for exactly this path; false when there is none.
    bool FindNote(const std::string& path, DvStillNote& out) const;
    DvDecodeSettings GetSettings() const;

  private:
    mutable std::mutex m_lock;
    std::vector<DvStillNote> m_notes;
    DvDecodeSettings m_settings;
};

// The process's catalog.
CDvStillCatalog& DvStillCatalog();
