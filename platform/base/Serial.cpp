#include "platform/base/Serial.h"

#include "platform/base/Clock.h"

#include "platform/base/Settings.h"

// The kernel's termios2 (arbitrary rates through BOTHER) cannot be mixed with the C
// library's <termios.h>, so this file talks to the driver with ioctl alone.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

#ifndef TIOCM_DTR
#define TIOCM_DTR 0x002
#define TIOCM_RTS 0x004
#endif

struct HCOMM__ {
    int fd = -1;
    int index = -1;
    DCB settings;
    DWORD actualBaud = 0;
    bool modemLines = true;
};

namespace {

thread_local int g_lastError = SERIAL_OK;

BOOL Fail(int error) {
    g_lastError = error;
    return FALSE;
}

constexpr std::array<const char*, SERIAL_PORT_COUNT> kNames = {
    "\\\\.\\PXCOM1", "\\\\.\\PXCOM2", "COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",
    "COM7",        "COM8",        "COM9",  "COM10", "COM11", "COM12", "COM13", "COM14",
    "COM15",       "COM16",       "COM17", "COM18", "COM19", "COM20"};
constexpr std::array<const char*, SERIAL_PORT_COUNT> kDisplayNames = {
    "USB1",  "USB2",  "COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",  "COM7",  "COM8",  "COM9",
    "COM10", "COM11", "COM12", "COM13", "COM14", "COM15", "COM16", "COM17", "COM18", "COM19", "COM20"};

std::mutex g_tableMutex;
std::array<std::string, SERIAL_PORT_COUNT> g_devices;

bool Valid(HCOMM port) {
    return port != nullptr && port->fd >= 0;
}

bool EqualNoCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// Standard rates a driver without arbitrary-rate support can be set to.
struct StandardRate {
    DWORD rate;
    unsigned code;
};
constexpr StandardRate kStandardRates[] = {
    {50, B50},         {75, B75},         {110, B110},        {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},        {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},      {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400},  {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}};

const StandardRate& NearestStandardRate(DWORD rate) {
    const StandardRate* best = &kStandardRates[0];
    for (const auto& r : kStandardRates) {
        DWORD d1 = r.rate > rate ? r.rate - rate : rate - r.rate;
        DWORD d0 = best->rate > rate ? best->rate - rate : rate - best->rate;
        if (d1 < d0)
            best = &r;
    }
    return *best;
}

unsigned SizeFlag(BYTE size) {
    switch (size) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

bool SetLine(HCOMM port, int request, unsigned bits) {
    if (ioctl(port->fd, request, &bits) == 0)
        return true;
    port->modemLines = false; // pseudo-terminals and some adapters have no modem lines
    return false;
}

using SteadyClock = std::chrono::steady_clock;
// On a virtual clock, a read gives the other end this much real time to start answering
// (enough for a loaded machine running instrumented builds), then moves the clock on by
// kVirtualStepMs for every kVirtualStepRealMs of silence, so an answer that comes late on
// the same clock still comes in time.
constexpr int kVirtualGraceMs = 1000;
constexpr int kVirtualStepRealMs = 20;
constexpr DWORD kVirtualStepMs = 100;

int RemainingMs(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left < 0 ? 0 : int(left);
}

} // namespace

const char* SerialPortName(int index) {
    return index >= 0 && index < SERIAL_PORT_COUNT ? kNames[size_t(index)] : "";
}

const char* SerialPortDisplayName(int index) {
    return index >= 0 && index < SERIAL_PORT_COUNT ? kDisplayNames[size_t(index)] : "";
}

int SerialPortIndex(const std::string& name) {
    for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
        if (EqualNoCase(name, kNames[size_t(i)]))
            return i;
    return -1;
}

std::string SerialPortDevice(int index) {
    if (index < 0 || index >= SERIAL_PORT_COUNT)
        return {};
    {
        std::lock_guard lock(g_tableMutex);
        if (!g_devices[size_t(index)].empty())
            return g_devices[size_t(index)];
    }
    std::string variable = std::string("MQ_SERIAL_") + kDisplayNames[size_t(index)];
    if (const char* value = std::getenv(variable.c_str()); value != nullptr && value[0] == '/')
        return value;
    if (index < 2)
        return "/dev/ttyUSB" + std::to_string(index);
    return "/dev/ttyS" + std::to_string(index - 2);
}

void SetSerialPortDevice(int index, const std::string& devicePath) {
    if (index < 0 || index >= SERIAL_PORT_COUNT)
        return;
    std::lock_guard lock(g_tableMutex);
    g_devices[size_t(index)] = devicePath;
}

void LoadSerialPortDevices(const SettingsStore& settings) {
    for (int i = 0; i < SERIAL_PORT_COUNT; ++i) {
        std::string path = settings.GetString("SerialPorts", kDisplayNames[size_t(i)], "");
        if (!path.empty() && path[0] == '/')
            SetSerialPortDevice(i, path);
    }
}

bool SerialPortExists(int index) {
    std::string path = SerialPortDevice(index);
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // The kernel lists 8250 ports it reserved without finding a chip; their type is 0.
    char resolved[4096];
    if (realpath(path.c_str(), resolved) != nullptr) {
        std::string base = resolved;
        base = base.substr(base.rfind('/') + 1);
        if (base.rfind("ttyS", 0) == 0) {
            std::ifstream type("/sys/class/tty/" + base + "/type");
            int value = -1;
            if (type >> value && value == 0)
                return false;
        }
    }
    return true;
}

extern "C" {

HCOMM OpenCommPort(const char* name) {
    g_lastError = SERIAL_OK;
    int index = name != nullptr ? SerialPortIndex(name) : -1;
    if (index < 0 || !SerialPortExists(index)) {
        g_lastError = SERIAL_NO_SUCH_PORT;
        return nullptr;
    }
    std::string path = SerialPortDevice(index);
    // Non-blocking, so a modem port without carrier does not hold the open; reads and
    // writes wait through poll with their own time-outs.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        g_lastError = errno == ENOENT || errno == ENXIO || errno == ENODEV ? SERIAL_NO_SUCH_PORT
                      : errno == EBUSY                                     ? SERIAL_BUSY
                                                                           : SERIAL_IO;
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
        close(fd);
        g_lastError = SERIAL_NOT_A_PORT;
        return nullptr;
    }
    // The advisory lock keeps out other programs of ours and the usual terminal programs;
    // TIOCEXCL keeps out every later opener the kernel checks.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        g_lastError = SERIAL_BUSY;
        return nullptr;
    }
    ioctl(fd, TIOCEXCL);
    auto* port = new HCOMM__;
    port->fd = fd;
    port->index = index;
    DCB initial;
    if (!SetCommState(port, &initial)) {
        int error = g_lastError;
        CloseCommPort(port);
        g_lastError = error;
        return nullptr;
    }
    return port;
}

