// The shell namespace over a folder tree of the test with an injected volume table: item
// identifiers, what each folder lists, names and attributes, renames, and volumes that
// come and go.
#include "platform/base/ShellFolder.h"
#include "platform/base/ShellChangeNotify.h"

#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ItemIdList, LayoutAndListOperations) {
    const ItemIdList a = ItemIdList::Entry("ab");
    EXPECT_EQ(a.Bytes(), (Bytes{5, 0, 3, 'a', 'b', 0, 0}));
    EXPECT_EQ(a.Size(), 7u);
    EXPECT_EQ(ItemIdList().Bytes(), (Bytes{0, 0}));
    EXPECT_TRUE(ItemIdList().Empty());

    const ItemIdList v = ItemIdList::Volume(258, "/m");
    EXPECT_EQ(v.Bytes(), (Bytes{7, 0, 2, 2, 1, '/', 'm', 0, 0}));
    EXPECT_EQ(v.VolumeOrder(), 258);
    EXPECT_EQ(v.Text(), "/m");

    const ItemIdList whole = ItemIdList::Special(ShellSpecial::Computer).Concat(v).Concat(a);
    EXPECT_EQ(whole.Count(), 3u);
    EXPECT_EQ(whole.Size(), 4u + 7u + 5u + 2u);
    EXPECT_EQ(whole.First().SpecialKind(), ShellSpecial::Computer);
    EXPECT_EQ(whole.Last(), a);
    EXPECT_EQ(whole.Parent(), ItemIdList::Special(ShellSpecial::Computer).Concat(v));
    EXPECT_EQ(ItemIdList().Concat(a), a);
    EXPECT_EQ(a.Concat(ItemIdList()), a);
    EXPECT_TRUE(a.Parent().Empty());
}

TEST(ItemIdList, FromBytesChecksEveryCount) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"empty list", {0, 0}, true},
        {"one item", {4, 0, 3, 'x', 0, 0}, true},
        {"bytes after the terminator are not taken", {4, 0, 3, 'x', 0, 0, 9, 9}, true},
        {"count past the end", {9, 0, 3, 'x', 0, 0}, false},
        {"count below an item's header", {2, 0, 0, 0}, false},
        {"no terminator", {4, 0, 3, 'x'}, false},
        {"half a count", {4, 0, 3, 'x', 0}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemIdList out = ItemIdList::Entry("junk");
        EXPECT_EQ(ItemIdList::FromBytes(c.bytes.data(), c.bytes.size(), out), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(out.Empty());
        }
    }
    ItemIdList out;
    const Bytes b{4, 0, 3, 'x', 0, 0, 9, 9};
    ASSERT_TRUE(ItemIdList::FromBytes(b.data(), b.size(), out));
    EXPECT_EQ(out, ItemIdList::Entry("x"));
}

class ShellFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        oldHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", (t_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (t_ / "config").c_str(), 1);
        t_.Mkdir("home/Desktop/Notes");
        t_.Mkdir("config");
        t_.Mkdir("disk/Photos/2024");
        t_.Mkdir("disk/Empty");
        t_.Mkdir("disk/mnt");
        t_.Write("disk/readme.txt");
        t_.Mkdir("card/DCIM/100ABCDE");
        t_.Mkdir("cd");
        WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + t_ / "card" + "\tCARD",
                    "optical\t" + t_ / "cd", "fixed\t" + t_ / "disk/mnt" + "\tINNER"});
    }
    void TearDown() override {
        SetVolumeTableFile("");
        setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void WriteTable(const std::vector<std::string>& lines) {
        std::ofstream out(t_ / "table");
        for (const auto& l : lines)
            out << l << "\n";
        out.close();
        SetVolumeTableFile(t_ / "table");
    }
    std::vector<std::string> Names(const ShellFolder& f, uint32_t flags) {
        std::vector<ItemIdList> ids;
        EXPECT_TRUE(f.EnumObjects(flags, ids));
        std::sort(ids.begin(), ids.end(),
                  [&](const ItemIdList& a, const ItemIdList& b) { return f.CompareIds(a, b) < 0; });
        std::vector<std::string> out;
        for (const auto& id : ids) {
            std::string n;
            EXPECT_TRUE(f.GetDisplayNameOf(id, SHGDN_NORMAL, n));
            out.push_back(n);
        }
        return out;
    }
    static ItemIdList Volume(uint16_t order, const std::string& root) {
        return ItemIdList::Special(ShellSpecial::Computer).Concat(ItemIdList::Volume(order, root));
    }

    TempFolder t_;
    std::string oldHome_;
};

