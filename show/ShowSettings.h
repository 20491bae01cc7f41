// The nine values of a show's settings, copied as one block from the slide list into the
// show window when a show starts.
#pragma once

#include <cstdint>

struct ShowSettings {
    int32_t sizeMode = 2;     // 0 original size, 2 screen size, 3 half size
    int32_t byTimer = 1;      // step on the slide's duration
    int32_t byClick = 0;      // right click forward, left click back
    int32_t duration = 5;     // placeholder; each slide brings its own
    int32_t background = 0;   // 0 black, 1 white, 2 light grey, 3 grey
    int32_t repeat = 0;       // go on from the first slide after the last
    int32_t slideCount = 0;   // set when a show starts (slides of duration 0 included)
    int32_t importChoice = 3; // used by the import-choice dialog
    int32_t dpofOnly = 0;     // set by the save to a card
};
static_assert(sizeof(ShowSettings) == 9 * sizeof(int32_t));
