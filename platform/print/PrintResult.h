// What a printing call came to: an error code the callers branch on (to show a message or
// grey a command) and a text that says what happened, for a message box or a log.
#pragma once

#include <cstdint>
#include <string>

enum class PrintError : int32_t {
    None = 0,
    NoServer,           // no print server answers
    NoDestination,      // the server has no printer at all
    UnknownDestination, // the printer asked for is not there (any more)
    BadSettings,        // copies, page range or paper that cannot be printed
    NotPrinting,        // not a printer context of this layer, or the call is out of order
    SpoolFile,          // the document could not be written to its temporary file
    SendFailed,         // the server did not take the document
    JobRefused,         // the server took the job, then stopped, aborted or cancelled it
    Aborted,            // the abort procedure ended the document; nothing was sent
};

struct PrintResult {
    PrintError error = PrintError::None;
    std::string text;     // empty when all went well
    int32_t jobId = 0;    // the server's job number, once a job was made
    int32_t jobState = 0; // the job's last known IPP state (3 pending ... 9 completed)

    bool ok() const { return error == PrintError::None; }
};

// A short English name of the code ("no print server", ...), for logs and tests.
const char* PrintErrorName(PrintError error);
