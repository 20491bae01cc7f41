// .bmp files in and out: a checked reader into a packed bitmap and a 24-bit writer.
#pragma once

#include "outside/imagecodec/DibView.h"

#include <vector>

namespace trellic {

// The packed bitmap (header, table, pixels) of a .bmp file's bytes; false when the file is
// not an uncompressed bottom-up bitmap whose parts all lie inside it.
bool PackedFromBmpFile(const std::vector<BYTE>& file, std::vector<BYTE>& packed);

// A 24-bit .bmp file of the picture.
std::vector<BYTE> BmpFileOf(const imagecodec::DibView& view);

} // namespace trellic
