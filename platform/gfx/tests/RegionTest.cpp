// The pixel region against a brute-force pixel mask, its merging, and the region handles
// built on it.
#include "GfxTestUtil.h"

#include "platform/gfx/PixelRegion.h"
#include "platform/gfx/Region.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using gfx::PixelRegion;

// Pixels of [-8, 56) x [-8, 56), enough for every case below.
constexpr int kLo = -8, kHi = 56, kSide = kHi - kLo;

struct Mask {
    std::vector<bool> on = std::vector<bool>(size_t(kSide * kSide), false);
    bool at(int x, int y) const { return on[size_t((y - kLo) * kSide + (x - kLo))]; }
    void set(int x, int y, bool v) { on[size_t((y - kLo) * kSide + (x - kLo))] = v; }
    static Mask of(const std::vector<RECT>& rects) {
        Mask m;
        for (const RECT& r : rects)
            for (int y = std::max<int>(r.top, kLo); y < std::min<int>(r.bottom, kHi); ++y)
                for (int x = std::max<int>(r.left, kLo); x < std::min<int>(r.right, kHi); ++x)
                    m.set(x, y, true);
        return m;
    }
};

// The region covers exactly the mask, with rectangles that do not overlap and come in bands
// from top to bottom, left to right.
void ExpectRegionIs(const PixelRegion& region, const Mask& expected) {
    const std::vector<RECT> rects = region.rects();
    long area = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        ASSERT_LT(r.left, r.right);
        ASSERT_LT(r.top, r.bottom);
        area += long(r.right - r.left) * (r.bottom - r.top);
        if (i > 0) {
            const RECT& p = rects[i - 1];
            EXPECT_TRUE(p.top < r.top || (p.top == r.top && p.bottom == r.bottom && p.right <= r.left))
                << "rectangle " << i << " out of band order";
        }
    }
    long count = 0;
    for (int y = kLo; y < kHi; ++y)
        for (int x = kLo; x < kHi; ++x) {
            count += expected.at(x, y);
            ASSERT_EQ(region.contains(x, y), expected.at(x, y)) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(area, count) << "rectangles overlap or leave the mask";
    RECT box{kHi, kHi, kLo, kLo};
    for (int y = kLo; y < kHi; ++y)
        for (int x = kLo; x < kHi; ++x)
            if (expected.at(x, y)) {
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
            }
    const RECT b = region.bounds();
    if (count == 0) {
        EXPECT_TRUE(region.empty());
        EXPECT_EQ(b.right - b.left, 0);
    } else {
        EXPECT_EQ(b.left, box.left);
        EXPECT_EQ(b.top, box.top);
        EXPECT_EQ(b.right, box.right);
        EXPECT_EQ(b.bottom, box.bottom);
    }
}

enum class Op { Unite, Subtract, Intersect, Xor };

Mask Apply(Op op, const Mask& a, const Mask& b) {
    Mask m;
    for (size_t i = 0; i < m.on.size(); ++i) {
        switch (op) {
        case Op::Unite:
            m.on[i] = a.on[i] || b.on[i];
            break;
        case Op::Subtract:
            m.on[i] = a.on[i] && !b.on[i];
            break;
        case Op::Intersect:
            m.on[i] = a.on[i] && b.on[i];
            break;
        case Op::Xor:
            m.on[i] = a.on[i] != b.on[i];
            break;
        }
    }
    return m;
}

void ApplyRegion(Op op, PixelRegion& a, const PixelRegion& b) {
    switch (op) {
    case Op::Unite:
        a.unite(b);
        break;
    case Op::Subtract:
        a.subtract(b);
        break;
    case Op::Intersect:
        a.intersect(b);
        break;
    case Op::Xor:
        a.exclusiveOr(b);
        break;
    }
}

struct AlgebraCase {
    const char* name;
    std::vector<RECT> a, b;
};

