// The camera-link library `Caldrovy`: eleven C entry points over an open serial port. The
// browser opens it at run time and looks the entry points up by name; these declarations
// are the one definition both sides share. Every entry returns a 16-bit code, 0 = success.
// The wire protocol below the entry points is written down in docs/camera-protocol.md.
#pragma once

#include "platform/base/Serial.h"

#include <cstdint>

// Results.
constexpr int16_t CALDROVY_OK = 0;
constexpr int16_t CALDROVY_LINK_LOST = -20;    // the port failed or the camera went away
constexpr int16_t CALDROVY_BAD_REPLY = -21;    // a reply with a wrong check, length or kind
constexpr int16_t CALDROVY_BAD_ARGUMENT = -24; // a null pointer or a length out of range
constexpr int16_t CALDROVY_UNKNOWN = -25;      // the camera does not know the command
constexpr int16_t CALDROVY_REJECTED = -26;     // the camera refused it (end, not found)
constexpr int16_t CALDROVY_INTERIM = -27;      // accepted, result not final yet
constexpr int16_t CALDROVY_TIMEOUT = -28;      // no reply in time
constexpr int16_t CALDROVY_CAPTURE_FAILED = -30;
constexpr int16_t CALDROVY_CANCELLED = -31;

// Sizes the callers rely on.
constexpr int CALDROVY_REPLY_SIZE = 64;         // every reply buffer
constexpr int CALDROVY_MAX_PACKET = 16;         // one command row
constexpr uint32_t CALDROVY_MAX_STILL = 144000; // one DV frame of the larger system

// The 12-byte information area of a still: where it was taken and when (BCD, as the
// camera sends them: 0xYYMMDD00 and 0xHHMMSS00).
struct CaldrovyStillInfo {
    int32_t position = 0; // tape track number or card picture number
    uint32_t date = 0;
    uint32_t time = 0;
};
static_assert(sizeof(CaldrovyStillInfo) == 12);

// Progress of a still transfer: done out of total (percent, total 100).
using CaldrovyProgress = void (*)(int32_t done, int32_t total);
// Asked between the blocks of a transfer; nonzero cancels it. The context is the caller's.
using CaldrovyCancelCheck = int32_t (*)(void* context);

extern "C" {
int16_t NegotiateDvcPc(HCOMM port, int32_t usb, DCB* settings, uint8_t* linkByte, uint32_t* capability);
int16_t CheckConnect(HCOMM port, uint8_t linkByte, uint8_t* reply);
int16_t ChangeSpeed(HCOMM port, uint8_t linkByte, DCB* settings, uint32_t baudRate, int32_t fast);
int16_t DvcCommand(HCOMM port, int32_t length, const uint8_t* packet, uint8_t* reply);
int16_t GetDVCData(HCOMM port, uint8_t linkByte, int32_t numbering, uint32_t flags,
                   CaldrovyCancelCheck cancel, void* cancelContext, CaldrovyStillInfo* info, uint8_t* buffer,
                   uint32_t bufferSize, uint32_t* length, CaldrovyProgress progress);
int16_t GetDvInfoInData(void* data, int32_t argument);
int16_t GetJpegData(HCOMM port, uint8_t linkByte, uint8_t* buffer, uint32_t bufferSize, uint32_t* length);
int16_t GetDVCDataV(HCOMM port, uint8_t linkByte, uint8_t* buffer, uint32_t bufferSize, uint32_t* length);
int16_t GetDvInfoInPack(void* data, int32_t argument);
int16_t GetIrAllData(HCOMM port, uint8_t* buffer, uint32_t bufferSize);
int16_t SetIrAllData(HCOMM port, const uint8_t* data, uint32_t length);
}

// The entry points as the browser binds them.
using NegotiateDvcPcProc = decltype(&NegotiateDvcPc);
using CheckConnectProc = decltype(&CheckConnect);
using ChangeSpeedProc = decltype(&ChangeSpeed);
using DvcCommandProc = decltype(&DvcCommand);
using GetDVCDataProc = decltype(&GetDVCData);
using GetDvInfoInDataProc = decltype(&GetDvInfoInData);
using GetJpegDataProc = decltype(&GetJpegData);
using GetDVCDataVProc = decltype(&GetDVCDataV);
using GetDvInfoInPackProc = decltype(&GetDvInfoInPack);
using GetIrAllDataProc = decltype(&GetIrAllData);
using SetIrAllDataProc = decltype(&SetIrAllData);
