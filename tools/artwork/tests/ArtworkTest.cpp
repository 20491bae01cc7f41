#include "tools/artwork/Artwork.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/base/WinTypes.h"
#include "tools/rc/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

const char* kGlyph = "glyph dot {\n    circle 12 12 6 fill\n}\n";

const ArtworkBitmap* Find(const ArtworkRenderer& art, unsigned id) {
    for (const ArtworkBitmap& b : art.Bitmaps())
        if (b.id == id)
            return &b;
    return nullptr;
}

// A button gives its four states at its size, each looking different; a repeated id is
// drawn once.
TEST(Artwork, ButtonsGiveFourDistinctStates) {
    ArtworkRenderer art;
    ASSERT_TRUE(art.RenderText(std::string(kGlyph) + "button 1 2 3 4 30 20 glyph dot label \"A\"\n"
                                                     "button 5 6 7 5 20 20 glyph dot style dark\n"
                                                     "panel 9 10 30 style dark label \"x\"\n",
                               "a.txt"))
        << art.Errors()[0];
    ASSERT_EQ(art.Bitmaps().size(), 4u + 3u + 1u);
    std::set<std::vector<uint32_t>> looks;
    for (unsigned id : {1u, 2u, 3u, 4u}) {
        const ArtworkBitmap* b = Find(art, id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->width, 30);
        EXPECT_EQ(b->height, 20);
        EXPECT_EQ(b->pixels.size(), 600u);
        looks.insert(b->pixels);
    }
    EXPECT_EQ(looks.size(), 4u);
    EXPECT_EQ(Find(art, 8), nullptr);
    EXPECT_EQ(Find(art, 9)->height, 30);
}

TEST(Artwork, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"button 1 2 3 4 30 20 glyph nothing\n", "a.txt:4: unknown glyph \"nothing\""},
        {"button 1 2 3\n", "a.txt:4: button NORMAL PRESSED HOVER DISABLED"},
        {"panel 1 0 10\n", "a.txt:4: size out of range"},
        {"panel 1 10 10 style shiny\n", "a.txt:4: unknown option \"style shiny\""},
        {"panel 1 10 10\npanel 1 10 10\n", "a.txt:5: bitmap 1 is drawn twice"},
        {"glyph g {\n    wiggle 1 2\n}\n", "a.txt:5: fill, stroke, circle or text expected"},
        {"glyph g {\n    fill M 1 Z\n}\n", "a.txt:5: "},
        {"glyph g {\n    fill M 1 1\n", "a.txt:4: glyph g is not closed"},
        {"sparkle 3\n", "a.txt:4: unknown statement \"sparkle\""},
        {"panel 1 10 10 label \"open\n", "a.txt:4: a text is not closed"},
        {"cursor 5 32 glyph dot\n", "a.txt:4: a cursor has one size and a hot spot inside it"},
        {"cursor 5 32 hotspot 40 0 glyph dot\n", "a.txt:4: a cursor has one size and a hot spot inside it"},
        {"icon 5 glyph dot\n", "a.txt:4: icon needs at least one size and a glyph"},
    };
    // Each text follows the three lines of the glyph above.
    for (const Case& c : cases) {
        ArtworkRenderer art;
        EXPECT_FALSE(art.RenderText(std::string(kGlyph) + c.text, "a.txt")) << c.text;
        bool found = false;
        for (const std::string& e : art.Errors())
            found |= e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.text << "\nwanted: " << c.error
                           << "\ngot: " << (art.Errors().empty() ? "" : art.Errors()[0]);
    }
}

// What the renderer writes, the compiler reads: bitmaps and icons reach the bundle.
TEST(Artwork, WrittenFilesCompileIntoABundle) {
    TempFolder temp;
    const std::string dir = temp.path();
    ArtworkRenderer art;
    ASSERT_TRUE(art.RenderText(std::string(kGlyph) + "button 10 11 12 13 31 17 glyph dot\n"
                                                     "icon 20 32 16 glyph dot\n"
                                                     "cursor 21 24 hotspot 2 3 glyph dot\n",
                               "a.txt"));
    std::string error;
    ASSERT_TRUE(art.WriteBitmaps(dir, error)) << error;
    ASSERT_TRUE(art.WriteContactSheet(dir + "/sheet.png", "test", error)) << error;
    EXPECT_EQ(::access((dir + "/sheet.png").c_str(), R_OK), 0);
    ResourceCompiler rc;
    ASSERT_TRUE(rc.CompileFile(dir + "/artwork.rsrc")) << rc.Errors()[0];
    EXPECT_EQ(rc.Writer().Count(), 4u + 2u);
    std::string why;
    std::vector<uint8_t> dib = ReadBmpFile(dir + "/10.bmp", why);
    ASSERT_FALSE(dib.empty()) << why;
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biWidth, 31);
    EXPECT_EQ(h.biHeight, 17);
    EXPECT_EQ(h.biBitCount, 24);

}

} // namespace
