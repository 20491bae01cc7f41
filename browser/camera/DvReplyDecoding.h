// Pure decoding of camera replies and the mappings the camera link applies to them.
#pragma once

#include "platform/base/WinTypes.h"

// Status line message of a transport state (response opcode << 8 | operand); `current`
// when the state has no message of its own.
WORD DvTransportMessageId(WORD state, WORD current);
// Recording date 0xYYMMDD00 and time 0xHHMMSS00 (BCD) from the three reply bytes that hold
// year/hours, month/minutes and day/seconds.
DWORD DvUnpackDate(BYTE yearByte, BYTE monthByte, BYTE dayByte);
DWORD DvUnpackTime(BYTE hoursByte, BYTE minutesByte, BYTE secondsByte);
// True when the camera numbers card pictures with one byte.
bool DvUsesOneByteNumbers(WORD modelId, DWORD capability);
// Result code of a deck condition word: -101 to -107, or 0.
SHORT DvDeckConditionCode(SHORT condition);
// The speed code of row 78 and the line rate for a requested baud rate.
struct DvBaudMapping {
    BYTE code;
    DWORD lineRate;
};
DvBaudMapping DvMapBaudRate(DWORD baud);
