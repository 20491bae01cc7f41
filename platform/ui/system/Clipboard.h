// The clipboard: open, empty, set and get data by format, registered formats, and the
// flush that keeps our data after the program ends. Data are movable memory blocks; a
// block given to SetClipboardData belongs to the clipboard from then on, a block from
// GetClipboardData stays the clipboard's (valid until the clipboard is closed).
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
// The registered format whose DWORD says whether a file list was copied or cut.
inline constexpr const char* CFSTR_PREFERREDDROPEFFECT = "Preferred DropEffect";

// Same name, same id (names compare without regard to case), from 0xC000 on; 0 for an
// empty name.
UINT RegisterClipboardFormat(const char* name);
int GetClipboardFormatName(UINT format, char* buffer, int size);

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties the clipboard (whoever put the data there) and makes the opener its owner.
BOOL EmptyClipboard();
// Only between OpenClipboard and CloseClipboard, after EmptyClipboard as the originals
// require; returns the block, or null (the block is then still the caller's).
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` (0 starts), 0 after the last.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
// What this process owns stays on the clipboard after it ends, where the desktop can keep it.
BOOL FlushClipboard();

// How the clipboard stores a format's name (ClipboardStore.h): "#<number>" for the
// standard formats, the registered name for registered ones; empty for no format. And back
// (0 for a name of neither kind).
std::string ClipboardFormatKey(UINT format);
UINT ClipboardFormatOfKey(const std::string& key);
// The bytes of a memory block, and a new movable block with a copy of bytes.
std::string BytesOfGlobal(HGLOBAL block);
HGLOBAL GlobalOfBytes(const std::string& bytes);

// The dropped-file block: a 20-byte header {offset of the names, point, non-client flag,
// wide flag} and the names, each NUL-ended, with one more NUL at the end.
HGLOBAL MakeDropFilesBlock(const std::vector<std::string>& paths);
// The names of a dropped-file block, read within the block's size (wide lists too).
std::vector<std::string> ReadDropFilesBlock(const void* block, size_t size);
// DragQueryFile: index 0xFFFFFFFF gives the count; otherwise copies the name (NUL-ended,
// cut to `size`) and gives its length; with no buffer, gives the length only.
UINT DragQueryFile(HGLOBAL drop, UINT index, char* buffer, UINT size);
