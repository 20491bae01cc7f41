// The printing library is opened by the first use of printing, not when the program starts.
#include "platform/print/PrintDestinations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(PrintingLibrary, IsOpenedByTheFirstUseOfPrinting) {
    EXPECT_FALSE(Mapped("libcups.so")) << "a program that links the printing layer loads libcups at start";
    // A server socket that nobody listens on: the answer comes at once.
    const std::string missing =
        (std::filesystem::temp_directory_path() / "mq-no-print-server/cups.sock").string();
    ::setenv("CUPS_SERVER", missing.c_str(), 1);
    const PrintResult r = ProbePrintServer();
    ::unsetenv("CUPS_SERVER");
    EXPECT_EQ(r.error, PrintError::NoServer) << r.text;
    EXPECT_NE(r.text.find(missing), std::string::npos) << r.text;
    EXPECT_TRUE(Mapped("libcups.so"));
}

} // namespace
