// The line helpers that both DPOF files of a card share, the print order
// (MISC/AUTPRINT.MRK) and the auto-play order (MISC/AUTPLAY0.MRK): reading a text line,
// skipping and writing the header, and the two tests a picture must pass to be named in
// such a file.
#pragma once

#include "browser/shell/dpof/DpofFile.h"
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <string>
#include <string_view>

// Characters of a line that are kept; the rest of a longer line is dropped.
constexpr size_t kDpofLineMax = 255;
// The longest path a card file may name, counted from the first '/' below the card root.
// The card's own file system allows 63 characters with a two-character drive in front.
constexpr size_t kDpofPathMax = 61;

// Reads one line up to CR LF or a lone LF (files of other writers end lines with LF
// alone) and stores it without them. At most kDpofLineMax characters are kept; `cut`
// (optional) tells whether more were dropped. A CR that is not followed by LF stays in the
// line. 1 when a line was read (at the end of the file only when it had a byte), 0 at the
// end and on a read error, which the file keeps (CDpofFile::Failed).
BOOL ReadTextLine(CDpofFile& file, std::string& line, bool* cut = nullptr);

// Reads and discards three lines. 1.
BOOL SkipDpofHeader(CDpofFile& file);

// Writes the header: strings 21000, 21001 and 21002 of `texts` (the program's resource
// bundle; the browser's and the slide show's carry the texts of their own file), each
// followed by CR LF, then an empty line. 1, or 0 as soon as a write fails or a text is
// missing.
BOOL WriteDpofHeader(CDpofFile& file, HINSTANCE texts);

// 1 when the file name without its folder and without its last extension has fewer than
// 9 bytes; a name without '.' counts as empty and passes.
BOOL IsShortBaseName(std::string_view path);

// 1 when `pathOnCard`, the path below the card root from its first '/' on
// ("/DCIM/100ABCDE/IM000001.JPG"), has at most kDpofPathMax bytes, each printable ASCII
// from 0x21 to 0x7E (no space, no control character, no byte of a multi-byte character).
BOOL IsValidDpofPath(std::string_view pathOnCard);

// String ids of the header lines.
constexpr UINT kDpofHeaderTextFirst = 21000;
constexpr UINT kDpofHeaderTextCount = 3;
// Line end of every line written.
constexpr const char* kDpofLineEnd = "\r\n";
