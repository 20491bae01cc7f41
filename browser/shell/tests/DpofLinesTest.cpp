#include "browser/shell/dpof/DpofLines.h"

#include "browser/shell/tests/DpofFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace dpof_test;

// The lines ReadTextLine hands out for a file's bytes, each with its "cut" mark.
std::vector<std::pair<std::string, bool>> Lines(const std::string& bytes) {
    TempFolder t;
    const std::string path = t.Write("f.mrk", bytes);
    CDpofFile file;
    EXPECT_TRUE(file.OpenForReading(path));
    std::vector<std::pair<std::string, bool>> out;
    std::string line;
    bool cut = false;
    while (ReadTextLine(file, line, &cut))
        out.emplace_back(line, cut);
    EXPECT_FALSE(file.Failed());
    return out;
}

TEST(DpofLines, ReadTextLineSplitsAtCrLfAndLoneLf) {
    const std::string l255(255, 'a'), l256(256, 'b'), l300(300, 'c');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<std::string, bool>> want;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF", "[HDR]\r\nGEN REV = 01.10\r\n", {{"[HDR]", false}, {"GEN REV = 01.10", false}}},
        {"LF alone", "[HDR]\nGEN REV\n", {{"[HDR]", false}, {"GEN REV", false}}},
        {"mixed, empty lines kept", "a\r\n\r\n\nb", {{"a", false}, {"", false}, {"", false}, {"b", false}}},
        {"last line without an end", "a\r\nbc", {{"a", false}, {"bc", false}}},
        {"a CR alone stays in the line", "a\rb\r\nc", {{"a\rb", false}, {"c", false}}},
        {"CR at the very end", "a\r", {{"a\r", false}}},
        {"CR before CR LF", "a\r\r\n", {{"a\r", false}}},
        {"255 characters fit", l255 + "\r\nz", {{l255, false}, {"z", false}}},
        {"256 characters are cut", l256 + "\r\nz", {{std::string(255, 'b'), true}, {"z", false}}},
        {"300 characters are cut", l300 + "\nz", {{std::string(255, 'c'), true}, {"z", false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(c.bytes), c.want) << c.what;
}

TEST(DpofLines, ReadErrorIsNotTheEnd) {
    // A card failing under the reader is not the end of the file.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    CDpofFile file;
    // A descriptor open for writing only: every read fails.
    file.AttachForWriting(fds[1]);
    std::string line;
    EXPECT_FALSE(ReadTextLine(file, line));
    EXPECT_TRUE(file.Failed());
    close(fds[0]);
    close(fds[1]);
}

TEST(DpofLines, OnlyRegularFilesOpen) {
    TempFolder t;
    t.Mkdir("folder");
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
    CDpofFile file;
    EXPECT_FALSE(file.OpenForReading(t / "folder"));
    EXPECT_FALSE(file.OpenForReading(t / "fifo"));
    EXPECT_FALSE(file.OpenForReading(t / "missing"));
    EXPECT_EQ(file.GetError(), FileError::NotFound);
}

TEST(DpofLines, SkipDpofHeaderDropsThreeLines) {
    TempFolder t;
    CDpofFile file;
    ASSERT_TRUE(file.OpenForReading(t.Write("f", "1\r\n2\n3\r\n4\r\n")));
    EXPECT_TRUE(SkipDpofHeader(file));
    std::string line;
    ASSERT_TRUE(ReadTextLine(file, line));
    EXPECT_EQ(line, "4");
}

TEST(DpofLines, NameAndPathTests) {
    struct Case {
        const char* path;
        BOOL shortName;
    } names[] = {
        {"/DCIM/100ABCDE/IM000001.JPG", TRUE},
        {"/DCIM/100ABCDE/LONGNAME.JPG", TRUE},
        {"/DCIM/100ABCDE/LONGNAME01.JPG", FALSE},
        {"/DCIM/100ABCDE/NINECHARS.JPG", FALSE},
        {"/DCIM/A.B/NOEXTENSIONATALL", TRUE},
        {"IM000001.TAR.JPG", FALSE},
        {"/DCIM/100ABCDE/.JPG", TRUE},
    };
    for (const Case& c : names)
        EXPECT_EQ(IsShortBaseName(c.path), c.shortName) << c.path;

    const std::string p61 = "/" + std::string(60, 'A'), p62 = "/" + std::string(61, 'A');
    struct Path {
        std::string path;
        BOOL valid;
    } paths[] = {
        {"/DCIM/100ABCDE/IM000001.JPG", TRUE},
        {p61, TRUE},
        {p62, FALSE},
        {"/DCIM/100 ABCD/IM000001.JPG", FALSE},
        {"/DCIM/写真/IM000001.JPG", FALSE},
        {"/DCIM/100ABCDE/IM\t00001.JPG", FALSE},
        {"/DCIM/100ABCDE/IM~0001.JPG", TRUE},
        {"/DCIM/100ABCDE/IM\x7f"
         "0001.JPG",
         FALSE},
    };
    for (const Path& c : paths)
        EXPECT_EQ(IsValidDpofPath(c.path), c.valid) << c.path;
}

// Each program writes the header of its own file from its own bundle.
TEST(DpofLines, WriteDpofHeaderBytes) {
    struct Case {
        const char* bundle;
        std::string want;
    } cases[] = {
        {"Fenwright", "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n\r\n"},
        {"Ostrafen", "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n\r\n"},
    };
    for (const Case& c : cases) {
        HINSTANCE texts = LoadResourceLibrary(c.bundle);
        ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
        TempFolder t;
        const std::string path = t / "h";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        CDpofFile file;
        file.AttachForWriting(fd);
        EXPECT_TRUE(WriteDpofHeader(file, texts));
        close(fd);
        EXPECT_EQ(ReadAll(path), c.want) << c.bundle;
        FreeResourceLibrary(texts);
    }
}

TEST(DpofLines, WriteDpofHeaderFails) {
    HINSTANCE texts = LoadResourceLibrary("Fenwright");
    ASSERT_NE(texts, nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    CDpofFile file;
    file.AttachForWriting(fds[0]); // the reading end: every write fails
    EXPECT_FALSE(WriteDpofHeader(file, texts));
    // A bundle without the texts (this one has no string 21000) writes nothing.
    HINSTANCE other = LoadResourceLibrary("Mossgrave");
    CDpofFile second;
    second.AttachForWriting(fds[1]);
    EXPECT_FALSE(WriteDpofHeader(second, other));
    close(fds[0]);
    close(fds[1]);
    FreeResourceLibrary(texts);
    if (other)
        FreeResourceLibrary(other);
}

} // namespace
