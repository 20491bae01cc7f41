// libcups, opened at the first use of printing rather than when the program starts: with it
// come the TLS, Kerberos and service-discovery libraries it is built on, which a program
// that never prints in a run should neither load nor set up.
#pragma once

#include <cups/cups.h>

// Every entry point of libcups the printing layer calls.
#define MQ_CUPS_ENTRY_POINTS(X)                                                                              \
    X(cupsAddOption)                                                                                         \
    X(cupsCancelJob2)                                                                                        \
    X(cupsCopyDestInfo)                                                                                      \
    X(cupsCreateJob)                                                                                         \
    X(cupsDoRequest)                                                                                         \
    X(cupsEncryption)                                                                                        \
    X(cupsFindDestDefault)                                                                                   \
    X(cupsFindDestSupported)                                                                                 \
    X(cupsFinishDocument)                                                                                    \
    X(cupsFreeDestInfo)                                                                                      \
    X(cupsFreeDests)                                                                                         \
    X(cupsFreeJobs)                                                                                          \
    X(cupsFreeOptions)                                                                                       \
    X(cupsGetDestMediaByName)                                                                                \
    X(cupsGetDests2)                                                                                         \
    X(cupsGetJobs2)                                                                                          \
    X(cupsGetNamedDest)                                                                                      \
    X(cupsGetOption)                                                                                         \
    X(cupsLastError)                                                                                         \
    X(cupsLastErrorString)                                                                                   \
    X(cupsLocalizeDestMedia)                                                                                 \
    X(cupsServer)                                                                                            \
    X(cupsStartDocument)                                                                                     \
    X(cupsUser)                                                                                              \
    X(cupsWriteRequestData)                                                                                  \
    X(httpClose)                                                                                             \
    X(httpConnect2)                                                                                          \
    X(ippAddString)                                                                                          \
    X(ippAddStrings)                                                                                         \
    X(ippDelete)                                                                                             \
    X(ippFindAttribute)                                                                                      \
    X(ippGetCount)                                                                                           \
    X(ippGetInteger)                                                                                         \
    X(ippGetResolution)                                                                                      \
    X(ippGetStatusCode)                                                                                      \
    X(ippGetString)                                                                                          \
    X(ippGetValueTag)                                                                                        \
    X(ippNewRequest)                                                                                         \
    X(ippPort)

namespace cupslib {

struct EntryPoints {
#define MQ_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    MQ_CUPS_ENTRY_POINTS(MQ_CUPS_POINTER)
#undef MQ_CUPS_POINTER
};

// Opens the library at the first call (once, whichever thread comes first); null when it
// or one of its entry points is missing. The library stays open.
const EntryPoints* Open();

// The entry points once Open has succeeded: every call into the library comes after a
// connection to the print server (CupsConnection), which opens it first.
const EntryPoints& Get();

} // namespace cupslib

// What the printing layer's sources call libcups through: cups().cupsServer().
inline const cupslib::EntryPoints& cups() {
    return cupslib::Get();
}
