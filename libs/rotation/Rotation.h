// The exports of librotation.so. Each takes a packed bitmap, leaves it as it is and returns
// a new fixed memory block with the turned picture, or none when the input is refused.
#pragma once

#include "platform/base/WinTypes.h"

extern "C" {
using DoRotationProc = HGLOBAL (*)(HGLOBAL dib);
}

// Export names, as the callers look them up.
inline constexpr const char* kDoRotation90Name = "_DoRotation90";   // quarter turn counter-clockwise
inline constexpr const char* kDoRotation180Name = "_DoRotation180"; // half turn
inline constexpr const char* kDoRotation270Name = "_DoRotation270"; // quarter turn clockwise
