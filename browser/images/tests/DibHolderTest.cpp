#include "browser/images/DibHolder.h"
#include "browser/images/ItemInfo.h"

#include "DibFixtures.h"

#include <gtest/gtest.h>

namespace {

ThumbItemInfo Result(HGLOBAL thumb, int32_t kind) {
    ThumbItemInfo r;
    r.thumbnail = thumb;
    r.kind = kind;
    r.width = 640;
    r.height = 480;
    r.bitDepth = 24;
    return r;
}

TEST(DibHolder, StartsEmpty) {
    CDibHolder h;
    EXPECT_EQ(h.dib, nullptr);
    EXPECT_EQ(h.width, 0);
    EXPECT_EQ(h.height, 0);
    EXPECT_EQ(h.bitCount, 0);
    EXPECT_FALSE(h.owned);
    const ThumbItemInfo reset;
    EXPECT_EQ(reset.isImage, -1);
    EXPECT_EQ(reset.index, -1);
    EXPECT_EQ(reset.kind, 0);
    EXPECT_EQ(reset.thumbnail, nullptr);
}

TEST(DibHolder, AssignTakesTheResult) {
    struct Case {
        int32_t kind;
        bool keepsBitmap;
    } cases[] = {{1, true}, {0, true}, {5, true}, {-1, false}};
    for (const auto& c : cases) {
        HGLOBAL thumb = c.kind == -1 ? nullptr : DibCreate(4, 3, 24);
        CDibHolder h(Result(thumb, c.kind));
        EXPECT_EQ(h.dib != nullptr, c.keepsBitmap) << c.kind;
        EXPECT_EQ(h.width, 640);
        EXPECT_EQ(h.height, 480);
        EXPECT_EQ(h.bitCount, 24);
        EXPECT_TRUE(h.owned);
        h.Free();
        EXPECT_EQ(h.dib, nullptr);
        EXPECT_EQ(h.owned, c.keepsBitmap ? FALSE : TRUE) << "Free clears the flag only when it freed a block";
    }
}

TEST(DibHolder, AssignFreesOnlyAnOwnedBitmap) {
    // Owned: the old block is freed (the leak checker reports it otherwise).
    CDibHolder owned(Result(DibCreate(2, 2, 24), 1));
    owned.Assign(Result(DibCreate(3, 3, 24), 1));
    EXPECT_EQ(GlobalSize(owned.dib), 40u + 36);
    owned.Free();

    // Not owned: the block belongs to someone else and must stay alive.
    HGLOBAL foreign = DibCreate(2, 2, 24);
    CDibHolder borrowed;
    borrowed.dib = foreign;
    borrowed.owned = FALSE;
    borrowed.Assign(Result(DibCreate(3, 3, 24), 1));
    EXPECT_EQ(GlobalSize(foreign), 40u + 16) << "a block the holder did not own was freed";
    borrowed.Free();
    DibFree(foreign);

    // Assigning the block the holder already has keeps it.
    HGLOBAL same = DibCreate(2, 2, 24);
    CDibHolder h(Result(same, 1));
    h.Assign(Result(same, 1));
    EXPECT_EQ(GlobalSize(h.dib), 40u + 16);
    h.Free();
}

TEST(DibHolder, FreeReleasesLocksAndOnlyWhenOwned) {
    CDibHolder h(Result(DibCreate(2, 2, 24), 1));
    GlobalLock(h.dib);
    GlobalLock(h.dib);
    h.Free(); // the sanitizer reports a leak if the locked block survived
    EXPECT_EQ(h.dib, nullptr);

    HGLOBAL foreign = DibCreate(1, 1, 24);
    CDibHolder b;
    b.dib = foreign;
    b.Free();
    EXPECT_EQ(b.dib, foreign);
    DibFree(foreign);
}

TEST(DibHolder, CopyToGivesTheTargetItsOwnCopy) {
    HGLOBAL src = MakeDib(3, 2, 24, [](int y, int x) { return 7 * x + y; });
    CDibHolder from(Result(src, 1));

    struct Case {
        const char* what;
        bool targetHasOwned, targetHasForeign;
    } cases[] = {{"empty target", false, false},
                 {"target owning a block", true, false},
                 {"target borrowing a block", false, true}};
    for (const auto& c : cases) {
        CDibHolder to;
        HGLOBAL foreign = nullptr;
        if (c.targetHasOwned)
            to.Assign(Result(DibCreate(9, 9, 24), 1)); // freed by CopyTo, or the leak checker complains
        if (c.targetHasForeign) {
            foreign = DibCreate(5, 5, 24);
            to.dib = foreign;
            to.owned = FALSE;
        }
        ASSERT_EQ(from.CopyTo(&to), 0) << c.what;
        EXPECT_NE(to.dib, from.dib);
        EXPECT_TRUE(to.owned) << c.what;
        EXPECT_EQ(to.width, 640);
        EXPECT_EQ(to.height, 480);
        EXPECT_EQ(to.bitCount, 24);
        ASSERT_EQ(GlobalSize(to.dib), GlobalSize(from.dib));
        EXPECT_EQ(std::memcmp(GlobalLock(to.dib), GlobalLock(from.dib), GlobalSize(to.dib)), 0);
        GlobalUnlock(to.dib);
        GlobalUnlock(from.dib);
        EXPECT_EQ(GlobalLockCount(from.dib), 0u);
        to.Free(); // the copy is the target's to free
        if (foreign) {
            EXPECT_EQ(GlobalSize(foreign), 40u + 80) << "the borrowed block must survive";
            DibFree(foreign);
        }
    }
    from.Free();
}

TEST(DibHolder, CopyToFailures) {
    CDibHolder empty, to;
    EXPECT_EQ(empty.CopyTo(&to), -1) << "no bitmap";
    CDibHolder h(Result(DibCreate(2, 2, 24), 1));
    EXPECT_EQ(h.CopyTo(nullptr), -1);
    EXPECT_EQ(h.CopyTo(&h), -1) << "onto itself";
    h.Free();
    CDibHolder zero;
    zero.dib = GlobalAlloc(GHND, 0);
    zero.owned = TRUE;
    to.width = 77;
    EXPECT_EQ(zero.CopyTo(&to), -1) << "an empty block";
    EXPECT_EQ(to.width, 77) << "the target is unchanged on failure";
    zero.Free();
}

TEST(ItemInfo, NewResetAndCopy) {
    CItemInfo a;
    EXPECT_TRUE(a.name.empty());
    EXPECT_EQ(a.thumbnail, nullptr);
    EXPECT_EQ(a.kind, -1);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.state, 0);

