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
};

enum class ProcessStartResult {
    Started,
    NotFound,      // nothing at the path, or a shortcut that leads nowhere
    NotExecutable, // not a regular file, or one the user may not run
    Failed,        // the system refused to start it
};

// Starts `program` (a regular executable file or a desktop entry; a symbolic link is
// followed first) with `arguments`.
ProcessStartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// Opens `document` with the desktop's default application for its type.
ProcessStartResult OpenWithDefaultApplication(const std::string& document);

// What StartProgram and OpenWithDefaultApplication hand a checked request to. Tests install
// one that records; none (the default) starts the process. Returns the one before.
using ProcessStarter = std::function<ProcessStartResult(const ProcessStartRequest&)>;
ProcessStarter SetProcessStarter(ProcessStarter starter);
// The real start, for a starter that wants to pass a request on.
ProcessStartResult StartProcessNow(const ProcessStartRequest& request);