TEST_F(ShellFolderTest, TheDesktopHoldsTheComputerTheHomeAndItsOwnFolders) {
    auto desktop = SHGetDesktopFolder();
    EXPECT_EQ(Names(*desktop, SHCONTF_FOLDERS),
              (std::vector<std::string>{"マイ コンピュータ", "ホーム", "Notes"}));
    std::string name;
    ASSERT_TRUE(desktop->GetDisplayNameOf(ItemIdList(), SHGDN_FORPARSING, name));
    EXPECT_EQ(name, t_ / "home/Desktop");
    ASSERT_TRUE(
        desktop->GetDisplayNameOf(ItemIdList::Special(ShellSpecial::Computer), SHGDN_FORPARSING, name));
    EXPECT_EQ(name, "::Computer");
    std::string path;
    EXPECT_FALSE(SHGetPathFromIDList(ItemIdList::Special(ShellSpecial::Computer), path));
    EXPECT_TRUE(SHGetPathFromIDList(ItemIdList::Special(ShellSpecial::Home), path));
    EXPECT_EQ(path, t_ / "home");
}

TEST_F(ShellFolderTest, TheComputerListsTheVolumeTableWithTheirTexts) {
    auto computer = SHGetDesktopFolder()->BindToObject(ItemIdList::Special(ShellSpecial::Computer));
    ASSERT_TRUE(computer);
    EXPECT_EQ(
        Names(*computer, SHCONTF_FOLDERS),
        (std::vector<std::string>{"DATA (" + t_ / "disk" + ")", "リムーバブル ディスク (" + t_ / "card" + ")",
                                  "CD ドライブ (" + t_ / "cd" + ")", "INNER (" + t_ / "disk/mnt" + ")"}));
    // Volumes outside the table are not listed, even when their folder exists.
    WriteTable({"fixed\t" + t_ / "disk"});
    EXPECT_EQ(Names(*computer, SHCONTF_FOLDERS).size(), 1u);
}

TEST_F(ShellFolderTest, AttributesSayWhatTheUserMayDoWithAnItem) {
    chmod((t_ / "disk/Photos/2024").c_str(), 0555);
    const bool root = geteuid() == 0; // root may write anywhere
    auto desktop = SHGetDesktopFolder();
    const ItemIdList disk = Volume(0, t_ / "disk");
    const uint32_t removeBits = SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANMOVE;
    struct Case {
        const char* name;
        ItemIdList id;
        uint32_t set;
        uint32_t clear;
    } cases[] = {
        {"desktop", ItemIdList(), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER, removeBits},
        {"computer", ItemIdList::Special(ShellSpecial::Computer), SFGAO_FOLDER | SFGAO_HASSUBFOLDER,
         SFGAO_FILESYSTEM | removeBits},
        {"home", ItemIdList::Special(ShellSpecial::Home), SFGAO_FOLDER | SFGAO_FILESYSTEM, removeBits},
        {"fixed volume", disk, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER,
         removeBits | SFGAO_REMOVABLE},
        {"card", Volume(1, t_ / "card"), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_REMOVABLE, removeBits},
        {"folder with a subfolder", disk.Concat(ItemIdList::Entry("Photos")),
         SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | removeBits | SFGAO_CANCOPY, SFGAO_READONLY},
        {"folder without one", disk.Concat(ItemIdList::Entry("Empty")), SFGAO_FOLDER | removeBits,
         SFGAO_HASSUBFOLDER},
        {"mount point inside a volume", disk.Concat(ItemIdList::Entry("mnt")),
         SFGAO_FOLDER | SFGAO_FILESYSTEM, removeBits},
        {"file", disk.Concat(ItemIdList::Entry("readme.txt")), SFGAO_FILESYSTEM | removeBits, SFGAO_FOLDER},
        {"folder on the desktop", ItemIdList::Entry("Notes"), SFGAO_FOLDER | removeBits, 0},
        {"missing", disk.Concat(ItemIdList::Entry("gone")), 0, 0xFFFFFFFF},
        {"name with a slash", disk.Concat(ItemIdList::Entry("Photos/2024")), 0, 0xFFFFFFFF},
        {"dot-dot", disk.Concat(ItemIdList::Entry("..")), 0, 0xFFFFFFFF},
        {"volume not in the table", Volume(0, t_ / "home"), 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t a = desktop->GetAttributesOf(c.id, 0xFFFFFFFF);
        EXPECT_EQ(a & c.set, c.set);
        EXPECT_EQ(a & c.clear, 0u);
    }
    if (!root) {
        const uint32_t a = desktop->GetAttributesOf(
            disk.Concat(ItemIdList::Entry("Photos")).Concat(ItemIdList::Entry("2024")), 0xFFFFFFFF);
        EXPECT_TRUE(a & SFGAO_READONLY);
    }
    // The request mask limits the answer.
    EXPECT_EQ(desktop->GetAttributesOf(disk, SFGAO_FOLDER), SFGAO_FOLDER);
}

TEST_F(ShellFolderTest, ListingsTakeFoldersFilesAndHiddenEntriesAsAsked) {
    t_.Mkdir("disk/.hidden");
    mkfifo((t_ / "disk/pipe").c_str(), 0600);
    symlink((t_ / "disk/Photos").c_str(), (t_ / "disk/link").c_str());
    ShellFolder disk(Volume(0, t_ / "disk"));
    EXPECT_EQ(Names(disk, SHCONTF_FOLDERS), (std::vector<std::string>{"Empty", "link", "mnt", "Photos"}));
    EXPECT_EQ(Names(disk, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN),
              (std::vector<std::string>{".hidden", "Empty", "link", "mnt", "Photos"}));
    EXPECT_EQ(Names(disk, SHCONTF_NONFOLDERS), (std::vector<std::string>{"readme.txt"}));
    std::string path;
    ASSERT_TRUE(disk.GetDisplayNameOf(ItemIdList::Entry("Photos"), SHGDN_FORPARSING, path));
    EXPECT_EQ(path, t_ / "disk/Photos");

    // A card taken out: its folder cannot be listed.
    std::filesystem::remove_all(t_ / "card");
    ShellFolder card(Volume(1, t_ / "card"));
    std::vector<ItemIdList> ids;
    FileError error = FileError::None;
    EXPECT_FALSE(card.EnumObjects(SHCONTF_FOLDERS, ids, &error));
    EXPECT_NE(error, FileError::None);
}

TEST_F(ShellFolderTest, RenamesNeverReplaceAndRefuseWhatIsNotTheUsers) {
    ShellFolder disk(Volume(0, t_ / "disk"));
    ItemIdList newId;
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("Photos"), "Pictures", newId), FileError::None);
    EXPECT_EQ(newId, ItemIdList::Entry("Pictures"));
    EXPECT_TRUE(IsFolder(t_ / "disk/Pictures/2024"));
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("Pictures"), "Empty", newId), FileError::Exists);
    EXPECT_TRUE(IsFolder(t_ / "disk/Pictures") && IsFolder(t_ / "disk/Empty"));
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("Pictures"), "pictures", newId), FileError::None); // case only
    EXPECT_TRUE(IsFolder(t_ / "disk/pictures"));
    for (const char* bad : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("Empty"), bad, newId), FileError::Other);
    }
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("Empty"), std::string(256, 'x'), newId), FileError::Other);
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("gone"), "x", newId), FileError::NotFound);
    EXPECT_EQ(disk.SetNameOf(ItemIdList::Entry("mnt"), "x", newId), FileError::AccessDenied);
    EXPECT_TRUE(IsFolder(t_ / "disk/mnt"));
    ShellFolder computer(ItemIdList::Special(ShellSpecial::Computer));
    EXPECT_EQ(computer.SetNameOf(ItemIdList::Volume(0, t_ / "disk"), "x", newId), FileError::AccessDenied);
}

