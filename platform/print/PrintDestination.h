// A printer (queue) of the print server, with what the print dialog shows of it.
#pragma once

#include "platform/print/PrintMedia.h"

#include <string>
#include <vector>

enum class PrinterState { Idle = 3, Processing = 4, Stopped = 5 };

struct PrintDestination {
    std::string name;         // the queue name jobs are sent to
    std::string info;         // description, may be empty
    std::string location;     // may be empty
    std::string makeAndModel; // may be empty
    bool isDefault = false;
    bool acceptingJobs = true;
    PrinterState state = PrinterState::Idle;
    std::string stateReasons;      // the server's keywords, comma-separated; "none" when all is well
    std::string stateMessage;      // the server's last message about the printer, may be empty
    int dpi = 300;                 // default resolution
    PrintMedia defaultMedia;       // the paper used when the settings name none
    std::vector<PrintMedia> media; // every paper offered, the default among them
};