std::vector<AlgebraCase> AlgebraCases() {
    std::vector<AlgebraCase> cases = {
        {"both empty", {}, {}},
        {"empty and one", {}, {{2, 2, 10, 10}}},
        {"disjoint", {{0, 0, 10, 10}}, {{20, 20, 30, 30}}},
        {"touching edges", {{0, 0, 10, 10}}, {{10, 0, 20, 10}}},
        {"corner overlap", {{0, 0, 10, 10}}, {{5, 5, 15, 15}}},
        {"contained", {{0, 0, 40, 40}}, {{10, 10, 20, 20}}},
        {"cross", {{10, 0, 20, 40}}, {{0, 15, 40, 25}}},
        {"equal", {{3, 4, 17, 9}}, {{3, 4, 17, 9}}},
        {"empty rects skipped", {{5, 5, 5, 20}, {1, 1, 9, 9}}, {{7, 7, 3, 3}}},
        {"negative coordinates", {{-8, -8, 4, 4}}, {{-2, -6, 10, 2}}},
        {"ring and hole", {{0, 0, 30, 5}, {0, 25, 30, 30}, {0, 5, 5, 25}, {25, 5, 30, 25}}, {{3, 3, 27, 27}}},
        {"staircases",
         {{0, 0, 10, 10}, {5, 5, 15, 15}, {10, 10, 20, 20}},
         {{0, 10, 10, 20}, {10, 0, 20, 10}}},
    };
    // And some made up from a fixed seed, for shapes nobody thought of.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> pos(kLo, kHi - 25), len(1, 24);
    auto randomRects = [&](int n) {
        std::vector<RECT> out;
        for (int i = 0; i < n; ++i) {
            const int x = pos(rng), y = pos(rng);
            out.push_back(RECT{x, y, x + len(rng), y + len(rng)});
        }
        return out;
    };
    static const char* names[] = {"random 1", "random 2", "random 3", "random 4", "random 5", "random 6"};
    for (int i = 0; i < 6; ++i)
        cases.push_back({names[i], randomRects(2 + i * 2), randomRects(1 + i)});
    return cases;
}

TEST(PixelRegions, SetAlgebraMatchesAPixelMask) {
    for (const AlgebraCase& c : AlgebraCases()) {
        SCOPED_TRACE(c.name);
        const Mask ma = Mask::of(c.a), mb = Mask::of(c.b);
        const PixelRegion ra(c.a), rb(c.b);
        ExpectRegionIs(ra, ma);
        ExpectRegionIs(rb, mb);
        for (Op op : {Op::Unite, Op::Subtract, Op::Intersect, Op::Xor}) {
            SCOPED_TRACE(int(op));
            PixelRegion r = ra;
            ApplyRegion(op, r, rb);
            const Mask expected = Apply(op, ma, mb);
            ExpectRegionIs(r, expected);
            EXPECT_EQ(ra, PixelRegion(c.a)) << "the copy operated on, not the original";
            // The same through the rectangle forms, one rectangle at a time.
            if (op != Op::Xor) {
                PixelRegion byRect = ra;
                if (op == Op::Intersect) {
                    PixelRegion acc;
                    for (const RECT& rr : c.b) {
                        PixelRegion part = ra;
                        part.intersect(rr);
                        acc.unite(part);
                    }
                    byRect = acc;
                } else {
                    for (const RECT& rr : c.b)
                        op == Op::Unite ? byRect.unite(rr) : byRect.subtract(rr);
                }
                EXPECT_EQ(byRect, r);
                EXPECT_EQ(byRect.rects().size(), r.rects().size()) << "one canonical set of rectangles";
            }
            // And through region handles.
            HRGN ha = gfx::makeRegionHandle(ra), hb = gfx::makeRegionHandle(rb),
                 hd = CreateRectRgn(0, 0, 0, 0);
            const int modes[] = {RGN_OR, RGN_DIFF, RGN_AND, RGN_XOR};
            const int kind = CombineRgn(hd, ha, hb, modes[int(op)]);
            EXPECT_EQ(kind, r.kind());
            EXPECT_EQ(*gfx::regionPixels(hd), r);
            EXPECT_EQ(CombineRgn(ha, ha, hb, modes[int(op)]), kind) << "destination may be a source";
            EXPECT_TRUE(EqualRgn(ha, hd));
            DeleteObject(ha);
            DeleteObject(hb);
            DeleteObject(hd);
        }
    }
}

TEST(PixelRegions, OffsetContainsAndValueSemantics) {
    PixelRegion r(std::vector<RECT>{{0, 0, 10, 10}, {20, 0, 30, 10}});
    EXPECT_EQ(r.kind(), COMPLEXREGION);
    EXPECT_EQ(r.rectCount(), 2);
    r.offset(5, -3);
    ExpectRegionIs(r, Mask::of({{5, -3, 15, 7}, {25, -3, 35, 7}}));
    EXPECT_TRUE(r.overlaps(RECT{14, 6, 40, 40}));
    EXPECT_FALSE(r.overlaps(RECT{15, -3, 25, 7})) << "the gap between the two";
    EXPECT_FALSE(r.overlaps(RECT{20, 0, 20, 5})) << "an empty rectangle touches nothing";

    PixelRegion copy = r;
    copy.subtract(RECT{0, 0, 100, 100});
    EXPECT_NE(copy, r);
    PixelRegion moved = std::move(r);
    EXPECT_EQ(moved.rectCount(), 2);
    // A region moved from is empty and usable.
    EXPECT_TRUE(r.empty()); // NOLINT(bugprone-use-after-move)
    const PixelRegion copyOfEmpty = r;
    EXPECT_TRUE(copyOfEmpty.empty());
    r.unite(RECT{0, 0, 1, 1});
    EXPECT_EQ(r.rectCount(), 1);
    r = moved;
    EXPECT_EQ(r, moved);
    int n = 0;
    for (const RECT& rc : moved) {
        EXPECT_EQ(rc.bottom - rc.top, 10);
        ++n;
    }
    EXPECT_EQ(n, 2);
    const std::vector<RECT> list = moved;
    EXPECT_EQ(list.size(), 2u);

    // Huge coordinates are clamped, never wrapped round.
    PixelRegion huge(RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    EXPECT_TRUE(huge.contains(0, 0));
    EXPECT_TRUE(huge.contains(-100000000, 100000000));
    huge.offset(INT32_MAX, 0);
    EXPECT_FALSE(huge.contains(0, 0)) << "moved away, not wrapped back";
    EXPECT_FALSE(huge.contains(-100000000, 0));
    PixelRegion none;
    none.intersect(RECT{0, 0, 10, 10});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, PixelRegion(RECT{4, 4, 4, 9}));
}

