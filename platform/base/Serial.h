// Serial ports: a fixed table of logical ports ("USB1", "USB2", "COM1"-"COM20"), each mapped
// to a device path by a setting, opened exclusively, with line settings of our own, modem
// lines, purge and time-limited reads and writes. Callers keep the logical name; the device
// path is only known here.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>
#include <string>

// An open port. Opaque: the object lives in platform_base, so a handle opened by the
// browser can be used by a run-time library that links the same platform_base.
struct HCOMM__;
using HCOMM = HCOMM__*;

constexpr int SERIAL_PORT_COUNT = 22;

// Line settings. Field names follow the originals' device control block.
constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE TWOSTOPBITS = 2;
constexpr BYTE DTR_CONTROL_DISABLE = 0;
constexpr BYTE DTR_CONTROL_ENABLE = 1;
constexpr BYTE RTS_CONTROL_DISABLE = 0;
constexpr BYTE RTS_CONTROL_ENABLE = 1;

struct DCB {
    DWORD BaudRate = 9600;
    BYTE ByteSize = 8; // 5-8
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    BYTE fDtrControl = DTR_CONTROL_DISABLE;
    BYTE fRtsControl = RTS_CONTROL_DISABLE;
};

constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;

// Error codes left by the calls below (SerialLastError); 0 = none.
enum SerialError : int {
    SERIAL_OK = 0,
    SERIAL_NO_SUCH_PORT = 1, // not a name of the table, or its device does not exist
    SERIAL_BUSY = 2,         // someone else has the port open
    SERIAL_NOT_A_PORT = 3,   // the mapped path is not a terminal device
    SERIAL_BAD_SETTINGS = 4, // a field of the line settings is out of range
    SERIAL_IO = 5,           // the driver refused a request
    SERIAL_LINE_LOST = 6,    // the device went away (hang-up, unplugged, peer closed)
    SERIAL_BAD_HANDLE = 7,
};

// The logical port table. Names are the ones stored in settings ("\\.\PXCOM1" for the first
// USB port, "COM1"...); display names are what a user sees ("USB1", "COM1").
const char* SerialPortName(int index);
const char* SerialPortDisplayName(int index);
// Index of a table name (exact, case-insensitive), -1 when it is not one. Paths are never
// names.
int SerialPortIndex(const std::string& name);
// Device path of a port: the setting when one is made, else the environment variable
// MQ_SERIAL_<display name> (MQ_SERIAL_COM1, MQ_SERIAL_USB1), else /dev/ttyUSB0,
// /dev/ttyUSB1, /dev/ttyS0-/dev/ttyS19.
std::string SerialPortDevice(int index);
// Maps a port to a device path; an empty path restores the default.
void SetSerialPortDevice(int index, const std::string& devicePath);
// Maps the ports named in the settings section "SerialPorts" (key = shown name, value = an
// absolute device path: "COM1=/dev/ttyUSB3"). Other keys and other values are ignored.
class SettingsStore;
void LoadSerialPortDevices(const SettingsStore& settings);
// True when the port's device exists and is a terminal that can have hardware behind it
// (legacy UART placeholders that the kernel lists without a chip are not ports).
bool SerialPortExists(int index);

extern "C" {
// Opens a port of the table by its name, exclusively (no second opener in any process).
// Settings are raw 9600 8N1 until SetCommState. None on failure (see SerialLastError).
HCOMM OpenCommPort(const char* name);
BOOL CloseCommPort(HCOMM port);
// Driver queue sizes: accepted for compatibility; the kernel sizes its own queues.
BOOL SetupComm(HCOMM port, DWORD inQueue, DWORD outQueue);
BOOL PurgeComm(HCOMM port, DWORD flags);
// The settings last written (the rate as asked for, even where the driver could only come
// close to it; SerialActualBaudRate says what the line runs at).
BOOL GetCommState(HCOMM port, DCB* settings);
BOOL SetCommState(HCOMM port, const DCB* settings);
BOOL EscapeCommFunction(HCOMM port, DWORD function);
// Reads up to `size` bytes, waiting at most timeoutMs in all for them; returns the number
// read (less than size on time-out), or -1 when the line is lost or the handle is bad.
long ReadCommPort(HCOMM port, void* buffer, size_t size, DWORD timeoutMs);
// Writes all bytes, waiting at most timeoutMs; returns the number written or -1.
long WriteCommPort(HCOMM port, const void* data, size_t size, DWORD timeoutMs);
// Waits until everything written has left the driver.
BOOL DrainCommPort(HCOMM port);
// The last error of a serial call on this thread.
int SerialLastError();
// The rate the line runs at after the last SetCommState; 0 for a bad handle.
DWORD SerialActualBaudRate(HCOMM port);
// True when the DTR and RTS lines follow the settings (pseudo-terminals have none).
BOOL SerialHasModemLines(HCOMM port);
}