BOOL CloseCommPort(HCOMM port) {
    if (!Valid(port))
        return Fail(SERIAL_BAD_HANDLE);
    ioctl(port->fd, TIOCNXCL);
    int result = close(port->fd);
    port->fd = -1;
    delete port;
    if (result != 0)
        return Fail(SERIAL_IO);
    g_lastError = SERIAL_OK;
    return TRUE;
}

BOOL SetupComm(HCOMM port, DWORD, DWORD) {
    if (!Valid(port))
        return Fail(SERIAL_BAD_HANDLE);
    return TRUE;
}

BOOL PurgeComm(HCOMM port, DWORD flags) {
    if (!Valid(port))
        return Fail(SERIAL_BAD_HANDLE);
    bool rx = (flags & (PURGE_RXABORT | PURGE_RXCLEAR)) != 0;
    bool tx = (flags & (PURGE_TXABORT | PURGE_TXCLEAR)) != 0;
    if (!rx && !tx)
        return TRUE;
    int which = rx && tx ? TCIOFLUSH : rx ? TCIFLUSH : TCOFLUSH;
    if (ioctl(port->fd, TCFLSH, which) != 0)
        return Fail(errno == EIO ? SERIAL_LINE_LOST : SERIAL_IO);
    return TRUE;
}

BOOL GetCommState(HCOMM port, DCB* settings) {
    if (!Valid(port) || settings == nullptr)
        return Fail(SERIAL_BAD_HANDLE);
    *settings = port->settings;
    return TRUE;
}

