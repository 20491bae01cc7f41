// Change notification of the shell namespace: an in-process broadcast. Whoever changes a
// folder (a new folder, a rename, a removal) or sees a volume come or go tells the
// listeners, which bring their views of the namespace in line. Listeners are called on
// the thread that notifies; the user-interface code notifies only from that thread.
#pragma once

#include "platform/base/Volumes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr uint32_t SHCNE_RENAMEITEM = 0x00000001;
constexpr uint32_t SHCNE_CREATE = 0x00000002;
constexpr uint32_t SHCNE_DELETE = 0x00000004;
constexpr uint32_t SHCNE_MKDIR = 0x00000008;
constexpr uint32_t SHCNE_RMDIR = 0x00000010;
constexpr uint32_t SHCNE_MEDIAINSERTED = 0x00000020;
constexpr uint32_t SHCNE_MEDIAREMOVED = 0x00000040;
constexpr uint32_t SHCNE_DRIVEREMOVED = 0x00000080;
constexpr uint32_t SHCNE_DRIVEADD = 0x00000100;
constexpr uint32_t SHCNE_RENAMEFOLDER = 0x00020000;

struct ShellChange {
    uint32_t event = 0;
    std::string path;    // the item (for drives: the volume root)
    std::string newPath; // renames: the new path
};

using ShellChangeListener = std::function<void(const ShellChange&)>;

// Returns a token for RemoveShellChangeListener (never 0).
uint64_t AddShellChangeListener(ShellChangeListener listener);
void RemoveShellChangeListener(uint64_t token);
void SHChangeNotify(uint32_t event, const std::string& path, const std::string& newPath = {});

// Compares the volume table with the one seen at the last call (the first call only takes
// it in) and notifies SHCNE_DRIVEADD / SHCNE_DRIVEREMOVED for each root that came or went.
// Returns the number of changes announced.
int CheckVolumeChanges();
