#include "browser/camera/DvReplyDecoding.h"

WORD DvTransportMessageId(WORD state, WORD current) {
    const BYTE op = BYTE(state >> 8), operand = BYTE(state);
    switch (op) {
    case 0xC1:
        return operand == 0x60 ? 10002 : current;
    case 0xC2:
        return operand == 0x75 ? 10005 : operand == 0x7D ? 10004 : current;
    case 0xC3:
        if (operand == 0x30)
            return 10006;
        if (operand >= 0x31 && operand <= 0x37)
            return 10008;
        if (operand >= 0x39 && operand <= 0x3F)
            return 10012;
        if (operand == 0x40)
            return 10007;
        if (operand >= 0x41 && operand <= 0x47)
            return 10009;
        if (operand >= 0x49 && operand <= 0x4F)
            return 10013;
        switch (operand) {
        case 0x65:
            return 10011;
        case 0x6D:
            return 10015;
        case 0x75:
            return 10010;
        case 0x7D:
            return 10014;
        default:
            return current;
        }
    case 0xC4:
        return operand == 0x60 ? 10018 : operand == 0x65 ? 10017 : operand == 0x75 ? 10016 : current;
    default:
        return current;
    }
}

DWORD DvUnpackDate(BYTE yearByte, BYTE monthByte, BYTE dayByte) {
    return ((DWORD(yearByte) * 256 + (monthByte & 0x1F)) * 256 + (dayByte & 0x3F)) * 256;
}

DWORD DvUnpackTime(BYTE hoursByte, BYTE minutesByte, BYTE secondsByte) {
    return ((DWORD(hoursByte & 0x3F) * 256 + (minutesByte & 0x7F)) * 256 + (secondsByte & 0x7F)) * 256;
}

bool DvUsesOneByteNumbers(WORD modelId, DWORD capability) {
    return modelId == 0x1765 || modelId == 0x2007 || (modelId == 0x2008 && (capability & 1) == 0);
}

SHORT DvDeckConditionCode(SHORT v) {
    if (v == 0x0101 || (v >= 0x0104 && v <= 0x0108))
        return -101;
    if (v >= 0x0102 && v <= 0x0103)
        return -102;
    if (v == 0x0201 || v == 0x0203 || v == 0x0204)
        return -103;
    if (v >= 0x0301 && v <= 0x0302)
        return -104;
    if (v == 0x0701)
        return -105;
    if (v == 0x0703)
        return -106;
    if (v == 0x0705)
        return -107;
    return 0;
}

DvBaudMapping DvMapBaudRate(DWORD baud) {
    switch (baud) {
    case 9600:
        return {1, 9600};
    case 19200:
        return {3, 19200};
    case 38400:
        return {7, 38400};
    case 57600:
        return {15, 56000}; // the camera's 57600 setting runs the line at 56000
    case 115200:
        return {31, 115200};
    default:
        return {BYTE(baud & 0xFF), baud};
    }
}
