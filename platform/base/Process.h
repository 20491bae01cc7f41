// Starting other programs: a program file with an argument vector (never through a shell),
// a desktop entry with files, and a document with the desktop's default application for
// its type. Started programs run on their own; the caller never waits for them and no
// zombie is left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class ProcessStartKind {
    Program,      // `program` is an executable file; `arguments` follow it one by one
    DesktopEntry, // `program` is a .desktop file; `arguments` are the files it gets
    Document,     // `program` is a document opened with the default application
};

struct ProcessStartRequest {
    ProcessStartKind kind = ProcessStartKind::Program;
    std::string program;                // absolute, shortcuts resolved
    std::vector<std::string> arguments; // each one argument, unchanged
    std::string workingFolder;          // empty: the caller's own
};

enum class ProcessStartResult {
    Started,
    NotFound,      // nothing at the path, or a shortcut that leads nowhere
    NotExecutable, // not a regular file, or one the user may not run
    Failed,        // the system refused to start it
};

// Starts `program` (a regular executable file or a desktop entry; a symbolic link is
// followed first) with `arguments`.
// A plain name (no "/") is looked up in PATH.
ProcessStartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& workingFolder = {});
// The argument vector that opens `path` with `command` (an association's command: a
// program path, optionally followed by arguments in desktop-entry form). The field codes
// %f %F %u %U and %1 become the path as one argument; other field codes are dropped; a
// command without a file code gets the path appended. A command that is itself the path of
// an existing program is taken whole, spaces included. Empty when the command is empty or
// cannot be split.
std::vector<std::string> BuildOpenArguments(const std::string& command, const std::string& path);

// Opens `document` with the desktop's default application for its type.
ProcessStartResult OpenWithDefaultApplication(const std::string& document);

// What StartProgram and OpenWithDefaultApplication hand a checked request to. Tests install
// one that records; none (the default) starts the process. Returns the one before.
using ProcessStarter = std::function<ProcessStartResult(const ProcessStartRequest&)>;
ProcessStarter SetProcessStarter(ProcessStarter starter);
// The real start, for a starter that wants to pass a request on.
ProcessStartResult StartProcessNow(const ProcessStartRequest& request);
