#include "platform/print/PrintResult.h"

const char* PrintErrorName(PrintError error) {
    switch (error) {
    case PrintError::None:
        return "none";
    case PrintError::NoServer:
        return "no print server";
    case PrintError::NoDestination:
        return "no printer";
    case PrintError::UnknownDestination:
        return "unknown printer";
    case PrintError::BadSettings:
        return "bad settings";
    case PrintError::NotPrinting:
        return "not printing";
    case PrintError::SpoolFile:
        return "spool file";
    case PrintError::SendFailed:
        return "send failed";
    case PrintError::JobRefused:
        return "job refused";
    case PrintError::Aborted:
        return "aborted";
    }
    return "unknown";
}
