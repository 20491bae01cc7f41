#include "platform/base/Volumes.h"
#include "platform/base/tests/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The shared temporary folder, as paths.
struct VolumeFolder {
    TempFolder folder;
    fs::path path = folder.path();
    fs::path Make(const std::string& rel) const {
        fs::create_directories(path / rel);
        return path / rel;
    }
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path / rel).parent_path());
        std::ofstream(path / rel) << text;
    }
};

// Restores the injected-table setting whatever a test did.
struct TableSetting {
    ~TableSetting() { SetVolumeTableFile(""); }
};

} // namespace

TEST(Volumes, InjectedTableLines) {
    struct Case {
        const char* text;
        std::vector<std::tuple<std::string, VolumeKind, std::string>> expected;
    } cases[] = {
        {"removable\t/media/card\tCARD ONE\n", {{"/media/card", VolumeKind::Removable, "CARD ONE"}}},
        {"fixed /data  my data disk\n", {{"/data", VolumeKind::Fixed, "my data disk"}}},
        {"# comment\n\n   \nsystem\t/\r\nram\t/tmp/\n",
         {{"/", VolumeKind::System, ""}, {"/tmp", VolumeKind::Ram, ""}}},
        {"network\t/net/share\noptical\t/cd\n",
         {{"/net/share", VolumeKind::Network, ""}, {"/cd", VolumeKind::Optical, ""}}},
        {"floppy\t/a\nremovable\trelative/path\nremovable\n", {}},
        {"removable\t/x/./y/../z\nfixed\t/x/z\n", {{"/x/z", VolumeKind::Removable, ""}}},
        {"removable\t/with space\tL\n", {{"/with space", VolumeKind::Removable, "L"}}},
    };
    for (const auto& c : cases) {
        auto table = ParseVolumeTable(c.text);
        ASSERT_EQ(table.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].root, std::get<0>(c.expected[i])) << c.text;
            EXPECT_EQ(table[i].kind, std::get<1>(c.expected[i])) << c.text;
            EXPECT_EQ(table[i].label, std::get<2>(c.expected[i])) << c.text;
        }
    }
}

TEST(Volumes, InjectedTableKeepsAtMostThirtyTwo) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "removable\t/v" + std::to_string(i) + "\n";
    auto table = ParseVolumeTable(text);
    ASSERT_EQ(table.size(), kMaxVolumes);
    EXPECT_EQ(table.front().root, "/v0");
    EXPECT_EQ(table.back().root, "/v31");
}

TEST(Volumes, MountTableKindsLabelsAndOrder) {
    VolumeFolder t;
    // A fake device tree: sda fixed, sdb removable with a partition, sr0 optical.
    const std::string sys = t.Make("sys").string();
    t.Write("sys/devices/pci/host0/block/sda/removable", "0\n");
    t.Make("sys/devices/pci/host0/block/sda/sda1");
    t.Write("sys/devices/usb/host1/block/sdb/removable", "1\n");
    t.Make("sys/devices/usb/host1/block/sdb/sdb1");
    t.Write("sys/devices/pci/host2/block/sr0/device/type", "5\n");
    t.Write("sys/devices/pci/host2/block/sr0/removable", "1\n");
    t.Make("sys/dev/block");
    fs::create_directory_symlink(t.path / "sys/devices/pci/host0/block/sda/sda1",
                                 t.path / "sys/dev/block/8:1");
    fs::create_directory_symlink(t.path / "sys/devices/usb/host1/block/sdb/sdb1",
                                 t.path / "sys/dev/block/8:17");
    fs::create_directory_symlink(t.path / "sys/devices/pci/host2/block/sr0", t.path / "sys/dev/block/11:0");
    // Labels point at device nodes.
    const std::string dev = t.Make("dev").string();
    t.Write("dev/sdb1", "");
    t.Make("dev/disk/by-label");
    fs::create_symlink(t.path / "dev/sdb1", t.path / "dev/disk/by-label/MY\\x20CARD");
    const std::string sdb1 = (t.path / "dev/sdb1").string();

    const std::string text = "26 32 0:24 / /proc rw,relatime - proc proc rw\n"
                             "32 2 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                             "33 32 0:9 / /dev rw - devtmpfs devtmpfs rw\n"
                             "34 33 0:27 / /dev/shm rw - tmpfs tmpfs rw\n"
                             "35 32 8:17 / /media/u/CARD rw shared:1 master:2 - vfat " +
                             sdb1 +
                             " rw\n"
                             "36 32 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
                             "37 32 0:50 / /mnt/share rw - nfs4 host:/export rw\n"
                             "38 32 0:51 / /tmp rw - tmpfs tmpfs rw\n"
                             "39 32 0:52 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                             "40 32 8:17 / /run/media/u/STICK rw - vfat /dev/sdb1 rw\n"
                             "41 32 8:1 / /mnt/my\\040disk rw - ext4 /dev/sda1 rw\n"
                             "42 32 0:53 / /sys/fs/cgroup rw - tmpfs tmpfs rw\n"
                             "43 32 0:54 / /mnt/cd rw - tmpfs tmpfs rw\n"
                             "malformed line without separator\n";
    auto table = ParseMountInfo(text, sys, dev);
    struct Expect {
        const char* root;
        VolumeKind kind;
        const char* label;
    } expected[] = {
        {"/", VolumeKind::System, ""},
        {"/media/u/CARD", VolumeKind::Removable, "MY CARD"},
        {"/mnt/share", VolumeKind::Network, ""},
        {"/tmp", VolumeKind::Ram, ""},
        {"/run/media/u/STICK", VolumeKind::Removable, ""},
        {"/mnt/my disk", VolumeKind::Fixed, ""},
        {"/mnt/cd", VolumeKind::Ram, ""}, // the later mount hides the optical one
    };
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].root, expected[i].root) << i;
        EXPECT_EQ(table[i].kind, expected[i].kind) << expected[i].root;
        EXPECT_EQ(table[i].label, expected[i].label) << expected[i].root;
    }
    auto optical = ParseMountInfo("36 32 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n", sys, dev);
    ASSERT_EQ(optical.size(), 1u);
    EXPECT_EQ(optical[0].kind, VolumeKind::Optical);
}

