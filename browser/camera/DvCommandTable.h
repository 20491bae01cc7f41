// The camera command table: 79 rows of 16 bytes, each a framed command packet
// (01, address byte, N, N+1 frame bytes, check byte). Rows 0-58 are sent with the link
// byte, rows 59-78 with the second link byte.
#pragma once

#include "platform/base/WinTypes.h"

constexpr int DV_COMMAND_ROWS = 79;
constexpr int DV_ROW_SIZE = 16;
constexpr int DV_FIRST_TABLE_ROWS = 59;
constexpr int DV_SECOND_TABLE_ROWS = 20;

// The maker's company id that the vendor-dependent rows carry until a setting says
// otherwise.
constexpr uint32_t DV_DEFAULT_COMPANY_ID = 0x0A1B2C;

using DvCommandRow = BYTE[DV_ROW_SIZE];

// Fills the table with its rows, the company id in the vendor-dependent rows.
void InitDvCommandTable(DvCommandRow* table, uint32_t companyId);
// XOR of row bytes 2 to N+3: the length byte and the frame, never the address byte.
BYTE DvCheckByte(const BYTE* row);
// Length of the packet a row sends: N + 5.
int DvPacketLength(const BYTE* row);
