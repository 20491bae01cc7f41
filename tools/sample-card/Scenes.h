// Drawn scenes for the sample card's pictures: landscapes with sky, hills, water, trees and
// houses, each different, so the thumbnails look like photographs rather than test cards.
#pragma once

#include <cstdint>
#include <vector>

namespace samplecard {

// A width x height scene number `seed` as blue-green-red triples, top row first.
std::vector<uint8_t> DrawScene(int width, int height, int seed);

} // namespace samplecard
