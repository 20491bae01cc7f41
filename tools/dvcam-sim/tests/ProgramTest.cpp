// The dvcam-sim program as a user runs it: a scenario file, a stable link to its device,
// a camera that answers the library, a clean end on SIGTERM.
#include "outside/include/Caldrovy.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string BinFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// A folder of this run's own: several suites may run this test at once on one machine.
struct RunFolder {
    TempFolder folder;
    std::string path = folder.path().empty() ? std::string() : folder.path() + "/";
};

// The program shares the test's standard error, so a failed check must not leave it running:
// the test runner would wait for it until its time-out.
struct Child {
    pid_t pid = 0;
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(DvcamSimProgram, ServesAScenarioUntilTerminated) {
    RunFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string dir = folder.path;
    const std::string scenario = dir + "program.scn", link = dir + "dvcam-link";
    std::ofstream(scenario) << "link 0x85\ncapability 0x11\nmodel 0x1765\n";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = BinFolder() + "/dvcam-sim";
    std::string a0 = program, a1 = "--scenario", a3 = "--link";
    char* argv[] = {
        a0.data(), a1.data(), const_cast<char*>(scenario.c_str()), a3.data(), const_cast<char*>(link.c_str()),
        nullptr};
    Child child;
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    child.pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string device;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        device.push_back(c);
    close(out[0]);
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;

    SetSerialPortDevice(2, link); // the user maps the port to the stable link
    HCOMM port = OpenCommPort("COM1");
    ASSERT_NE(port, nullptr);
    DCB dcb;
    uint8_t linkByte = 0;
    uint32_t caps = 0;
    EXPECT_EQ(NegotiateDvcPc(port, 0, &dcb, &linkByte, &caps), CALDROVY_OK);
    EXPECT_EQ(linkByte, 0x85);
    EXPECT_EQ(caps, 0x11u);
    CloseCommPort(port);
    SetSerialPortDevice(2, "");

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    child.pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the link is removed at the end";

    // A file in the link's place is not the program's to replace: it is refused and kept.
    const std::string keep = dir + "notes.txt";
    std::ofstream(keep) << "mine";
    std::string refuse = program + " --link " + keep + " 2>&1";
    FILE* q = popen(refuse.c_str(), "r");
    ASSERT_NE(q, nullptr);
    char said[512] = {};
    EXPECT_NE(fgets(said, sizeof said, q), nullptr);
    EXPECT_NE(std::string(said).find("not a link"), std::string::npos) << said;
    EXPECT_NE(pclose(q), 0);
    std::ifstream kept(keep);
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "mine");

    // A scenario it cannot read is refused with the line.
    std::ofstream(scenario) << "model 0x2007\nmode vcr\n";
    std::string cmd = program + " --scenario " + scenario + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512] = {};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    EXPECT_NE(std::string(line).find("line 2"), std::string::npos) << line;
    EXPECT_NE(pclose(p), 0);
}

} // namespace