// Invalidations as a window gets them between two paints: the region stays a handful of
// rectangles, however many come in.
TEST(PixelRegions, ManyOverlappingUnionsStaySmall) {
    struct Case {
        const char* name;
        std::vector<RECT> rects;
        int maxRects;
    };
    std::vector<Case> cases;
    {
        Case c{"the same cell again and again", {}, 1};
        for (int i = 0; i < 160; ++i)
            c.rects.push_back(RECT{140, 128, 280, 256});
        cases.push_back(c);
    }
    {
        Case c{"a rubber band growing from its anchor", {}, 1};
        for (int i = 0; i < 160; ++i)
            c.rects.push_back(RECT{300, 200, 301 + 4 * i, 201 + 3 * i});
        cases.push_back(c);
    }
    {
        Case c{"an item sliding along a row", {}, 1};
        for (int i = 0; i < 160; ++i)
            c.rects.push_back(RECT{3 * i, 40, 3 * i + 64, 60});
        cases.push_back(c);
    }
    {
        // Thumbnail cells of a 9 x 8 grid, each picture and its overlapping label strip,
        // picked at random: never more than one rectangle per cell.
        Case c{"thumbnail cells and their labels", {}, 72};
        std::mt19937 rng(77);
        std::uniform_int_distribution<int> col(0, 8), row(0, 7);
        for (int i = 0; i < 80; ++i) {
            const int x = 4 + col(rng) * 140, y = 4 + row(rng) * 126;
            c.rects.push_back(RECT{x, y, x + 132, y + 100});
            c.rects.push_back(RECT{x, y + 96, x + 132, y + 122});
        }
        cases.push_back(c);
    }
    {
        Case c{"whole rows of cells", {}, 8};
        for (int i = 0; i < 160; ++i) {
            const int y = (i % 4) * 256;
            c.rects.push_back(RECT{(i * 37) % 1000, y, (i * 37) % 1000 + 280, y + 128});
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelRegion r;
        for (const RECT& rc : c.rects)
            r.unite(rc);
        EXPECT_LE(r.rectCount(), c.maxRects);
        // The same pixels, however they were added.
        EXPECT_EQ(r, PixelRegion(c.rects));
        PixelRegion reversed;
        for (auto it = c.rects.rbegin(); it != c.rects.rend(); ++it)
            reversed.unite(*it);
        EXPECT_EQ(reversed, r);
        for (const RECT& rc : c.rects) {
            EXPECT_TRUE(r.contains(rc.left, rc.top));
            EXPECT_TRUE(r.contains(rc.right - 1, rc.bottom - 1));
        }
    }
}

TEST(PixelRegions, RegionHandlesAnswerFromTheirPixels) {
    HRGN a = CreateRectRgn(10, 10, 0, 0); // corners in any order
    RECT box;
    EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(OffsetRgn(a, 5, 5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a, 5, 5));
    EXPECT_FALSE(PtInRegion(a, 15, 15));
    const RECT r{14, 14, 20, 20};
    EXPECT_TRUE(RectInRegion(a, &r));
    EXPECT_TRUE(SetRectRgn(a, 0, 0, 0, 0));
    EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
    EXPECT_TRUE(gfx::setRegionPixels(a, PixelRegion(std::vector<RECT>{{0, 0, 2, 2}, {4, 4, 6, 6}})));
    EXPECT_EQ(GetRgnBox(a, &box), COMPLEXREGION);
    // The window system's view of a region handle keeps working.
    auto* object = gfx::HandleTable::instance().get<gfx::Region>(a, gfx::ObjectKind::Region);
    ASSERT_NE(object, nullptr);
    int n = 0;
    for (const RECT& rc : object->rects)
        n += rc.right - rc.left == 2;
    EXPECT_EQ(n, 2);
    DeleteObject(a);
    EXPECT_EQ(gfx::regionPixels(a), nullptr) << "a deleted region is refused";
    EXPECT_FALSE(gfx::setRegionPixels(a, PixelRegion()));
}

} // namespace
