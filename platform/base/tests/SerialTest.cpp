#include "platform/base/Serial.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// The far end of a pseudo-terminal whose near end is mapped to a port of the table.
class PtyPort : public ::testing::Test {
  protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = ptsname(master_);
        // Every port points somewhere harmless, so no test touches the machine's own ports.
        for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "/nonexistent/port" + std::to_string(i));
        SetSerialPortDevice(kIndex, slave_);
    }
    void TearDown() override {
        if (master_ >= 0)
            close(master_);
        for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
            SetSerialPortDevice(i, "");
    }
    std::string ReadMaster(size_t n, int timeoutMs = 1000) {
        std::string out;
        while (out.size() < n) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                break;
            char buf[256];
            ssize_t r = read(master_, buf, std::min(sizeof buf, n - out.size()));
            if (r <= 0)
                break;
            out.append(buf, size_t(r));
        }
        return out;
    }
    static constexpr int kIndex = 4; // "COM3"
    int master_ = -1;
    std::string slave_;
};

TEST(SerialTable, NamesIndexesAndDefaults) {
    struct Case {
        int index;
        const char* name;
        const char* display;
        const char* device;
    } cases[] = {
        {0, "\\\\.\\PXCOM1", "USB1", "/dev/ttyUSB0"}, {1, "\\\\.\\PXCOM2", "USB2", "/dev/ttyUSB1"},
        {2, "COM1", "COM1", "/dev/ttyS0"},          {11, "COM10", "COM10", "/dev/ttyS9"},
        {21, "COM20", "COM20", "/dev/ttyS19"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(SerialPortName(c.index), c.name);
        EXPECT_STREQ(SerialPortDisplayName(c.index), c.display);
        EXPECT_EQ(SerialPortIndex(c.name), c.index);
        EXPECT_EQ(SerialPortDevice(c.index), c.device);
    }
    // Only names of the table are ports; paths and display-only names are not.
    for (const char* notAName : {"", "/dev/ttyS0", "COM0", "COM21", "USB1", "..\\COM1", "COM1 "})
        EXPECT_EQ(SerialPortIndex(notAName), -1) << notAName;
    EXPECT_EQ(SerialPortIndex("com3"), 4);
    EXPECT_STREQ(SerialPortName(22), "");
    EXPECT_STREQ(SerialPortName(-1), "");
}

TEST(SerialTable, EnvironmentAndSettingMapPorts) {
    setenv("MQ_SERIAL_COM5", "/dev/pts/77", 1);
    setenv("MQ_SERIAL_COM6", "relative/path", 1); // only absolute paths count
    EXPECT_EQ(SerialPortDevice(6), "/dev/pts/77");
    EXPECT_EQ(SerialPortDevice(7), "/dev/ttyS5");
    SetSerialPortDevice(6, "/dev/pts/78");
    EXPECT_EQ(SerialPortDevice(6), "/dev/pts/78");
    SetSerialPortDevice(6, "");
    EXPECT_EQ(SerialPortDevice(6), "/dev/pts/77");
    unsetenv("MQ_SERIAL_COM5");
    unsetenv("MQ_SERIAL_COM6");
}

TEST(SerialTable, SettingsMapPortsByTheirShownNames) {
    TempFolder folder; // of this run alone: other runs may be testing at once
    SettingsStore settings(folder / "serial-settings.ini");
    settings.WriteString("SerialPorts", "USB2", "/dev/ttyACM0");
    settings.WriteString("SerialPorts", "COM20", "/dev/pts/9");
    settings.WriteString("SerialPorts", "COM3", "ttyS7");               // not a path: ignored
    settings.WriteString("SerialPorts", "\\\\.\\PXCOM1", "/dev/ttyACM1"); // stored names are not keys
    LoadSerialPortDevices(settings);
    EXPECT_EQ(SerialPortDevice(1), "/dev/ttyACM0");
    EXPECT_EQ(SerialPortDevice(21), "/dev/pts/9");
    EXPECT_EQ(SerialPortDevice(4), "/dev/ttyS2");
    EXPECT_EQ(SerialPortDevice(0), "/dev/ttyUSB0");
    for (int i = 0; i < SERIAL_PORT_COUNT; ++i)
        SetSerialPortDevice(i, "");
}

TEST(SerialTable, OnlyTerminalDevicesExist) {
    TempFolder folder;
    const std::string file = folder.Write("not-a-port");
    struct Case {
        std::string path;
        bool exists;
    } cases[] = {{"/nonexistent/ttyS0", false}, {file, false}, {"/dev/null", true}};
    for (const auto& c : cases) {
        SetSerialPortDevice(3, c.path);
        EXPECT_EQ(SerialPortExists(3), c.exists) << c.path;
    }
    // /dev/null is a character device but no terminal: it exists and still does not open.
    EXPECT_EQ(OpenCommPort("COM2"), nullptr);
    EXPECT_EQ(SerialLastError(), SERIAL_NOT_A_PORT);
    SetSerialPortDevice(3, file);
    EXPECT_EQ(OpenCommPort("COM2"), nullptr);
    EXPECT_EQ(SerialLastError(), SERIAL_NO_SUCH_PORT);
    SetSerialPortDevice(3, "");
    EXPECT_EQ(OpenCommPort("/dev/ttyS0"), nullptr);
    EXPECT_EQ(SerialLastError(), SERIAL_NO_SUCH_PORT);
    EXPECT_EQ(OpenCommPort(nullptr), nullptr);
}

TEST_F(PtyPort, OpensExclusively) {
    HCOMM a = OpenCommPort("COM3");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(OpenCommPort("COM3"), nullptr);
    EXPECT_EQ(SerialLastError(), SERIAL_BUSY);
    EXPECT_TRUE(CloseCommPort(a));
    HCOMM b = OpenCommPort("com3");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(CloseCommPort(b));
    EXPECT_FALSE(CloseCommPort(nullptr));
}

TEST_F(PtyPort, LineSettingsRoundTrip) {
    HCOMM port = OpenCommPort("COM3");
    ASSERT_NE(port, nullptr);
    struct Case {
        DWORD rate;
        BYTE size, parity, stop;
    } cases[] = {{9600, 8, NOPARITY, ONESTOPBIT},
                 {19200, 7, EVENPARITY, ONESTOPBIT},
                 {38400, 8, ODDPARITY, TWOSTOPBITS},
                 {56000, 8, NOPARITY, ONESTOPBIT},
                 {115200, 5, NOPARITY, TWOSTOPBITS}};
    for (const auto& c : cases) {
        DCB dcb;
        dcb.BaudRate = c.rate;
        dcb.ByteSize = c.size;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stop;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        ASSERT_TRUE(SetCommState(port, &dcb)) << c.rate;
        DCB back;
        ASSERT_TRUE(GetCommState(port, &back));
        EXPECT_EQ(back.BaudRate, c.rate);
        EXPECT_EQ(back.ByteSize, c.size);
        EXPECT_EQ(back.Parity, c.parity);
        EXPECT_EQ(back.StopBits, c.stop);
        EXPECT_EQ(back.fDtrControl, DTR_CONTROL_ENABLE);
        // A driver without arbitrary rates runs 56000 at the nearest standard rate.
        DWORD actual = SerialActualBaudRate(port);
        if (c.rate == 56000)
            EXPECT_TRUE(actual == 56000 || actual == 57600) << actual;
        else
            EXPECT_EQ(actual, c.rate);
    }
    DCB bad[5];
    bad[0].ByteSize = 9;
    bad[1].Parity = 5;
    bad[2].StopBits = 1;
    bad[3].BaudRate = 0;
    bad[4].fDtrControl = 2;
    for (const auto& b : bad) {
        EXPECT_FALSE(SetCommState(port, &b));
        EXPECT_EQ(SerialLastError(), SERIAL_BAD_SETTINGS);
    }
    DCB kept;
    GetCommState(port, &kept);
    EXPECT_EQ(kept.BaudRate, 115200u); // a refused change leaves the last good settings
    // Pseudo-terminals have no modem lines; asking for them is not an error of the port.
    EXPECT_FALSE(SerialHasModemLines(port));
    CloseCommPort(port);
}

TEST_F(PtyPort, RawBytesBothWays) {
    HCOMM port = OpenCommPort("COM3");
    ASSERT_NE(port, nullptr);
    // Bytes that a cooked terminal would translate, swallow or echo.
    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s.push_back(char(i));
        return s;
    }();
    ASSERT_EQ(WriteCommPort(port, all.data(), all.size(), 1000), long(all.size()));
    EXPECT_EQ(ReadMaster(all.size()), all);
    ASSERT_EQ(write(master_, all.data(), all.size()), ssize_t(all.size()));
    std::string in(all.size(), '\0');
    ASSERT_EQ(ReadCommPort(port, in.data(), in.size(), 1000), long(all.size()));
    EXPECT_EQ(in, all);
    EXPECT_EQ(ReadMaster(1, 100), ""); // nothing echoed back
    CloseCommPort(port);
}

