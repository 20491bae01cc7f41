// The attribute bits the property pages show, on an ordinary folder, on a read-only mount
// and on a FAT volume, and the open-command lookups.
#include "platform/base/FileAttributes.h"
#include "platform/base/ShellAssociations.h"

#include "ScratchVolume.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(FileAttributes, ModeNameAndKindOnAnOrdinaryFolder) {
    TempFolder dir;
    const std::string plain = dir.Write("IM000001.JPG");
    const std::string hidden = dir.Write(".thumbs.db");
    const std::string locked = dir.Write("locked.jpg");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    const std::string folder = dir.Mkdir("DCIM");
    const std::string hiddenFolder = dir.Mkdir(".trash");
    struct Case {
        std::string path;
        DWORD expected;
    } cases[] = {
        {plain, FILE_ATTRIBUTE_NORMAL},
        {hidden, FILE_ATTRIBUTE_HIDDEN},
        {locked, FILE_ATTRIBUTE_READONLY},
        {folder, FILE_ATTRIBUTE_DIRECTORY},
        {folder + "/", FILE_ATTRIBUTE_DIRECTORY},
        {hiddenFolder, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
        {dir / "gone.jpg", INVALID_FILE_ATTRIBUTES},
        {"", INVALID_FILE_ATTRIBUTES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFileAttributes(c.path), c.expected) << c.path;
    // Neither archive nor system exists off FAT.
    uint32_t fat = 0;
    EXPECT_FALSE(GetFatAttributes(plain, fat));
}

TEST(FileAttributes, AFileOnAReadOnlyVolumeIsReadOnly) {
    ScratchVolume volume(4, "tmpfs");
    if (!volume.ok())
        GTEST_SKIP() << volume.why();
    const std::string path = volume / "IM000001.JPG";
    { std::ofstream(path) << "x"; }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(volume.MakeReadOnly());
    // The owner's write bit is still set; the user cannot write all the same.
    EXPECT_EQ(GetFileAttributes(path), FILE_ATTRIBUTE_READONLY);
}

TEST(FileAttributes, ArchiveAndSystemComeFromTheFatEntryWhereTheVolumeGivesThem) {
    ScratchVolume volume(4, "vfat");
    if (!volume.ok())
        GTEST_SKIP() << volume.why();
    const std::string path = volume / "IM000001.JPG";
    { std::ofstream(path) << "x"; }
    const std::string folder = volume / "DCIM";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const DWORD file = GetFileAttributes(path);
    ASSERT_NE(file, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributes(folder) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(file & FILE_ATTRIBUTE_DIRECTORY);
    uint32_t fat = 0;
    if (GetFatAttributes(path, fat)) {
        // A file the volume has just written is marked for backup.
        EXPECT_TRUE(fat & 0x20u);
        EXPECT_TRUE(file & FILE_ATTRIBUTE_ARCHIVE);
        EXPECT_FALSE(file & FILE_ATTRIBUTE_SYSTEM);
    } else {
        // The FUSE server does not hand the FAT entry out: the bits stay clear.
        EXPECT_FALSE(file & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM));
        GTEST_SKIP() << "the " << volume.kind() << " volume does not answer FAT_IOCTL_GET_ATTRIBUTES";
    }
}

TEST(ShellAssociations, RegisteredCommandsComeFirstThenTheDesktopDatabase) {
    EXPECT_FALSE(HasOpenCommand(""));
    EXPECT_FALSE(HasOpenCommand("."));
    EXPECT_FALSE(HasOpenCommand(".zq7x")); // a type no database knows
    SetOpenCommand(".zq7x", "/opt/viewer %1");
    EXPECT_TRUE(HasOpenCommand(".ZQ7X"));
    EXPECT_EQ(GetOpenCommand("zq7x"), "/opt/viewer %1");
    SetOpenCommand(".ZQ7X", "");
    EXPECT_FALSE(HasOpenCommand(".zq7x"));
}

} // namespace
