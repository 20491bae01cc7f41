#include "platform/print/tests/PrivatePrintServer.h"

#include "platform/print/tests/TestProgram.h"

#include <cups/cups.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

// A small PDF printer: the PDF filter runs (so a clean PDF lands in the file), copies are
// made by the filter (so they can be counted in the file), A4 and Letter at one resolution.
std::string ppd(const std::string& filter, const std::string& defaultPaper, int dpi) {
    std::ostringstream o;
    o << "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"MQTEST.PPD\"\n"
         "*Manufacturer: \"Marlquin Tests\"\n"
         "*Product: \"(Test PDF)\"\n"
         "*ModelName: \"Test PDF\"\n"
         "*ShortNickName: \"Test PDF\"\n"
         "*NickName: \"Test PDF\"\n"
         "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: True\n"
         "*DefaultColorSpace: RGB\n"
         "*FileSystem: False\n"
         "*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n"
         "*TTRasterizer: Type42\n"
         "*cupsManualCopies: True\n"
         "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 "
      << filter
      << "\"\n"
         "*OpenUI *PageSize/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: "
      << defaultPaper
      << "\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageRegion\n"
         "*DefaultPageRegion: "
      << defaultPaper
      << "\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: "
      << defaultPaper
      << "\n"
         "*ImageableArea A4/A4: \"0 0 595 842\"\n"
         "*ImageableArea Letter/Letter: \"0 0 612 792\"\n"
         "*DefaultPaperDimension: "
      << defaultPaper
      << "\n"
         "*PaperDimension A4/A4: \"595 842\"\n"
         "*PaperDimension Letter/Letter: \"612 792\"\n"
         "*OpenUI *Resolution/Resolution: PickOne\n"
         "*OrderDependency: 10 AnySetup *Resolution\n"
         "*DefaultResolution: "
      << dpi << "dpi\n*Resolution " << dpi << "dpi/" << dpi << " dpi: \"<</HWResolution[" << dpi << " " << dpi
      << "]>>setpagedevice\"\n"
         "*CloseUI: *Resolution\n";
    return o.str();
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool socketAnswers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

int pidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

PrivatePrintServer::PrivatePrintServer(std::vector<Queue> queues) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    // The socket's path must fit a socket address.
    if (ec || base.size() > 60)
        base = "/tmp";
    std::string pattern = base + "/mq-cupsd.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        m_error = "no temporary folder for the print server";
        return;
    }
    m_folder = buf.data();
    m_socket = m_folder + "/cups.sock";
    if (!writeFiles(queues))
        return;
    start(queues.size());
}

