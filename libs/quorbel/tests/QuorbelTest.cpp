#include "outside/include/Quorbel.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace dvfixtures;

namespace {

constexpr size_t kBigDestination = 40 + 272 * 72;

enum class Entry { Dcf, Dvf };

size_t PayloadBytes(Entry entry, DvSystem system) {
    return size_t(Sequences(system)) * (entry == Entry::Dcf ? 135 * 6 : 149 * 80);
}

// A still whose every luminance DC byte is `fill` (0x00: mid-grey, 0x80: black), chroma 0.
Bytes FlatStill(Entry entry, DvSystem system, uint8_t fill) {
    const size_t payload = PayloadBytes(entry, system);
    Bytes out = StillHeader(entry == Entry::Dcf ? "DCF " : "DVF ", system, uint32_t(32 + payload));
    out.resize(32 + payload, fill);
    const size_t unit = entry == Entry::Dcf ? 6 : 80;
    const size_t cr = entry == Entry::Dcf ? 4 : 60, cb = entry == Entry::Dcf ? 5 : 70;
    for (size_t at = 32; at < out.size(); at += unit) {
        out[at + cr] = 0;
        out[at + cb] = 0;
    }
    return out;
}

struct Output {
    SHORT result = 0;
    Bytes destination;
    BITMAPINFOHEADER header{};
};

Output Quorb(Entry entry, const Bytes& source, DWORD flags, SHORT top = 0, SHORT bottom = 0, SHORT left = 0,
             SHORT right = 0, size_t destinationLength = kBigDestination, uint8_t fill = 0xEE) {
    Output out;
    out.destination.assign(destinationLength, fill);
    QuorbelParam p;
    p.source = source.data();
    p.sourceLength = source.size();
    p.destination = out.destination.data();
    p.destinationLength = destinationLength;
    p.flags = flags;
    p.cropTop = top;
    p.cropBottom = bottom;
    p.cropLeft = left;
    p.cropRight = right;
    out.result = entry == Entry::Dcf ? mkDCbmp(&p) : mkbmp(&p);
    if (out.result == QB_OK && destinationLength >= 40)
        std::memcpy(&out.header, out.destination.data(), 40);
    return out;
}

int Stride(int width) {
    return ((width * 24 + 31) / 32) * 4;
}

const uint8_t* Pixel(const Output& o, int x, int yFromTop) {
    const int row = o.header.biHeight - 1 - yFromTop;
    return o.destination.data() + 40 + size_t(row) * Stride(o.header.biWidth) + size_t(x) * 3;
}

} // namespace

