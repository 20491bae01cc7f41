// The still-information file "DvInfo.dvp" of a capture folder: a header ("DVPF" "2.00",
// the record count twice) and the records, integers little-endian, strings without a
// terminator. The older "PXWL" files (version number 1050) have the same records.
#pragma once

#include "browser/camera/DvStillRecord.h"

#include <string>
#include <vector>

constexpr const char* DV_INFO_FILE_NAME = "DvInfo.dvp";
// At most this many records are read; a longer count is cut to it.
constexpr uint32_t DV_INFO_MAX_RECORDS = 1024;
// A name or path longer than this ends the read (no path of this system is longer).
constexpr uint32_t DV_INFO_MAX_TEXT = 4096;

enum class DvInfoRead {
    Read,    // the records were read (all, or those before a short or damaged one)
    Missing, // no file
    Foreign, // not a still-information file, or no records: ignored
};

// Appends the records of the file at `path` to `out` (position cut to 8 bits for entries
// of the older layout, state 0). A record cut short or with a length out of bounds ends
// the read; what came before it is kept.
DvInfoRead ReadDvInfoFile(const std::string& path, std::vector<DvStillRecord>& out);
// Writes all records as a new file in place of the old one (never half-written: the file
// is replaced only once it is complete). False when it could not be written.
bool WriteDvInfoFile(const std::string& path, const std::vector<DvStillRecord>& records);
