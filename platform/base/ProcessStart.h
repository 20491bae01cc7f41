// Starting other programs. A program is always started with an argument vector, never
// through a shell, so a file name cannot change what is run. Tests put a recorder in place
// of the real start.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts argv[0] (a path, or a name looked up in PATH) with the arguments in
// `workingFolder` (empty: the current one), detached: the child is reaped by the platform.
// False when nothing could be started.
bool StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder);

// What StartProcess does instead of starting a program; none restores the real start.
using ProcessStarter =
    std::function<bool(const std::vector<std::string>& argv, const std::string& workingFolder)>;
void SetProcessStarter(ProcessStarter starter);

// The argument vector that opens `path` with `command` (an association's command: a
// program path, optionally followed by arguments in desktop-entry form). The field codes
// %f %F %u %U and %1 become the path as one argument; other field codes are dropped; a
// command without a file code gets the path appended. A command that is itself the path of
// an existing program is taken whole, spaces included. Empty when the command is empty or
// cannot be split.
std::vector<std::string> BuildOpenArguments(const std::string& command, const std::string& path);
