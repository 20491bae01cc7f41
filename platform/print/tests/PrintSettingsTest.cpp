#include "platform/print/PrintSettings.h"
#include "platform/gfx/Gdi.h"
#include "platform/print/DevMode.h"
#include "platform/print/PrintDestinations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(PrintSettings, ValidateRefusesWhatCannotBePrinted) {
    struct Case {
        int copies, from, to;
        std::string paper;
        bool ok;
    } cases[] = {
        {1, 0, 0, "", true},
        {999, 1, 1, "iso_a4_210x297mm", true},
        {3, 2, 5, "", true},
        {0, 0, 0, "", false},
        {1000, 0, 0, "", false},
        {-2, 0, 0, "", false},
        {1, 3, 2, "", false}, // ends before it starts
        {1, 2, 0, "", false}, // half a range
        {1, 0, 4, "", false},
        {1, -1, 3, "", false},
        {1, 0, 0, "a4\nmedia=x", false}, // a control character in a name sent to the server
    };
    for (const Case& c : cases) {
        PrintSettings s;
        s.copies = c.copies;
        s.fromPage = c.from;
        s.toPage = c.to;
        s.paper = c.paper;
        const PrintResult r = s.Validate();
        EXPECT_EQ(r.ok(), c.ok) << c.copies << " " << c.from << "-" << c.to << " " << r.text;
        if (!c.ok) {
            EXPECT_EQ(r.error, PrintError::BadSettings);
            EXPECT_FALSE(r.text.empty());
        }
    }
}

TEST(PrintSettings, AreAValueKeptAsItIs) {
    PrintSettings a;
    a.printer = "office";
    a.copies = 2;
    a.orientation = PrintOrientation::Landscape;
    PrintSettings b = a;
    EXPECT_EQ(a, b);
    b.copies = 3;
    EXPECT_NE(a, b);
    EXPECT_TRUE(PrintSettings{}.allPages());
}

TEST(PrintPageSetup, FollowsThePaperResolutionAndOrientation) {
    PrintDestination dest;
    dest.name = "q";
    dest.dpi = 300;
    PrintMedia a4{"iso_a4_210x297mm", "A4", 21000, 29700, 0, 0, 0, 0};
    PrintMedia letter{"na_letter_8.5x11in", "Letter", 21590, 27940, 635, 635, 423, 847};
    dest.defaultMedia = a4;
    dest.media = {a4, letter};

    struct Case {
        std::string paper;
        PrintOrientation orientation;
        int dpi;
        PrinterPageSetup want;
        bool ok;
    } cases[] = {
        {"", PrintOrientation::Portrait, 300, {300, 2480, 3508, 0, 0, 2480, 3508}, true},
        {"", PrintOrientation::Landscape, 300, {300, 3508, 2480, 0, 0, 3508, 2480}, true},
        {"", PrintOrientation::Portrait, 600, {600, 4961, 7016, 0, 0, 4961, 7016}, true},
        // Letter with margins of 1/4 inch at the sides, 1/6 at the top and 1/3 at the bottom.
        {"na_letter_8.5x11in", PrintOrientation::Portrait, 300, {300, 2550, 3300, 75, 50, 2400, 3150}, true},
        {"na_letter_8.5x11in", PrintOrientation::Landscape, 300, {300, 3300, 2550, 50, 75, 3150, 2400}, true},
        // A paper the printer does not have: its default paper, and the caller is told.
        {"iso_a3_297x420mm", PrintOrientation::Portrait, 300, {300, 2480, 3508, 0, 0, 2480, 3508}, false},
    };
    for (const Case& c : cases) {
        dest.dpi = c.dpi;
        PrintSettings s;
        s.paper = c.paper;
        s.orientation = c.orientation;
        PrinterPageSetup got;
        const PrintResult r = PageSetupFor(dest, s, got);
        EXPECT_EQ(r.ok(), c.ok) << c.paper;
        EXPECT_EQ(r.ok() ? PrintError::None : PrintError::BadSettings, r.error);
        EXPECT_EQ(got.dpi, c.want.dpi) << c.paper;
        EXPECT_EQ(got.pageWidth, c.want.pageWidth) << c.paper;
        EXPECT_EQ(got.pageHeight, c.want.pageHeight) << c.paper;
        EXPECT_EQ(got.offsetX, c.want.offsetX) << c.paper;
        EXPECT_EQ(got.offsetY, c.want.offsetY) << c.paper;
        EXPECT_EQ(got.printableWidth, c.want.printableWidth) << c.paper;
        EXPECT_EQ(got.printableHeight, c.want.printableHeight) << c.paper;
    }
}

TEST(PrintPageSetup, DefaultPageIsA4At300Dpi) {
    const PrinterPageSetup s = DefaultPrintPageSetup();
    HDC dc = CreatePrinterInfoDC(s);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    DeleteDC(dc);
}

TEST(DevMode, CarriesTheSettingsInAMemoryBlock) {
    PrintSettings cases[3];
    cases[1].printer = "オフィス";
    cases[1].copies = 4;
    cases[1].collate = false;
    cases[1].fromPage = 2;
    cases[1].toPage = 9;
    cases[1].orientation = PrintOrientation::Landscape;
    cases[1].paper = "na_letter_8.5x11in";
    cases[2].paper = "iso_a4_210x297mm";
    for (const PrintSettings& s : cases) {
        HGLOBAL block = DevModeFromSettings(s);
        ASSERT_NE(block, nullptr);
        PrintSettings back;
        back.copies = 77;
        ASSERT_TRUE(SettingsFromDevMode(block, back));
        EXPECT_EQ(back, s);
        EXPECT_EQ(GlobalLockCount(block), 0u);
        GlobalFree(block);
    }
    PrintSettings bad;
    bad.copies = 0;
    EXPECT_EQ(DevModeFromSettings(bad), nullptr);
}

TEST(DevMode, RefusesBlocksThatDoNotHoldSettings) {
    PrintSettings s;
    s.printer = "office";
    s.paper = "iso_a4_210x297mm";
    HGLOBAL good = DevModeFromSettings(s);
    ASSERT_NE(good, nullptr);
    const size_t size = GlobalSize(good);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(good));
    const std::vector<uint8_t> image(bytes, bytes + size);
    GlobalUnlock(good);
    GlobalFree(good);

    auto blockOf = [](const std::vector<uint8_t>& data) {
        HGLOBAL b = GlobalAlloc(GHND, data.size());
        if (!data.empty()) {
            std::memcpy(GlobalLock(b), data.data(), data.size());
            GlobalUnlock(b);
        }
        return b;
    };
    std::vector<std::vector<uint8_t>> bad;
    for (size_t n = 0; n < size; n += 5)
        bad.emplace_back(image.begin(), image.begin() + n); // cut short
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> d = image;
        d[at] = value;
        return d;
    };
    bad.push_back(changed(0, 'X'));   // not ours
    bad.push_back(changed(4, 9));     // another version
    bad.push_back(changed(8, 0));     // no copies
    bad.push_back(changed(24, 7));    // no orientation
    bad.push_back(changed(31, 0x7F)); // a printer name longer than the block
    bad.push_back(changed(35, 0x7F)); // a paper name longer than the block
    for (size_t i = 0; i < bad.size(); ++i) {
        HGLOBAL b = blockOf(bad[i]);
        PrintSettings out;
        out.copies = 5;
        EXPECT_FALSE(SettingsFromDevMode(b, out)) << "case " << i;
        EXPECT_EQ(out.copies, 5) << "left as it was";
        GlobalFree(b);
    }
    PrintSettings out;
    EXPECT_FALSE(SettingsFromDevMode(nullptr, out));
}
