// Binding the resource libraries at a program's start: a library that cannot be opened
// is reported to the user with "Not Found <name>", after which the program ends.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

// The message shown for a library that cannot be opened: "Not Found Fenwright.dll".
std::string ResourceLibraryMissingText(const char* libraryName);

// Opens the library's bundle (LoadResourceLibrary); when that fails shows the message
// box of `type` (the browser uses MB_OK, the slide show MB_ICONHAND) and returns none,
// and the caller ends the program.
HINSTANCE BindResourceLibrary(const char* libraryName, UINT type);
