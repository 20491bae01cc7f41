// One paper size a printer offers, as the print server describes it.
#pragma once

#include <cstdint>
#include <string>

struct PrintMedia {
    std::string name;        // the server's name, sent back as the job's media ("iso_a4_210x297mm")
    std::string displayName; // for people ("A4", "210 x 297 mm")
    // Sizes in hundredths of a millimetre, portrait.
    int32_t width = 0;
    int32_t length = 0;
    int32_t left = 0; // unprintable margins
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};
