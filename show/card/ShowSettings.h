// The nine show settings the list keeps and hands to the show window as one block.
#pragma once

#include <cstdint>

struct ShowSettings {
    int32_t sizeMode = 2;        // 0 original, 2 desktop, 3 smaller (half) size
    int32_t switchByTimer = 1;
    int32_t switchByClick = 0;
    int32_t duration = 5;        // placeholder
    int32_t colourIndex = 0;     // 0 black, 1 white, 2 light grey, 3 grey
    int32_t repeat = 0;
    int32_t slideCount = 0;      // set when a show starts
    int32_t importChoice = 3;
    int32_t dpofOnly = 0;        // set by the card save
};
