// Starting another program: an absolute program path and an argument vector, never a
// command line through a shell, so blanks, quotes or `;` in a path stay part of it. The
// started program is not waited for; its end is collected later so no zombie stays.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Starts `program` (an absolute path) with `args` (argv[1]...), with this process's
// environment and current folder. false when the path is not absolute or the start failed.
bool StartProcess(const std::string& program, const std::vector<std::string>& args);

// Tests take the starts in place of the system: the hook receives what would be started
// and answers as StartProcess would. An empty function restores the real start.
using ProcessStartHook = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
ProcessStartHook SetProcessStartHook(ProcessStartHook hook);
