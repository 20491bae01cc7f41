#include "platform/print/PrintSettings.h"
#include "platform/gfx/Gdi.h"
#include "platform/print/PrintDestinations.h"

#include <gtest/gtest.h>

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