TEST_F(ShellFolderTest, VolumesThatComeAndGoAreAnnounced) {
    std::vector<ShellChange> seen;
    const uint64_t token = AddShellChangeListener([&](const ShellChange& c) { seen.push_back(c); });
    CheckVolumeChanges(); // takes the table in
    seen.clear();
    EXPECT_EQ(CheckVolumeChanges(), 0);
    t_.Mkdir("card2");
    WriteTable({"fixed\t" + t_ / "disk" + "\tDATA", "removable\t" + t_ / "card2"});
    EXPECT_EQ(CheckVolumeChanges(), 4);
    RemoveShellChangeListener(token);
    CheckVolumeChanges();
    auto has = [&](uint32_t event, const std::string& root) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const ShellChange& c) { return c.event == event && c.path == root; });
    };
    EXPECT_TRUE(has(SHCNE_DRIVEADD, t_ / "card2"));
    EXPECT_TRUE(has(SHCNE_DRIVEREMOVED, t_ / "card"));
    EXPECT_TRUE(has(SHCNE_DRIVEREMOVED, t_ / "cd"));
    EXPECT_TRUE(has(SHCNE_DRIVEREMOVED, t_ / "disk/mnt"));
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ShellFolderTest, APathIsFoundOnItsVolume) {
    VolumeInfo v;
    std::vector<std::string> below;
    ASSERT_TRUE(ShellVolumeOfPath(t_ / "disk/Photos/2024/", v, below));
    EXPECT_EQ(v.root, t_ / "disk");
    EXPECT_EQ(below, (std::vector<std::string>{"Photos", "2024"}));
    ASSERT_TRUE(ShellVolumeOfPath(t_ / "disk/mnt/x", v, below));
    EXPECT_EQ(v.root, t_ / "disk/mnt");
    ASSERT_TRUE(ShellVolumeOfPath(t_ / "card", v, below));
    EXPECT_TRUE(below.empty());
    EXPECT_FALSE(ShellVolumeOfPath(t_ / "diskette", v, below)); // whole components only
    EXPECT_FALSE(ShellVolumeOfPath("relative/path", v, below));
}

} // namespace
