// The one mapping from the camera's result codes to the messages the user sees.
#pragma once

#include "platform/base/WinTypes.h"

// Result codes of the bar's own work.
constexpr SHORT DV_NO_MEMORY = -5;
constexpr SHORT DV_CANNOT_CREATE = -10;
constexpr SHORT DV_DISK_FULL = -11;
constexpr SHORT DV_NO_MODEL = -29;
constexpr SHORT DV_CAPTURE_FAILED = -30;
constexpr SHORT DV_NO_CASSETTE = -103;
constexpr SHORT DV_SET_PLAYBACK = -107;
constexpr SHORT DV_NO_STILL_SHOWN = -108;
constexpr SHORT DV_NO_SEARCH_INFO = -112;
constexpr SHORT DV_NO_PICTURE = -114;
constexpr SHORT DV_SET_CAMERA = -140;
constexpr SHORT DV_SET_CARD = -141;
constexpr SHORT DV_RECORDING = -145;
constexpr SHORT DV_OUTSIDE_FOLDER = -201;

constexpr int DV_ANSWER_YES = 6;
constexpr int DV_ANSWER_NO = 7;

// The message id of a code (0 when the code shows nothing) and, for codes that have both,
// the id of its question form.
struct DvMessageIds {
    UINT ok = 0;
    UINT question = 0;
    UINT boxType = 0; // MB_OK, MB_YESNO or MB_YESNOCANCEL when only one form exists
    int okResult = 0; // what an OK box returns: the code, or 7 where the table says so
};
DvMessageIds DvMessageFor(int code);

// Shows the message of `code` (as a question when `ask` is set and the code has one) and
// returns the answer of a question box, else the code (or 7 where the table says so).
int ShowDvErrorMessage(int code, BOOL ask);