PrivatePrintServer::~PrivatePrintServer() {
    Stop();
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

std::string PrivatePrintServer::outputPath(const std::string& queue) const {
    return m_folder + "/out/" + queue + ".pdf";
}

std::string PrivatePrintServer::errorLog() const {
    return readText(m_folder + "/log/error_log") + readText(m_folder + "/log/cupsd.out");
}

bool PrivatePrintServer::writeFiles(const std::vector<Queue>& queues) {
    const std::string& d = m_folder;
    for (const char* sub : {"/etc", "/etc/ppd", "/log", "/out", "/tmp", "/cache", "/state", "/spool"})
        ::mkdir((d + sub).c_str(), 0755);
    // Filters run as another user when the server runs as root: they must reach the files.
    ::chmod(d.c_str(), 0755);
    ::chmod((d + "/tmp").c_str(), 01777);

    const std::string conf = "Listen " + m_socket +
                             "\n"
                             "Browsing Off\n"
                             "WebInterface No\n"
                             "DefaultAuthType None\n"
                             "LogLevel warn\n"
                             "<Location />\n"
                             "  Order allow,deny\n"
                             "  Allow all\n"
                             "</Location>\n"
                             "<Policy default>\n"
                             "  <Limit All>\n"
                             "    Order deny,allow\n"
                             "  </Limit>\n"
                             "</Policy>\n";
    std::string group = "root";
    if (::geteuid() != 0) {
        const struct group* g = ::getgrgid(::getegid());
        group = g ? g->gr_name : std::to_string(::getegid());
    }
    const std::string files = "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d +
                              "/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nAccessLog " + d +
                              "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                              "/log/page_log\nPrintcap " + d + "/etc/printcap\nFileDevice Yes\nSystemGroup " +
                              group + "\n";
    std::string printers;
    for (const Queue& q : queues) {
        const bool nameOk =
            !q.name.empty() && q.name.size() <= 64 &&
            q.name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
                std::string::npos;
        if (!nameOk || (q.defaultPaper != "A4" && q.defaultPaper != "Letter") || q.dpi < 72 || q.dpi > 1200) {
            m_error = "a queue the test server cannot make: \"" + q.name + "\"";
            return false;
        }
        const char* tag = q.isDefault ? "DefaultPrinter" : "Printer";
        printers += std::string("<") + tag + " " + q.name + ">\nInfo " + q.name +
                    "\nMakeModel Test PDF\nDeviceURI file://" + outputPath(q.name) +
                    "\nState Idle\nAccepting Yes\nShared No\n</" + tag + ">\n";
        const std::string filter = q.kind == QueueKind::Failing ? "/bin/false" : "-";
        if (!writeText(d + "/etc/ppd/" + q.name + ".ppd", ppd(filter, q.defaultPaper, q.dpi))) {
            m_error = "cannot write the queue's description";
            return false;
        }
    }
    if (!writeText(d + "/cupsd.conf", conf) || !writeText(d + "/cups-files.conf", files) ||
        !writeText(d + "/etc/printers.conf", printers)) {
        m_error = "cannot write the print server's configuration";
        return false;
    }
    return true;
}

std::string PrivatePrintServer::configTestOutput() const {
    std::string out;
    RunTestProgram({kCupsd, "-t", "-c", m_folder + "/cupsd.conf", "-s", m_folder + "/cups-files.conf"}, &out);
    return out;
}

bool PrivatePrintServer::start(size_t queueCount) {
    if (::access(kCupsd, X_OK) != 0) {
        m_error = std::string(kCupsd) + " is not installed";
        return false;
    }
    // Watch the folder before the start, so the socket's creation cannot be missed.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0)
        ::inotify_add_watch(watch, m_folder.c_str(), IN_CREATE);

    const std::string logPath = m_folder + "/log/cupsd.out";
    const std::string conf = m_folder + "/cupsd.conf", files = m_folder + "/cups-files.conf";
    const char* argv[] = {"cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The server ends with the test process
        // even when that crashes, instead of running on with nobody to stop it.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
            ::_exit(127);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        ::execv(kCupsd, const_cast<char**>(argv));
        ::_exit(127);
    }
    if (pid < 0) {
        if (watch >= 0)
            ::close(watch);
        m_error = std::string("cannot start cupsd: ") + std::strerror(errno);
        return false;
    }
    m_pid = pid;
    const int pidfd = pidfdOpen(pid);

    // Ready when the socket takes connections (what `lpstat -r` checks); the daemon's exit
    // or the socket's creation wakes the wait.
    const int64_t deadline = nowMs() + kStartTimeoutMs;
    bool ready = false;
    while (!ready) {
        if (socketAnswers(m_socket)) {
            ready = true;
            break;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "cupsd ended at its start: " + configTestOutput() + errorLog();
            break;
        }
        const int64_t left = deadline - nowMs();
        if (left <= 0) {
            m_error = "cupsd did not answer in time: " + errorLog();
            break;
        }
        pollfd fds[2] = {{watch, POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Between the socket's creation and its listening there is no event: look again
        // shortly when the socket is already there.
        const bool socketThere = ::access(m_socket.c_str(), F_OK) == 0;
        ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left, socketThere ? 2 : 100)));
        if (watch >= 0) {
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
    }
    if (watch >= 0)
        ::close(watch);
    if (pidfd >= 0)
        ::close(pidfd);
    if (!ready) {
        Stop();
        return false;
    }

    // Point this process's clients at the server.
    if (const char* old = std::getenv("CUPS_SERVER")) {
        m_hadServerEnv = true;
        m_oldServerEnv = old;
    }
    ::setenv("CUPS_SERVER", m_socket.c_str(), 1);
    // A default printer named by the environment would hide the server's own.
    for (const char* name : {"PRINTER", "LPDEST"}) {
        if (const char* v = std::getenv(name)) {
            m_savedEnv.emplace_back(name, v);
            ::unsetenv(name);
        }
    }
    cupsSetServer(m_socket.c_str());

    // The queues are loaded before the server listens; make sure they all are there.
    cups_dest_t* dests = nullptr;
    http_t* http = httpConnect2(m_socket.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    const int n = http ? cupsGetDests2(http, &dests) : 0;
    cupsFreeDests(n, dests);
    if (http)
        httpClose(http);
    if (static_cast<size_t>(n) != queueCount) {
        m_error = "the print server lists " + std::to_string(n) + " queues, not " +
                  std::to_string(queueCount) + ": " + errorLog();
        Stop();
        return false;
    }
    return true;
}

void PrivatePrintServer::Stop() {
    if (m_pid > 0) {
        const int pidfd = pidfdOpen(m_pid);
        ::kill(m_pid, SIGTERM);
        // The server notices the signal when its wait for clients ends: a connection ends
        // it at once instead of at its next one-second tick.
        socketAnswers(m_socket);
        if (pidfd >= 0) {
            pollfd fd{pidfd, POLLIN, 0};
            if (::poll(&fd, 1, kStopTimeoutMs) == 0)
                ::kill(m_pid, SIGKILL);
            ::close(pidfd);
        }
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        if (m_hadServerEnv)
            ::setenv("CUPS_SERVER", m_oldServerEnv.c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        for (const auto& [name, value] : m_savedEnv)
            ::setenv(name.c_str(), value.c_str(), 1);
        m_savedEnv.clear();
        cupsSetServer(nullptr);
    }
}
