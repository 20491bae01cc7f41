// Sends a finished PDF file to the print server as one job and follows the job until the
// server has completed or refused it, or the wait has run out.
#pragma once

#include "platform/print/PrintResult.h"
#include "platform/print/PrintSettings.h"

#include <cstdint>
#include <string>

struct CupsJobRequest {
    std::string destination; // queue name
    std::string title;       // job name
    std::string pdfPath;
    std::string media;      // the paper the pages were drawn for; empty: the server's default
    PrintSettings settings; // copies and page range
    uint32_t waitMs = 5000;
};

// Ok with the job's number and last state when the server completed the job or still had
// it pending or processing at the end of the wait; SendFailed or JobRefused (with the
// server's reason) otherwise.
PrintResult SendCupsJob(const CupsJobRequest& request);