BOOL SetCommState(HCOMM port, const DCB* settings) {
    if (!Valid(port) || settings == nullptr)
        return Fail(SERIAL_BAD_HANDLE);
    const DCB& s = *settings;
    if (s.ByteSize < 5 || s.ByteSize > 8 || s.Parity > EVENPARITY ||
        (s.StopBits != ONESTOPBIT && s.StopBits != TWOSTOPBITS) || s.BaudRate == 0 || s.BaudRate > 4000000 ||
        s.fDtrControl > DTR_CONTROL_ENABLE || s.fRtsControl > RTS_CONTROL_ENABLE)
        return Fail(SERIAL_BAD_SETTINGS);

    // Raw line: no echo, no signals, no flow control, no translation of any byte.
    unsigned cflag = CREAD | CLOCAL | SizeFlag(s.ByteSize);
    if (s.Parity != NOPARITY)
        cflag |= PARENB | (s.Parity == ODDPARITY ? PARODD : 0);
    if (s.StopBits == TWOSTOPBITS)
        cflag |= CSTOPB;

    DWORD actual = 0;
    struct termios2 t2 {};
    if (ioctl(port->fd, TCGETS2, &t2) == 0) {
        t2.c_iflag = 0;
        t2.c_oflag = 0;
        t2.c_lflag = 0;
        t2.c_cflag = cflag | BOTHER;
        t2.c_ispeed = s.BaudRate;
        t2.c_ospeed = s.BaudRate;
        t2.c_cc[VMIN] = 1; // with O_NONBLOCK: EAGAIN when empty, so 0 means end of file
        t2.c_cc[VTIME] = 0;
        if (ioctl(port->fd, TCSETS2, &t2) == 0) {
            struct termios2 back {};
            actual = ioctl(port->fd, TCGETS2, &back) == 0 && back.c_ospeed != 0 ? back.c_ospeed : s.BaudRate;
        }
    }
    if (actual == 0) {
        // No arbitrary rates here: the nearest standard rate (56000 runs at 57600).
        const StandardRate& rate = NearestStandardRate(s.BaudRate);
        struct termios t {};
        if (ioctl(port->fd, TCGETS, &t) != 0)
            return Fail(errno == EIO ? SERIAL_LINE_LOST : SERIAL_IO);
        t.c_iflag = 0;
        t.c_oflag = 0;
        t.c_lflag = 0;
        t.c_cflag = cflag | rate.code;
        t.c_cc[VMIN] = 1; // with O_NONBLOCK: EAGAIN when empty, so 0 means end of file
        t.c_cc[VTIME] = 0;
        if (ioctl(port->fd, TCSETS, &t) != 0)
            return Fail(errno == EIO ? SERIAL_LINE_LOST : SERIAL_IO);
        actual = rate.rate;
    }
    port->actualBaud = actual;
    port->modemLines = true;
    SetLine(port, s.fDtrControl == DTR_CONTROL_ENABLE ? TIOCMBIS : TIOCMBIC, TIOCM_DTR);
    SetLine(port, s.fRtsControl == RTS_CONTROL_ENABLE ? TIOCMBIS : TIOCMBIC, TIOCM_RTS);
    port->settings = s;
    g_lastError = SERIAL_OK;
    return TRUE;
}

