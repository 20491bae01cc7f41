#include "GfxTestUtil.h"

#include "platform/gfx/FontSystem.h"

#include <cstring>
#include <gtest/gtest.h>
#include <pango/pango.h>

namespace {

HFONT Gothic(int height) {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
}

TEST(Fonts, FaceNamesResolveThroughTheShippedAliases) {
    EXPECT_FALSE(gfx::FontSystem::instance().configPath().empty())
        << "the alias file beside the library is loaded";
    struct Case {
        const char* face;
        const char* family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳＰゴシック", "IPAPGothic"},
        {"Arial", "Liberation Sans"},
        {"No Such Face", "IPAPGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LOGFONT lf;
        lf.lfHeight = -12;
        std::strcpy(lf.lfFaceName, c.face);
        std::lock_guard lock(gfx::FontSystem::instance().mutex());
        const gfx::RealizedFont& f = gfx::FontSystem::instance().realize(lf, 1.0);
        PangoFont* font = pango_context_load_font(gfx::FontSystem::instance().context(), f.description);
        ASSERT_NE(font, nullptr);
        PangoFontDescription* d = pango_font_describe(font);
        EXPECT_STREQ(pango_font_description_get_family(d), c.family);
        pango_font_description_free(d);
        g_object_unref(font);
    }
}

TEST(Fonts, JapaneseTextLeavesInkInItsBox) {
    Canvas cv(240, 40);
    HFONT font = Gothic(-16);
    HGDIOBJ old = SelectObject(cv.dc, font);
    SetBkMode(cv.dc, TRANSPARENT);
    RECT r{10, 10, 230, 30};
    const char* text = "ファイルの一覧を表示します";
    DrawText(cv.dc, text, -1, &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    cv.Save("japanese-text");
    const RECT ink = cv.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 30);
    EXPECT_GT(ink.right - ink.left, 13 * 10) << "thirteen full-width characters of about 16 pixels";
    EXPECT_GT(cv.InkCount(), 400);
    SIZE size;
    GetTextExtentPoint32(cv.dc, text, -1, &size);
    EXPECT_NEAR(size.cx, ink.right - ink.left, 4);
    SelectObject(cv.dc, old);
    DeleteObject(font);
}

TEST(Fonts, HeightsFollowTheirSign) {
    Canvas cv(10, 10);
    struct Case {
        int height;
        int cellMin, cellMax;
    } cases[] = {{-12, 13, 18}, {12, 12, 12}, {-20, 21, 30}, {20, 19, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        HFONT font = Gothic(c.height);
        SelectObject(cv.dc, font);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
        EXPECT_GE(tm.tmHeight, c.cellMin);
        EXPECT_LE(tm.tmHeight, c.cellMax);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        if (c.height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        }
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(DrawTextLayout, AlignmentPlacesTheInk) {
    struct Case {
        const char* name;
        UINT format;
    } cases[] = {
        {"left", DT_LEFT}, {"centre", DT_CENTER}, {"right", DT_RIGHT}, {"vcentre", DT_CENTER | DT_VCENTER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas cv(200, 60);
        HFONT font = CreatePointFont(100, "Arial");
        SelectObject(cv.dc, font);
        RECT r{20, 5, 180, 55};
        DrawText(cv.dc, "Thumbnail", -1, &r, c.format | DT_SINGLELINE);
        cv.Save(std::string("align-") + c.name);
        const RECT ink = cv.Ink();
        ASSERT_GT(ink.right, ink.left);
        const int mid = (ink.left + ink.right) / 2;
        if (c.format & DT_CENTER) {
            EXPECT_NEAR(mid, 100, 3);
        } else if (c.format & DT_RIGHT) {
            EXPECT_NEAR(ink.right, 180, 3);
        } else {
            EXPECT_NEAR(ink.left, 20, 3);
        }
        if (c.format & DT_VCENTER) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 4);
        } else {
            EXPECT_LT(ink.top, 18);
        }
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(DrawTextLayout, EllipsisKeepsTheTextInsideItsBox) {
    struct Case {
        UINT format;
        bool reachesEdge;
    } cases[] = {{DT_END_ELLIPSIS, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Canvas cv(200, 30);
        HFONT font = Gothic(-12);
        SelectObject(cv.dc, font);
        RECT r{10, 5, 90, 25};
        DrawText(cv.dc, "とても長いファイルの名前.jpg", -1, &r, DT_SINGLELINE | DT_NOPREFIX | c.format);
        cv.Save(c.format ? "ellipsis" : "clipped");
        const RECT ink = cv.Ink();
        EXPECT_LE(ink.right, 90) << "never past the box";
        EXPECT_GE(ink.right, 80);
        // The ellipsis ends in three dots: short marks on the baseline, not a full glyph.
        int columnInk = 0;
        for (int y = 5; y < 25; ++y)
            columnInk += cv.At(ink.right - 1, y) != RGB(255, 255, 255);
        if (c.reachesEdge)
            EXPECT_GT(columnInk, 0);
        else
            EXPECT_LE(columnInk, 3);
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(DrawTextLayout, CalcRectMeasuresLinesAndWords) {
    Canvas cv(10, 10);
    HFONT font = Gothic(-12);
    SelectObject(cv.dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(cv.dc, &tm);
    SIZE one;
    GetTextExtentPoint32(cv.dc, "Card", -1, &one);
    struct Case {
        const char* text;
        UINT format;
        int width;
        int lines;
    } cases[] = {
        {"Card", DT_SINGLELINE, 500, 1},
        {"Card\nCard\nCard", 0, 500, 3},
        {"Card\r\nCard", DT_SINGLELINE, 500, 1},
        {"Card Card Card Card", DT_WORDBREAK, 40, 4},
        {"Card Card Card Card", DT_WORDBREAK, 62, 2},
        {"&Card", 0, 500, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RECT r{5, 5, 5 + c.width, 6};
        const int h = DrawText(cv.dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(h, tm.tmHeight * c.lines);
        EXPECT_EQ(r.bottom - r.top, tm.tmHeight * c.lines);
        EXPECT_LE(r.right - r.left, c.width);
        if (c.format & DT_WORDBREAK && c.lines == 4) {
            EXPECT_EQ(r.right - r.left, one.cx);
        } else if (c.lines == 1 && !(c.format & DT_SINGLELINE)) {
            EXPECT_EQ(r.right - r.left, one.cx) << "& is a prefix";
        }
    }
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(DrawTextLayout, JapaneseWrapsBetweenCharacters) {
    Canvas cv(120, 120);
    HFONT font = Gothic(-12);
    SelectObject(cv.dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(cv.dc, &tm);
    const char* text = "メモリーカードの空き領域が足りません。";
    RECT calc{10, 10, 70, 11};
    const int h = DrawText(cv.dc, text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 3 * tm.tmHeight) << "nineteen 12-pixel characters in 60 pixels";
    EXPECT_LE(calc.right, 70);
    // A Latin word longer than the line is kept whole, and the box grows to hold it.
    RECT word{10, 10, 70, 11};
    EXPECT_EQ(DrawText(cv.dc, "IMG_0001_very_long_name.JPG", -1, &word, DT_WORDBREAK | DT_CALCRECT),
              tm.tmHeight);
    EXPECT_GT(word.right, 70);
    RECT box{10, 10, 70, 110};
    EXPECT_EQ(DrawText(cv.dc, text, -1, &box, DT_WORDBREAK), h);
    cv.Save("wrapped");
    const RECT ink = cv.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 70);
    EXPECT_GE(ink.bottom - ink.top, h - tm.tmHeight);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(DrawTextLayout, PrefixCharacterIsUnderlined) {
    auto bottom = [](const char* text, UINT format) {
        Canvas cv(100, 30);
        HFONT font = CreatePointFont(100, "Arial");
        SelectObject(cv.dc, font);
        RECT r{5, 5, 95, 25};
        DrawText(cv.dc, text, -1, &r, format | DT_SINGLELINE);
        const RECT ink = cv.Ink();
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        return ink;
    };
    const RECT underlined = bottom("&Fax", 0);
    const RECT plain = bottom("Fax", DT_NOPREFIX);
    const RECT literal = bottom("&Fax", DT_NOPREFIX);
    EXPECT_GT(underlined.bottom, plain.bottom) << "a line under the F";
    EXPECT_EQ(underlined.right, plain.right);
    EXPECT_GT(literal.right, plain.right) << "the & is drawn when prefixes are off";
}

TEST(DrawTextLayout, OpaqueBackgroundFillsTheTextBox) {
    Canvas cv(100, 30);
    SetBkColor(cv.dc, RGB(0, 0, 255));
    SetBkMode(cv.dc, OPAQUE);
    TextOut(cv.dc, 10, 5, "ab", 2);
    SIZE s;
    GetTextExtentPoint32(cv.dc, "ab", 2, &s);
    EXPECT_EQ(cv.At(10, 5), RGB(0, 0, 255));
    EXPECT_EQ(cv.At(10 + s.cx - 1, 5 + s.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(cv.At(10 + s.cx, 5), RGB(255, 255, 255));
    // Bytes that are not UTF-8 are drawn as replacement characters, not refused or overrun.
    EXPECT_TRUE(TextOut(cv.dc, 0, 0, "\xff\xfe", 2));
}

} // namespace
