#include "browser/camera/DvCommandTable.h"
#include "browser/camera/DvReplyDecoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DvCommandTable, RowsAndCheckBytes) {
    DvCommandRow table[DV_COMMAND_ROWS];
    InitDvCommandTable(table, 0x0A1B2C);
    struct Case {
        int row;
        std::vector<BYTE> packet; // as sent with address 0x80 / 0xA0
    } cases[] = {
        // The check covers the length byte and the frame only: 03 ^ 01 ^ 20 ^ D0 ^ 7F.
        {0, {0x01, 0x80, 0x03, 0x01, 0x20, 0xD0, 0x7F, 0x8D}},
        {2, {0x01, 0x80, 0x03, 0x00, 0x20, 0xC3, 0x75, 0x95}},
        {18, {0x01, 0x80, 0x04, 0x11, 0x20, 0xD0, 0x7F, 0x7F, 0xE5}},
        {48, {0x01, 0x80, 0x02, 0x40, 0x10, 0x01, 0x53}},
        {53, {0x01, 0x80, 0x09, 0x01, 0xFF, 0x00, 0x0A, 0x1B, 0x2C, 0x00, 0x48, 0xFF, 0xFF, 0x82}},
        {44,
         {0x01, 0x80, 0x0B, 0x01, 0xE0, 0x00, 0x0A, 0x1B, 0x2C, 0x00, 0x87, 0xFF, 0xFF, 0xFF, 0xFF, 0x50}},
        {78, {0x01, 0xA0, 0x02, 0x40, 0x00, 0x00, 0x42}},
    };
    for (const auto& c : cases) {
        const BYTE* row = table[c.row];
        ASSERT_EQ(DvPacketLength(row), int(c.packet.size())) << c.row;
        EXPECT_EQ(std::vector<BYTE>(row, row + c.packet.size()), c.packet) << "row " << c.row;
        // The address byte never enters the check.
        BYTE copy[DV_ROW_SIZE];
        std::copy(row, row + DV_ROW_SIZE, copy);
        copy[1] = 0x5A;
        EXPECT_EQ(DvCheckByte(copy), c.packet.back());
    }
    // Every row is a well-formed packet that fits its 16 bytes.
    for (int r = 0; r < DV_COMMAND_ROWS; ++r) {
        EXPECT_EQ(table[r][0], 0x01);
        EXPECT_LE(DvPacketLength(table[r]), DV_ROW_SIZE);
        EXPECT_EQ(table[r][1], r < DV_FIRST_TABLE_ROWS ? 0x80 : 0xA0);
    }
}

TEST(DvReplyDecoding, TransportStates) {
    struct Case {
        WORD state;
        WORD id;
    } cases[] = {
        {0xC160, 10002},
        {0xC275, 10005},
        {0xC27D, 10004},
        {0xC330, 10006},
        {0xC331, 10008},
        {0xC337, 10008},
        {0xC339, 10012},
        {0xC33F, 10012},
        {0xC340, 10007},
        {0xC341, 10009},
        {0xC347, 10009},
        {0xC349, 10013},
        {0xC34F, 10013},
        {0xC365, 10011},
        {0xC36D, 10015},
        {0xC375, 10010},
        {0xC37D, 10014},
        {0xC460, 10018},
        {0xC465, 10017},
        {0xC475, 10016},
        // No message of their own: the previous one stays.
        {0xC338, 4242},
        {0xC348, 4242},
        {0xC161, 4242},
        {0xC276, 4242},
        {0xC366, 4242},
        {0xC470, 4242},
        {0xC575, 4242},
        {0x0000, 4242},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DvTransportMessageId(c.state, 4242), c.id) << std::hex << c.state;
}

TEST(DvReplyDecoding, DatesAndTimes) {
    struct Case {
        BYTE b10, b9, b8;
        DWORD date, time;
    } cases[] = {
        {0x02, 0x03, 0x15, 0x02031500, 0x02031500},
        {0x99, 0x12, 0x31, 0x99123100, 0x19123100},
        // Flag bits above each field are masked off: month 5 bits, day 6; hours 6, minutes
        // and seconds 7.
        {0x23, 0xF2, 0xFF, 0x23123F00, 0x23727F00},
        {0x00, 0x00, 0x00, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DvUnpackDate(c.b10, c.b9, c.b8), c.date);
        EXPECT_EQ(DvUnpackTime(c.b10, c.b9, c.b8), c.time);
    }
}

TEST(DvReplyDecoding, CardNumberingByModel) {
    struct Case {
        WORD model;
        DWORD capability;
        bool oneByte;
    } cases[] = {
        {0x1765, 0, true},  {0x1765, 1, true}, {0x2007, 0, true},  {0x2007, 1, true},  {0x2008, 0, true},
        {0x2008, 1, false}, {0x2008, 2, true}, {0x1827, 0, false}, {0x0001, 0, false}, {0x0000, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DvUsesOneByteNumbers(c.model, c.capability), c.oneByte)
            << std::hex << c.model << " " << c.capability;
}

TEST(DvReplyDecoding, DeckConditions) {
    struct Case {
        SHORT v;
        SHORT code;
    } cases[] = {
        {0x0101, -101}, {0x0104, -101}, {0x0108, -101},     {0x0102, -102}, {0x0103, -102}, {0x0201, -103},
        {0x0203, -103}, {0x0204, -103}, {0x0301, -104},     {0x0302, -104}, {0x0701, -105}, {0x0703, -106},
        {0x0705, -107}, {0x0000, 0},    {0x0100, 0},        {0x0109, 0},    {0x0202, 0},    {0x0303, 0},
        {0x0702, 0},    {0x0704, 0},    {SHORT(0x8101), 0}, {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DvDeckConditionCode(c.v), c.code) << std::hex << c.v;
}

TEST(DvReplyDecoding, BaudRates) {
    struct Case {
        DWORD baud;
        BYTE code;
        DWORD rate;
    } cases[] = {{9600, 1, 9600},      {19200, 3, 19200},  {38400, 7, 38400},    {57600, 15, 56000},
                 {115200, 31, 115200}, {4800, 0xC0, 4800}, {56000, 0xC0, 56000}, {300, 0x2C, 300}};
    for (const auto& c : cases) {
        DvBaudMapping m = DvMapBaudRate(c.baud);
        EXPECT_EQ(m.code, c.code) << c.baud;
        EXPECT_EQ(m.lineRate, c.rate) << c.baud;
    }
}

} // namespace