TEST(Quorbel, RefusesBadHeadersSourcesCropsAndDestinations) {
    struct Case {
        const char* what;
        Entry entry;
        const char* magic;
        const char* version;
        long lengthDelta; // added to header + payload
        DWORD flags;
        SHORT top, bottom, left, right;
        size_t destination;
        SHORT expected;
    } cases[] = {
        {"DVF magic to the DCF entry", Entry::Dcf, "DVF ", "1.00", 0, 0x20, 0, 0, 0, 0, kBigDestination,
         QB_ERR_FORMAT},
        {"DCF magic to the DVF entry", Entry::Dvf, "DCF ", "1.00", 0, 0x20, 0, 0, 0, 0, kBigDestination,
         QB_ERR_FORMAT},
        {"version 1.01", Entry::Dcf, "DCF ", "1.01", 0, 0x20, 0, 0, 0, 0, kBigDestination, QB_ERR_FORMAT},
        {"magic without its space", Entry::Dcf, "DCF\0", "1.00", 0, 0x20, 0, 0, 0, 0, kBigDestination,
         QB_ERR_FORMAT},
        {"payload one byte short", Entry::Dcf, "DCF ", "1.00", -1, 0x20, 0, 0, 0, 0, kBigDestination,
         QB_ERR_SHORT_SOURCE},
        {"DVF payload one byte short", Entry::Dvf, "DVF ", "1.00", -1, 0x10, 0, 0, 0, 0, kBigDestination,
         QB_ERR_SHORT_SOURCE},
        {"header only", Entry::Dcf, "DCF ", "1.00", -810 * 10, 0x20, 0, 0, 0, 0, kBigDestination,
         QB_ERR_SHORT_SOURCE},
        {"unknown mode writes nothing", Entry::Dcf, "DCF ", "1.00", 0, 0x30, 0, 0, 0, 0, kBigDestination,
         QB_OK},
        {"mode 0 writes nothing", Entry::Dvf, "DVF ", "1.00", 0, 0x01, 0, 0, 0, 0, kBigDestination, QB_OK},
        {"negative crop", Entry::Dcf, "DCF ", "1.00", 0, 0x20, 0, 0, -1, 0, kBigDestination, QB_ERR_BAD_CROP},
        {"crop leaves no width", Entry::Dcf, "DCF ", "1.00", 0, 0x20, 0, 0, 40, 40, kBigDestination,
         QB_ERR_BAD_CROP},
        {"crop leaves no height", Entry::Dcf, "DCF ", "1.00", 0, 0x20, 30, 30, 0, 0, kBigDestination,
         QB_ERR_BAD_CROP},
        {"squeeze crop leaves no height", Entry::Dcf, "DCF ", "1.00", 0, 0x40, 45, 0, 0, 0, kBigDestination,
         QB_ERR_BAD_CROP},
        {"letterbox crop leaves no height", Entry::Dcf, "DCF ", "1.00", 0, 0x80, 0, 44, 0, 0, kBigDestination,
         QB_ERR_BAD_CROP},
        {"destination one byte short", Entry::Dcf, "DCF ", "1.00", 0, 0x20, 0, 0, 0, 0, 14439,
         QB_ERR_SMALL_DESTINATION},
        {"full picture into the browser's buffer", Entry::Dcf, "DCF ", "1.00", 0, 0x10, 0, 0, 0, 0, 19624,
         QB_OK},
        {"625 full picture fills it exactly", Entry::Dvf, "DVF ", "1.00", 0, 0x10, 0, 0, 0, 0, 19624, QB_OK},
        {"625 full picture one byte too big", Entry::Dvf, "DVF ", "1.00", 0, 0x10, 0, 0, 0, 0, 19623,
         QB_ERR_SMALL_DESTINATION},
        {"exact destination", Entry::Dcf, "DCF ", "1.00", 0, 0x20, 0, 0, 0, 0, 14440, QB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The DVF rows of the table use 625/50, the DCF rows 525/60.
        const DvSystem system = c.entry == Entry::Dvf ? DvSystem::Pal625 : DvSystem::Ntsc525;
        Bytes still = FlatStill(c.entry, system, 0);
        std::memcpy(still.data(), c.magic, 4);
        std::memcpy(still.data() + 4, c.version, 4);
        still.resize(size_t(long(still.size()) + c.lengthDelta));
        const Output o = Quorb(c.entry, still, c.flags, c.top, c.bottom, c.left, c.right, c.destination);
        EXPECT_EQ(o.result, c.expected);
        const bool writes = c.expected == QB_OK && (c.flags & 0xF0) != 0x30 && (c.flags & 0xF0) != 0;
        if (!writes) {
            for (uint8_t b : o.destination)
                ASSERT_EQ(b, 0xEE) << "the destination must stay untouched";
        }
    }
}

TEST(Quorbel, SizesAndStridesOfEveryModeAndSystem) {
    struct Case {
        DWORD flags;
        SHORT top, bottom, left, right;
        int width525, height525, width625, height625;
    } cases[] = {
        {0x10, 0, 0, 0, 0, 90, 60, 90, 72},
        {0x10, 3, 3, 3, 3, 90, 60, 90, 72}, // the full picture has no crop
        {0x20, 0, 0, 0, 0, 80, 60, 80, 60},
        {0x20, 1, 2, 3, 4, 73, 57, 73, 57},
        {0x40, 0, 0, 0, 0, 80, 45, 80, 45},
        {0x40, 2, 3, 1, 0, 79, 40, 79, 40},
        {0x80, 0, 0, 0, 0, 80, 44, 80, 44},
        {0x80, 0, 4, 0, 5, 75, 40, 75, 40},
        {0x21, 0, 0, 0, 0, 80, 60, 80, 60}, // bits outside the mode nibble are ignored
    };
    for (Entry entry : {Entry::Dcf, Entry::Dvf})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "entry " << int(entry) << " system " << int(system) << " flags " << c.flags
                             << " crop " << c.top << c.bottom << c.left << c.right);
                const Output o =
                    Quorb(entry, FlatStill(entry, system, 0), c.flags, c.top, c.bottom, c.left, c.right);
                ASSERT_EQ(o.result, QB_OK);
                const int w = system == DvSystem::Ntsc525 ? c.width525 : c.width625;
                const int h = system == DvSystem::Ntsc525 ? c.height525 : c.height625;
                EXPECT_EQ(o.header.biSize, 40u);
                EXPECT_EQ(o.header.biWidth, w);
                EXPECT_EQ(o.header.biHeight, h);
                EXPECT_EQ(o.header.biPlanes, 1);
                EXPECT_EQ(o.header.biBitCount, 24);
                EXPECT_EQ(o.header.biCompression, BI_RGB);
                EXPECT_EQ(o.header.biSizeImage, DWORD(Stride(w) * h));
                EXPECT_EQ(o.header.biXPelsPerMeter, 0);
                EXPECT_EQ(o.header.biClrUsed, 0u);
                const size_t end = 40 + size_t(Stride(w)) * h;
                // Row padding is zero and nothing is written past the picture.
                for (int row = 0; row < h; ++row)
                    for (int b = w * 3; b < Stride(w); ++b)
                        ASSERT_EQ(o.destination[40 + size_t(row) * Stride(w) + b], 0);
                for (size_t b = end; b < o.destination.size(); ++b)
                    ASSERT_EQ(o.destination[b], 0xEE);
            }
}

