// One slide of the slide list: the picture, its thumbnail and how long it stays on screen.
// The list owns its records; the card code reads the paths and durations and clears the
// card copy path after every save.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

struct SlideRecord {
    uint32_t reserved = 0;
    HGLOBAL thumbnail = nullptr; // packed bitmap, 64 x 64, 24 bits, owned by the list
    std::string path;            // the picture file
    int duration = 5;            // seconds on screen; 0 skips the slide in the show
    int reserved2 = 0;
    int width = 0;               // the full picture
    int height = 0;
    RECT picture{};              // the picture inside its thumbnail
    std::string cardCopyPath;    // the copy a save made on the card, empty otherwise

    // The file a card order names for this slide.
    const std::string& PicturePath() const { return cardCopyPath.empty() ? path : cardCopyPath; }
};