TEST(Volumes, RealMountTableHasOneSystemVolume) {
    TableSetting restore;
    SetVolumeTableFile("");
    // The test environment injects a table of its own; this test reads the machine's.
    const char* injected = std::getenv(kVolumeTableEnv);
    const std::string saved = injected ? injected : "";
    unsetenv(kVolumeTableEnv);
    auto table = GetVolumes();
    if (!saved.empty())
        setenv(kVolumeTableEnv, saved.c_str(), 1);
    ASSERT_LE(table.size(), kMaxVolumes);
    int systems = 0;
    for (auto& v : table) {
        EXPECT_FALSE(v.root.rfind("/proc", 0) == 0 || v.root.rfind("/sys", 0) == 0) << v.root;
        if (v.kind == VolumeKind::System) {
            ++systems;
            EXPECT_EQ(v.root, "/");
            EXPECT_GT(v.freeBytes, 0u);
        }
    }
    EXPECT_EQ(systems, 1);
    VolumeInfo holder;
    ASSERT_TRUE(GetVolumeOfPath("/", holder));
    EXPECT_EQ(holder.root, "/");
}

TEST(Volumes, InjectedTableReplacesTheMountTable) {
    TableSetting restore;
    VolumeFolder t;
    const std::string a = t.Make("a").string(), ab = t.Make("ab").string(),
                      inner = t.Make("a/inner").string();
    t.Make("a/inner/DCIM");
    fs::create_directory_symlink(t.path / "a/inner", t.path / "link");
    const std::string table = t.path.string() + "/table";
    t.Write("table", "removable\t" + a + "\tCARD\nfixed\t" + ab + "\nnetwork\t" + inner + "\n");

    SetVolumeTableFile(table);
    EXPECT_EQ(GetVolumeTableFile(), table);
    auto volumes = GetVolumes();
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].root, a);
    EXPECT_EQ(volumes[0].label, "CARD");
    EXPECT_GT(volumes[0].freeBytes, 0u);
    EXPECT_EQ(GetVolumes(false)[0].freeBytes, 0u);

    struct Case {
        std::string path;
        bool found;
        std::string root;
    } cases[] = {
        {a, true, a},
        {a + "/", true, a},
        {a + "/missing/file.jpg", true, a},
        {ab + "/x", true, ab}, // "ab" is not under "a"
        {inner + "/DCIM", true, inner},
        {t.path.string() + "/link/DCIM", true, inner},
        {a + "/inner/../x", true, a},
        {t.path.string(), false, ""},
        {"/", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        VolumeInfo v;
        EXPECT_EQ(GetVolumeOfPath(c.path, v), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(v.root, c.root) << c.path;
        }
    }

    SetVolumeTableFile(t.path.string() + "/no-such-table");
    EXPECT_TRUE(GetVolumes().empty());
}

TEST(Volumes, EnvironmentNamesTheTableWhenNoSettingIsGiven) {
    TableSetting restore;
    VolumeFolder t;
    t.Write("table", "removable\t/somewhere\n");
    const char* old = std::getenv(kVolumeTableEnv);
    std::string saved = old ? old : "";
    setenv(kVolumeTableEnv, (t.path / "table").c_str(), 1);
    SetVolumeTableFile("");
    auto volumes = GetVolumes(false);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].root, "/somewhere");
    if (old)
        setenv(kVolumeTableEnv, saved.c_str(), 1);
    else
        unsetenv(kVolumeTableEnv);
}

// A table that is a FIFO or a device gives no volumes, at once: it is neither waited on nor
// read without end.
TEST(Volumes, InjectedTableThatIsNotARegularFileGivesNoVolumes) {
    TableSetting restore;
    VolumeFolder t;
    const std::string fifo = t.path.string() + "/table";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& table : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(table);
        SetVolumeTableFile(table);
        EXPECT_TRUE(GetVolumes().empty());
        VolumeInfo v;
        EXPECT_FALSE(GetVolumeOfPath(t.path.string(), v));
    }
}