TEST(Quorbel, MidGreyBecomesGreyAndBlackStaysBlack) {
    struct Case {
        uint8_t fill;
        uint8_t expected;
    } cases[] = {{0x00, 128}, {0x80, 0}};
    for (Entry entry : {Entry::Dcf, Entry::Dvf})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625})
            for (const Case& c : cases)
                for (DWORD mode : {0x10u, 0x20u, 0x40u, 0x80u}) {
                    SCOPED_TRACE(testing::Message()
                                 << "entry " << int(entry) << " mode " << mode << " fill " << int(c.fill));
                    const Output o = Quorb(entry, FlatStill(entry, system, c.fill), mode);
                    ASSERT_EQ(o.result, QB_OK);
                    for (int y = 0; y < o.header.biHeight; ++y)
                        for (int x = 0; x < o.header.biWidth; ++x) {
                            const uint8_t* p = Pixel(o, x, y);
                            ASSERT_EQ(p[0], c.expected);
                            ASSERT_EQ(p[1], c.expected);
                            ASSERT_EQ(p[2], c.expected);
                        }
                }
}

// Lights one macroblock at a time: every pixel of the full picture must be lit by exactly one
// macroblock, and each macroblock lights four pixels in its system's shape.
TEST(Quorbel, PlacementCoversEveryPixelExactlyOnce) {
    for (Entry entry : {Entry::Dcf, Entry::Dvf})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
            SCOPED_TRACE(testing::Message() << "entry " << int(entry) << " system " << int(system));
            const int n = Sequences(system);
            const int height = system == DvSystem::Ntsc525 ? 60 : 72;
            std::vector<int> hits(size_t(90) * height, 0);
            Bytes still = FlatStill(entry, system, 0x80);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 135; ++c) {
                    // The four Y bytes of the macroblock: offsets in the file.
                    size_t yOffsets[4];
                    if (entry == Entry::Dcf) {
                        for (int p = 0; p < 4; ++p)
                            yOffsets[p] = 32 + (size_t(i) * 135 + c) * 6 + p;
                    } else {
                        const int j = 7 + c + c / 15; // the c-th video block of the sequence
                        const size_t block = 32 + (size_t(i) * 149 + (j - 1)) * 80;
                        const int dc[4] = {4, 18, 32, 46};
                        for (int p = 0; p < 4; ++p)
                            yOffsets[p] = block + dc[p];
                    }
                    for (size_t off : yOffsets)
                        still[off] = 0x7F;
                    const Output o = Quorb(entry, still, 0x10);
                    ASSERT_EQ(o.result, QB_OK);
                    std::vector<std::pair<int, int>> lit;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < 90; ++x)
                            if (Pixel(o, x, y)[0] == 255) {
                                lit.emplace_back(x, y);
                                ++hits[size_t(y) * 90 + x];
                            }
                    ASSERT_EQ(lit.size(), 4u) << "sequence " << i << " block " << c;
                    const bool line = lit[3].first - lit[0].first == 3 && lit[0].second == lit[3].second;
                    const bool square = lit[1].first == lit[0].first + 1 && lit[2].first == lit[0].first &&
                                        lit[2].second == lit[0].second + 1 &&
                                        lit[3].first == lit[0].first + 1;
                    if (system == DvSystem::Pal625)
                        EXPECT_TRUE(square) << "sequence " << i << " block " << c;
                    else
                        EXPECT_TRUE(line || (square && lit[0].first == 88))
                            << "sequence " << i << " block " << c;
                    for (size_t off : yOffsets)
                        still[off] = 0x80;
                }
            for (int h : hits)
                ASSERT_EQ(h, 1);
        }
}

