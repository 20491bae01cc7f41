// What the process start accepts and how it hands requests on: only regular executable
// files and desktop entries, shortcuts followed first, arguments passed as they are.
#include "platform/base/Process.h"

#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Real(const std::string& p) {
    char b[PATH_MAX];
    return ::realpath(p.c_str(), b) ? b : p;
}

class ProcessStart : public ::testing::Test {
  protected:
    void SetUp() override {
        SetProcessStarter([this](const ProcessStartRequest& r) {
            requests.push_back(r);
            return ProcessStartResult::Started;
        });
    }
    void TearDown() override { SetProcessStarter(nullptr); }
    std::string Make(const std::string& name, const std::string& text, mode_t mode) {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }
    TempFolder folder;
    std::vector<ProcessStartRequest> requests;
};

TEST_F(ProcessStart, OnlyExecutableFilesAndDesktopEntriesAreStarted) {
    const std::string tool = Make("tool", "#!/bin/sh\n", 0755);
    const std::string text = Make("notes.txt", "#!/bin/sh\n", 0644);
    const std::string entry =
        Make("viewer.desktop", "[Desktop Entry]\nType=Application\nExec=true %F\n", 0644);
    const std::string link = folder.path() + "/toolへのショートカット.lnk";
    ASSERT_EQ(::symlink(tool.c_str(), link.c_str()), 0);
    const std::string dangling = folder.path() + "/gone.lnk";
    ASSERT_EQ(::symlink((folder.path() + "/gone").c_str(), dangling.c_str()), 0);
    const std::vector<std::string> args{"-rf", "a b \"c\" 'd'", "$(echo x)"};
    struct Case {
        std::string program;
        ProcessStartResult result;
        ProcessStartKind kind;
        std::string started;
    } cases[] = {
        {tool, ProcessStartResult::Started, ProcessStartKind::Program, Real(tool)},
        {link, ProcessStartResult::Started, ProcessStartKind::Program, Real(tool)},
        {entry, ProcessStartResult::Started, ProcessStartKind::DesktopEntry, Real(entry)},
        {text, ProcessStartResult::NotExecutable, ProcessStartKind::Program, ""},
        {folder.path(), ProcessStartResult::NotExecutable, ProcessStartKind::Program, ""},
        {dangling, ProcessStartResult::NotFound, ProcessStartKind::Program, ""},
        {folder.path() + "/missing", ProcessStartResult::NotFound, ProcessStartKind::Program, ""},
        {"", ProcessStartResult::NotFound, ProcessStartKind::Program, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        requests.clear();
        EXPECT_EQ(StartProgram(c.program, args), c.result);
        if (c.started.empty()) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, c.kind);
        EXPECT_EQ(requests[0].program, c.started);
        EXPECT_EQ(requests[0].arguments, args);
    }
    requests.clear();
    EXPECT_EQ(OpenWithDefaultApplication(text), ProcessStartResult::Started);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ProcessStartKind::Document);
    EXPECT_EQ(requests[0].program, Real(text));
    EXPECT_EQ(OpenWithDefaultApplication(folder.path() + "/missing.pdf"), ProcessStartResult::NotFound);
}

TEST_F(ProcessStart, TheRealStartRunsTheProgramWithItsArgumentsAndLeavesNoChild) {
    SetProcessStarter(nullptr);
    const std::string fifo = folder.path() + "/out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The program writes its arguments into the pipe; reading waits for it.
    const std::string tool = Make("echo-args", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.out\"\n", 0755);
    ASSERT_EQ(::rename(fifo.c_str(), (tool + ".out").c_str()), 0);
    EXPECT_EQ(StartProgram(tool, {"-n", "two words", "'q' \"r\""}), ProcessStartResult::Started);
    std::ifstream in(tool + ".out");
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "-n|two words|'q' \"r\"|");
    // Started through an intermediate child that is reaped at once: none is ours.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

} // namespace
