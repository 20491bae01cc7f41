#include "platform/base/Programs.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

bool StartProgram(const std::vector<std::string>& argv, ProgramRun& run) {
    run = ProgramRun{};
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/')
        return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return false;
    run.pid = int(pid);
    return true;
}

bool WaitProgram(ProgramRun& run, DWORD timeoutMs) {
    if (run.pid <= 0)
        return false;
    if (run.ended)
        return true;
    // Another program runs in real time, whatever clock this one's code runs on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_t(run.pid), &status, WNOHANG);
        if (done == pid_t(run.pid) || (done < 0 && errno == ECHILD)) {
            run.ended = true;
            run.exitCode = done == pid_t(run.pid) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