BOOL EscapeCommFunction(HCOMM port, DWORD function) {
    if (!Valid(port))
        return Fail(SERIAL_BAD_HANDLE);
    bool ok;
    switch (function) {
    case SETDTR:
        ok = SetLine(port, TIOCMBIS, TIOCM_DTR);
        break;
    case CLRDTR:
        ok = SetLine(port, TIOCMBIC, TIOCM_DTR);
        break;
    case SETRTS:
        ok = SetLine(port, TIOCMBIS, TIOCM_RTS);
        break;
    case CLRRTS:
        ok = SetLine(port, TIOCMBIC, TIOCM_RTS);
        break;
    default:
        return Fail(SERIAL_BAD_SETTINGS);
    }
    return ok ? TRUE : Fail(SERIAL_IO);
}

long ReadCommPort(HCOMM port, void* buffer, size_t size, DWORD timeoutMs) {
    if (!Valid(port) || (buffer == nullptr && size != 0)) {
        g_lastError = SERIAL_BAD_HANDLE;
        return -1;
    }
    g_lastError = SERIAL_OK;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    // On a virtual clock the time-out is virtual (see kVirtualGraceMs).
    ::Clock& clock = GetClock();
    const bool virtualTime = clock.IsVirtual();
    const uint64_t virtualEnd = virtualTime ? clock.NowMs() + timeoutMs : 0;
    bool silent = false;
    size_t got = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (got < size) {
        ssize_t r = read(port->fd, out + got, size - got);
        if (r > 0) {
            got += size_t(r);
            continue;
        }
        if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
            // End of file or EIO: the device is gone or the other end hung up.
            g_lastError = SERIAL_LINE_LOST;
            return -1;
        }
        if (errno == EINTR)
            continue;
        int wait = RemainingMs(deadline);
        if (virtualTime)
            wait = clock.NowMs() >= virtualEnd ? 0 : (silent ? kVirtualStepRealMs : kVirtualGraceMs);
        if (wait == 0)
            break;
        pollfd p{port->fd, POLLIN, 0};
        int n = poll(&p, 1, wait);
        if (n < 0 && errno != EINTR) {
            g_lastError = SERIAL_IO;
            return -1;
        }
        if (virtualTime && n == 0) {
            silent = true;
            const uint64_t now = clock.NowMs();
            if (now < virtualEnd)
                clock.Sleep(DWORD(std::min<uint64_t>(kVirtualStepMs, virtualEnd - now)));
        }
        if (n > 0 && (p.revents & POLLIN) == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            g_lastError = SERIAL_LINE_LOST;
            return -1;
        }
    }
    return long(got);
}

long WriteCommPort(HCOMM port, const void* data, size_t size, DWORD timeoutMs) {
    if (!Valid(port) || (data == nullptr && size != 0)) {
        g_lastError = SERIAL_BAD_HANDLE;
        return -1;
    }
    g_lastError = SERIAL_OK;
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    auto* in = static_cast<const unsigned char*>(data);
    while (done < size) {
        ssize_t r = write(port->fd, in + done, size - done);
        if (r > 0) {
            done += size_t(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno != EAGAIN) {
            g_lastError = errno == EIO ? SERIAL_LINE_LOST : SERIAL_IO;
            return -1;
        }
        int wait = RemainingMs(deadline);
        if (wait == 0)
            break;
        pollfd p{port->fd, POLLOUT, 0};
        int n = poll(&p, 1, wait);
        if (n > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (p.revents & POLLOUT) == 0) {
            g_lastError = SERIAL_LINE_LOST;
            return -1;
        }
    }
    return long(done);
}

BOOL DrainCommPort(HCOMM port) {
    if (!Valid(port))
        return Fail(SERIAL_BAD_HANDLE);
    if (ioctl(port->fd, TCSBRK, 1) != 0)
        return Fail(errno == EIO ? SERIAL_LINE_LOST : SERIAL_IO);
    return TRUE;
}

int SerialLastError() {
    return g_lastError;
}

DWORD SerialActualBaudRate(HCOMM port) {
    return Valid(port) ? port->actualBaud : 0;
}

BOOL SerialHasModemLines(HCOMM port) {
    return Valid(port) && port->modemLines ? TRUE : FALSE;
}

} // extern "C"
