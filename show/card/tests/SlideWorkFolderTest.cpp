// The work folder of a card save and the file helpers under it.
#include "show/card/SlideWorkFolder.h"

#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(SlideWorkFolder, KeepsCopiesOfTheMaskedKindsAndPutsThemBack) {
    TempFolder source, target, tmp, outside;
    setenv("TMPDIR", tmp.path().c_str(), 1);
    source.Write("A.JPG", "a");
    source.Write("b.jpg", "b");
    source.Write("C.BMP", "c");
    source.Write("D.DVF", "d");
    source.Write("E.TXT", "e");
    source.Mkdir("F.JPG"); // a folder is no picture
    fs::create_symlink(outside.Write("SECRET.JPG", "s"), source / "LINK.JPG");
    {
        CSlideWorkFolder work;
        ASSERT_EQ(work.CreateSlideTempFolder(source.path(), kSlideJpg), FileError::None);
        const std::string path = work.GetPath();
        ASSERT_FALSE(path.empty());
        struct stat st{};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(tmp.path()));
        EXPECT_EQ(Names(path), (std::vector<std::string>{"A.JPG", "b.jpg"}));

        // Only a name that is there, in any case, is copied back.
        EXPECT_EQ(work.RestoreOneFromWorkFolder(target / "B.JPG"), FileError::None);
        EXPECT_EQ(work.RestoreOneFromWorkFolder(target / "Z.JPG"), FileError::None);
        EXPECT_EQ(Names(target.path()), (std::vector<std::string>{"B.JPG"}));
        EXPECT_EQ(ReadAll(target / "B.JPG"), "b");

        ASSERT_EQ(CSlideWorkFolder::DeleteMatchingFiles(source.path(), kSlideJpg | kSlideBmp), FileError::None);
        EXPECT_EQ(Names(source.path()), (std::vector<std::string>{"D.DVF", "E.TXT", "F.JPG", "LINK.JPG"}));
        EXPECT_EQ(ReadAll(outside / "SECRET.JPG"), "s");
        ASSERT_EQ(work.RestoreFromWorkFolder(source.path(), kSlideJpg), FileError::None);
        EXPECT_EQ(ReadAll(source / "A.JPG"), "a");
        EXPECT_EQ(ReadAll(source / "b.jpg"), "b");

        // Every kind of the mask, in one call.
        ASSERT_EQ(CSlideWorkFolder::CopyMatchingFiles(source.path(), target.path(), kSlideAllKinds), FileError::None);
        EXPECT_EQ(Names(target.path()), (std::vector<std::string>{"A.JPG", "B.JPG", "D.DVF", "b.jpg"}));

        // A second work folder is a new one.
        CSlideWorkFolder other;
        ASSERT_EQ(other.CreateSlideTempFolder(tmp / "absent", kSlideJpg), FileError::None);
        EXPECT_NE(other.GetPath(), path);
        EXPECT_TRUE(Names(other.GetPath()).empty());
        EXPECT_EQ(other.RemoveWorkFolder(), FileError::None);
        EXPECT_EQ(Names(tmp.path()), (std::vector<std::string>{fs::path(path).filename().string()}));
    }
    EXPECT_TRUE(Names(tmp.path()).empty()) << "the work folder goes with its object";
    unsetenv("TMPDIR");
}

TEST(SlideWorkFolder, FailuresAreReturned) {
    TempFolder tmp;
    setenv("TMPDIR", (tmp / "missing").c_str(), 1);
    CSlideWorkFolder work;
    EXPECT_EQ(work.CreateSlideTempFolder(tmp.path(), kSlideJpg), FileError::NotFound);
    EXPECT_TRUE(work.GetPath().empty());
    unsetenv("TMPDIR");

    TempFolder source;
    source.Write("A.JPG", "a");
    EXPECT_NE(CSlideWorkFolder::CopyMatchingFiles(source.path(), source / "none", kSlideJpg), FileError::None);
}

} // namespace
