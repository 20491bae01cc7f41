// Test pictures and the still, title and clip files made from them: DVF and DCF stills of
// both DV systems (through the DV encoder), ASF clips, and title files of the project's format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dvfixtures {

enum class DvSystem { Ntsc525, Pal625 };
enum class TestPicture { ColourBars, Grey, Letterbox };

using Bytes = std::vector<uint8_t>;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The eight bars, left to right, each an eighth of the width.
extern const Rgb kBarColours[8];

int FrameWidth();                 // 720
int FrameHeight(DvSystem system); // 480 or 576
int Sequences(DvSystem system);   // 10 or 12
// Rows of black above and below the picture of TestPicture::Letterbox.
int LetterboxBand(DvSystem system);

// The colour a test picture has at (x, y) of the full frame.
Rgb PictureColour(TestPicture picture, DvSystem system, int x, int y);

// One full DIF frame (120,000 or 144,000 bytes) of the test picture; empty on failure.
Bytes EncodeDvFrame(TestPicture picture, DvSystem system, std::string* error = nullptr);

// The 32-byte still header: magic ("DVF " or "DCF "), version, system, total length.
Bytes StillHeader(const char magic[4], DvSystem system, uint32_t totalLength);
// A DVF still: header, then DIF blocks 1-149 of every sequence of the frame.
Bytes MakeDvf(const Bytes& difFrame, DvSystem system);
// A DCF still: header, then the six DC bytes of every video block of the frame.
Bytes MakeDcf(const Bytes& difFrame, DvSystem system);

// A title file: width x height pixels, top row first, each an index into the palette.
Bytes MakeTitle(int width, int height, const std::vector<Rgb>& palette, const std::vector<uint8_t>& indices);
// A title file showing the colour bars at the given size.
Bytes MakeBarsTitle(int width, int height);

// An ASF clip of `frames` video frames of the colour bars at width x height. With
// `leadingPackets` > 0 an audio stream comes first and that many audio packets lie before the
// first video frame.
bool WriteAsfClip(const std::string& path, int width, int height, int frames, int leadingPackets,
                  std::string* error = nullptr);

bool WriteFile(const std::string& path, const Bytes& bytes);

} // namespace dvfixtures