TEST_F(PtyPort, ReadTimesOutWithWhatCame) {
    HCOMM port = OpenCommPort("COM3");
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(write(master_, "abc", 3), 3);
    char buf[8] = {};
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadCommPort(port, buf, sizeof buf, 200), 3);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 150);
    EXPECT_LT(ms, 200 + 2000); // the time-out, and what a loaded machine may add to it
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(ReadCommPort(port, buf, sizeof buf, 0), 0);
    CloseCommPort(port);
}

TEST_F(PtyPort, PurgeDropsPendingInput) {
    HCOMM port = OpenCommPort("COM3");
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(write(master_, "stale", 5), 5);
    // The terminal hands written bytes on in the background: once the first is readable,
    // the rest of that one write is waiting behind it.
    char first = 0;
    ASSERT_EQ(ReadCommPort(port, &first, 1, 5000), 1);
    EXPECT_EQ(first, 's');
    EXPECT_TRUE(PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR));
    char buf[8];
    EXPECT_EQ(ReadCommPort(port, buf, sizeof buf, 50), 0);
    CloseCommPort(port);
}

TEST_F(PtyPort, HangUpIsALostLine) {
    HCOMM port = OpenCommPort("COM3");
    ASSERT_NE(port, nullptr);
    close(master_);
    master_ = -1;
    char buf[4];
    EXPECT_EQ(ReadCommPort(port, buf, sizeof buf, 1000), -1);
    EXPECT_EQ(SerialLastError(), SERIAL_LINE_LOST);
    EXPECT_EQ(WriteCommPort(port, "x", 1, 200), -1);
    EXPECT_TRUE(CloseCommPort(port)); // a dead port still closes
}

} // namespace
