// The title file decoder's exports. Title files use the project's own format (docs/formats.md).
#pragma once

#include "platform/base/WinTypes.h"

// Flags the callers pass: a 24-bit packed bitmap is wanted.
constexpr UINT TTL_DECODE_DEFAULT = 0x401;

// The longest title that means anything: header, a full palette and one run per pixel of the
// largest picture (1024 x 1024). Bytes after the last run are ignored, so readers need not
// hand over more than this.
constexpr size_t TTL_MAX_FILE_BYTES = 12 + 256 * 4 + 2 * 1024 * 1024;

// Results (16-bit).
constexpr SHORT TTL_OK = 0;
constexpr SHORT TTL_ERR_ARGUMENT = 1;  // no block or no out values
constexpr SHORT TTL_ERR_FORMAT = 2;    // not a title file, or a field out of range
constexpr SHORT TTL_ERR_TRUNCATED = 3; // the file ends before its picture does
constexpr SHORT TTL_ERR_NO_MEMORY = 4;

extern "C" {
// Decodes the title file held in `file` (the whole file; the block stays the caller's) into a
// new packed bitmap that the caller owns. The misspelt name is the one older callers bind.
SHORT TitleDecrder(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height, UINT flags);
SHORT TitleDecoder(HGLOBAL file, HGLOBAL* bitmap, int* width, int* height, UINT flags);
}

using TitleDecoderProc = SHORT (*)(HGLOBAL, HGLOBAL*, int*, int*, UINT);
