// One file through the thumbnail engine's MakeItem: the first loader that claims the file, its
// Load, and MakeThumb into a 24-bit thumbnail fitted into the cell.
#pragma once

#include "browser/images/Loaders.h"
#include "browser/images/ThumbnailEngine.h"

#include <memory>
#include <string>
#include <vector>

// Results as the engine's MakeItem gives them.
enum ProbeResult {
    kProbeMade = 0,
    kProbeSkipped = 1,
    kProbeCannotOpen = 2,
    kProbeNoLoader = 3,
    kProbeLoadFailed = 4
};

struct ProbeOutcome {
    int result = kProbeSkipped;
    ThumbItemInfo info;          // width, height, depth and kind as the loader reported them
    HGLOBAL thumbnail = nullptr; // owned by the outcome
    int thumbWidth = 0;
    int thumbHeight = 0;

    ProbeOutcome() = default;
    ProbeOutcome(const ProbeOutcome&) = delete;
    ProbeOutcome& operator=(const ProbeOutcome&) = delete;
    ~ProbeOutcome();
};

class CThumbProbe {
  public:
    // Creates the loaders (their Init messages go to the message-box sink).
    CThumbProbe();
    void Probe(const std::string& path, int cellWidth, int cellHeight, ProbeOutcome& out);

  private:
    CThumbnailEngine m_engine;
};

// Writes a packed bitmap as a .bmp file; false when it cannot.
bool WriteBitmapFile(const std::string& path, HGLOBAL dib);
