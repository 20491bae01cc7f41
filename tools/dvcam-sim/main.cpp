// dvcam-sim: a simulated DV camcorder on a pseudo-terminal (or on a given terminal).
//   dvcam-sim [--scenario FILE] [--tty DEVICE] [--link PATH]
// Prints the device the browser's port must be mapped to, then serves until interrupted.
#include "tools/dvcam-sim/Camcorder.h"
#include "tools/dvcam-sim/PseudoTerminal.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    std::string scenarioPath, tty, link;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--scenario" || a == "--tty" || a == "--link") && i + 1 < argc)
            (a == "--scenario" ? scenarioPath : a == "--tty" ? tty : link) = argv[++i];
        else {
            std::fprintf(stderr, "usage: dvcam-sim [--scenario FILE] [--tty DEVICE] [--link PATH]\n");
            return 2;
        }
    }
    dvcam::Scenario scenario;
    std::string error;
    if (!scenarioPath.empty() && !dvcam::LoadScenario(scenarioPath, scenario, error)) {
        std::fprintf(stderr, "dvcam-sim: %s: %s\n", scenarioPath.c_str(), error.c_str());
        return 1;
    }
    dvcam::PseudoTerminal pty;
    int fd = -1;
    std::string device;
    if (!tty.empty()) {
        fd = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 || !isatty(fd) || !dvcam::MakeRaw(fd)) {
            std::fprintf(stderr, "dvcam-sim: cannot use %s as a terminal\n", tty.c_str());
            return 1;
        }
        device = tty;
    } else {
        if (!pty.ok()) {
            std::fprintf(stderr, "dvcam-sim: no pseudo-terminal: %s\n", std::strerror(errno));
            return 1;
        }
        fd = pty.master();
        device = pty.slavePath();
    }
    if (!link.empty()) {
        // Only a link left by an earlier run is replaced: a typo must not cost a file.
        struct stat st {};
        if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "dvcam-sim: %s exists and is not a link; not replaced\n", link.c_str());
            return 1;
        }
        unlink(link.c_str());
        if (symlink(device.c_str(), link.c_str()) != 0) {
            std::fprintf(stderr, "dvcam-sim: cannot make %s: %s\n", link.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Handlers first: whoever reads the device line may stop us at once, and the link must
    // still be removed.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);
    dvcam::Camcorder camera(scenario);
    std::atomic<bool> lost{false};
    camera.Start(fd, [&] {
        lost = true;
        if (tty.empty())
            pty.HangUp();
        else
            close(fd);
    });
    while (!g_stop && !lost)
        usleep(100000);
    camera.Stop();
    if (!link.empty()) {
        // Removed only while it is still ours (another run may have taken the name since).
        char target[4096];
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == device)
            unlink(link.c_str());
    }
    return 0;
}