namespace {

bool IsDark(const uint8_t* p) {
    return p[0] <= 21 && p[1] <= 21 && p[2] <= 21;
}

bool IsDarkRow(const Output& o, int y) {
    for (int x : {10, 30, 50, 70})
        if (!IsDark(Pixel(o, x, y)))
            return false;
    return true;
}

} // namespace

TEST(Quorbel, LetterboxWindowSitsAboveTheDarkBottomBand) {
    for (Entry entry : {Entry::Dcf, Entry::Dvf})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
            SCOPED_TRACE(testing::Message() << "entry " << int(entry) << " system " << int(system));
            std::string error;
            const Bytes frame = EncodeDvFrame(TestPicture::Letterbox, system, &error);
            ASSERT_FALSE(frame.empty()) << error;
            const Bytes still = entry == Entry::Dcf ? MakeDcf(frame, system) : MakeDvf(frame, system);
            const Output full = Quorb(entry, still, 0x20);
            ASSERT_EQ(full.result, QB_OK);
            int firstLit = 59;
            while (firstLit >= 0 && IsDarkRow(full, firstLit))
                --firstLit;
            // The picture has dark bands of an eighth of the height at both ends.
            EXPECT_GE(firstLit, 50);
            EXPECT_LE(firstLit, 53);
            const Output box = Quorb(entry, still, 0x80);
            ASSERT_EQ(box.result, QB_OK);
            ASSERT_EQ(box.header.biHeight, 44);
            for (int y = 0; y < 44; ++y) {
                const int source = firstLit - 1 - 43 + y;
                EXPECT_EQ(std::memcmp(Pixel(box, 0, y), Pixel(full, 0, source), 240), 0) << "row " << y;
                EXPECT_FALSE(IsDarkRow(box, y)) << "row " << y;
            }
            // With a crop the window keeps its place and loses rows at both ends.
            const Output cropped = Quorb(entry, still, 0x80, 2, 3, 4, 5);
            ASSERT_EQ(cropped.result, QB_OK);
            ASSERT_EQ(cropped.header.biWidth, 71);
            ASSERT_EQ(cropped.header.biHeight, 39);
            for (int y = 0; y < 39; ++y)
                EXPECT_EQ(std::memcmp(Pixel(cropped, 0, y), Pixel(box, 4, y + 2), 71 * 3), 0) << "row " << y;
        }
}

TEST(Quorbel, AllDarkLetterboxStaysInsideThePicture) {
    for (Entry entry : {Entry::Dcf, Entry::Dvf}) {
        const Output o = Quorb(entry, FlatStill(entry, DvSystem::Ntsc525, 0x80), 0x80);
        ASSERT_EQ(o.result, QB_OK);
        EXPECT_EQ(o.header.biHeight, 44);
    }
}

TEST(Quorbel, ColourBarsKeepTheirColours) {
    for (Entry entry : {Entry::Dcf, Entry::Dvf})
        for (DvSystem system : {DvSystem::Ntsc525, DvSystem::Pal625}) {
            SCOPED_TRACE(testing::Message() << "entry " << int(entry) << " system " << int(system));
            const Bytes frame = EncodeDvFrame(TestPicture::ColourBars, system);
            ASSERT_FALSE(frame.empty());
            const Output o =
                Quorb(entry, entry == Entry::Dcf ? MakeDcf(frame, system) : MakeDvf(frame, system), 0x20);
            ASSERT_EQ(o.result, QB_OK);
            for (int bar = 0; bar < 8; ++bar) {
                const Rgb want = kBarColours[bar];
                const uint8_t* p = Pixel(o, bar * 10 + 5, 30);
                const int got[3] = {p[2], p[1], p[0]};
                const int expect[3] = {want.r, want.g, want.b};
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_NEAR(got[ch], expect[ch], 60) << "bar " << bar << " channel " << ch;
            }
        }
}
