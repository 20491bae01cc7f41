// Run-time libraries, opened by name from the executable's folder only.
// A requested name maps to lib<Name>.so there, ignoring ASCII case and a ".dll" suffix:
// "Rotation" finds librotation.so, "TovaJpeg.dll" finds libTovaJpeg.so. Names holding a
// path separator are refused, so nothing outside that folder is ever opened.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

// A loaded library, or none (the reason is kept for GetLibraryError). Loading the same
// library again gives the same handle; each load needs its FreeLibrary.
HMODULE LoadLibrary(const char* name);
// An export by name, or by ordinal (MAKEINTRESOURCE(n)) through the ordinal table; none
// when the handle is missing or the export is not there.
void* GetProcAddress(HMODULE module, const char* nameOrOrdinal);
BOOL FreeLibrary(HMODULE module);

// Maps an ordinal of a library (named as LoadLibrary takes it) to one of its named
// exports. The table starts with Ulmeric32's ordinal 2, "dvcdec".
void RegisterLibraryOrdinal(const char* libraryName, WORD ordinal, const char* exportName);

// The file a name maps to in the searched folder (matched without regard to case), or
// empty when there is none.
std::string FindLibraryFile(const char* name);

// The folder searched: the executable's folder unless a test set another one (empty
// restores the default).
void SetLibrarySearchFolder(const std::string& folder);
std::string GetLibrarySearchFolder();

// Why the last LoadLibrary or GetProcAddress of this thread failed (empty when it did not).
std::string GetLibraryError();
