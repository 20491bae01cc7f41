// The machine's volumes: the mounted file systems a user would call drives, in mount
// order, with their kind, label and free space. Tests and the simulated card replace the
// mount table by a small text file (see SetVolumeTableFile), so ordinary folders can stand
// for removable media.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// At most this many volumes are reported, as there were at most 32 drive letters.
constexpr size_t kMaxVolumes = 32;

enum class VolumeKind {
    Fixed,
    Removable,
    Network,
    Optical,
    Ram,
    System, // the volume that holds "/"
};

struct VolumeInfo {
    std::string root;  // mount point: absolute, no trailing '/' except for "/" itself
    std::string label; // file-system label, empty when it has none
    VolumeKind kind = VolumeKind::Fixed;
    uint64_t freeBytes = 0; // space available to the user; 0 when not asked or not known
    std::string fsType;     // file-system type as the mount table gives it ("vfat", "ext4", ...)
};

// The table of volumes: the injected table when one is set, else the mount table without
// pseudo file systems and kernel interface folders. Free space is read only when asked
// (a network volume may be slow to answer).
std::vector<VolumeInfo> GetVolumes(bool withFreeSpace = true);

// The volume that holds `path` (the one with the longest root that is a whole-component
// prefix of the path, after resolving symbolic links of the part that exists). FALSE when
// no volume holds it (only possible with an injected table).
bool GetVolumeOfPath(const std::string& path, VolumeInfo& out, bool withFreeSpace = true);

// Free bytes available to the user on the file system that holds `path`; 0 when unknown.
uint64_t GetFreeSpace(const std::string& path);

// The injected table: a text file, one volume a line, fields separated by tabs
// (or by runs of blanks when the line has no tab):  kind  root  [label]
// kind is one of fixed, removable, network, optical, ram, system. Blank lines and lines
// starting with '#' are ignored, as are lines with an unknown kind or a relative root.
// While the file is set it replaces the mount table entirely; a file that cannot be read
// gives an empty table. The setting wins over the environment variable.
constexpr const char* kVolumeTableEnv = "MQ_VOLUME_TABLE";
void SetVolumeTableFile(const std::string& path); // empty: no setting
std::string GetVolumeTableFile();                 // the setting, else the environment, else ""

// The pieces the table is made from, for tests.
std::vector<VolumeInfo> ParseVolumeTable(std::string_view text);
// `sysRoot` stands for "/sys" and `devRoot` for "/dev" when classifying devices.
std::vector<VolumeInfo> ParseMountInfo(std::string_view text, const std::string& sysRoot = "/sys",
                                       const std::string& devRoot = "/dev");
const char* VolumeKindName(VolumeKind kind);