    a.name = "IM000001.JPG";
    a.thumbnail = new CDibHolder(Result(DibCreate(2, 2, 24), 1));
    a.kind = 1;
    a.flags = kItemSelected | kItemFound;
    a.SetSize(0x100000002ULL);
    a.lastWrite = FILETIME{3, 4};
    a.state = kThumbDone;

    struct Case {
        bool targetHasHolder;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        CItemInfo b;
        if (c.targetHasHolder)
            b.thumbnail = new CDibHolder;
        CDibHolder* before = b.thumbnail;
        EXPECT_EQ(a.CopyTo(&b), 1);
        ASSERT_NE(b.thumbnail, nullptr);
        if (before) {
            EXPECT_EQ(b.thumbnail, before) << "an existing holder is reused";
        }
        EXPECT_NE(b.thumbnail, a.thumbnail);
        EXPECT_NE(b.thumbnail->dib, a.thumbnail->dib);
        EXPECT_TRUE(b.thumbnail->owned);
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.kind, 1);
        EXPECT_EQ(b.flags, kItemSelected | kItemFound);
        EXPECT_EQ(b.sizeLow, 2u);
        EXPECT_EQ(b.sizeHigh, 1u);
        EXPECT_EQ(b.lastWrite.dwLowDateTime, 3u);
        EXPECT_EQ(b.lastWrite.dwHighDateTime, 4u);
        EXPECT_EQ(b.state, kThumbDone);
        b.thumbnail->Free();
        delete b.thumbnail;
    }
    EXPECT_EQ(a.CopyTo(nullptr), 0);

    CDibHolder* holder = a.thumbnail;
    a.Reset();
    EXPECT_EQ(a.thumbnail, nullptr) << "dropped";
    EXPECT_TRUE(a.name.empty());
    EXPECT_EQ(a.kind, -1);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.GetSize(), 0u);
    EXPECT_EQ(a.lastWrite.dwLowDateTime, 0u);
    EXPECT_EQ(a.state, 0);
    EXPECT_NE(holder->dib, nullptr) << "not freed by Reset";
    holder->Free();
    delete holder;
}

} // namespace
