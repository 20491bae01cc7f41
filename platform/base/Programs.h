// Starting another program: always with an argument vector, never through a shell, so a
// file name is one argument whatever characters it holds.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

struct ProgramRun {
    int pid = -1;
    bool ended = false;
    int exitCode = -1;
};

// Starts argv[0] (an absolute path) with `argv`; false when it could not be started.
bool StartProgram(const std::vector<std::string>& argv, ProgramRun& run);
// Waits up to `timeoutMs` of real time for the program to end; true when it ended
// (its exit code is then in `run`). A program still running is left to run.
bool WaitProgram(ProgramRun& run, DWORD timeoutMs);
