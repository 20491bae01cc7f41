// The file-operation engine: copy, move, delete and rename of files and whole folders, as
// the desktop's file manager does them, driven by a SHFILEOPSTRUCTA record whose lists are
// double-null lists (names each followed by a zero byte, one more zero byte at the end).
//
// Data is never lost or half-written: every file is written under a temporary name in its
// destination folder and renamed to its final name only when complete, flushed and the same
// size as its source; its mode and modification time follow the source. A move within one
// file system is a rename; across file systems it is such a copy followed by the removal of
// the source once the copy is flushed. Nothing existing is replaced without the user's
// consent (or FOF_NOCONFIRMATION). A full disk, a read-only destination, a medium that goes
// away or a cancel leaves no partial file under a final name, and a source is removed only
// after its copy is complete. Deletions with FOF_ALLOWUNDO go to the trash.
//
// Confirmations, progress and error messages go through an IFileOperationUi.
#pragma once

#include "platform/base/FileOperationUi.h"
#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

constexpr UINT FO_MOVE = 0x0001;
constexpr UINT FO_COPY = 0x0002;
constexpr UINT FO_DELETE = 0x0003;
constexpr UINT FO_RENAME = 0x0004;

using FILEOP_FLAGS = WORD;
constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;    // pTo holds one destination per source
constexpr FILEOP_FLAGS FOF_CONFIRMMOUSE = 0x0002;      // not used
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;            // no progress
constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008; // a taken target name gets a copy name
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;    // "yes to all" to every question
constexpr FILEOP_FLAGS FOF_WANTMAPPINGHANDLE = 0x0020; // hand back the collision renames
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;         // deletions go to the trash
constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;         // not used (no wildcards)
constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;    // progress without file names
constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;    // folders are made without asking anyway
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;         // no error messages

// Results. 0 is success; a cancel gives ERROR_CANCELLED with the aborted flag set; every
// failure is one of the other codes, never 1.
constexpr int ERROR_SUCCESS = 0;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_PATH_NOT_FOUND = 3;
constexpr int ERROR_ACCESS_DENIED = 5;
constexpr int ERROR_WRITE_PROTECT = 19;
constexpr int ERROR_NOT_READY = 21;
constexpr int ERROR_SHARING_VIOLATION = 32;
constexpr int ERROR_INVALID_PARAMETER = 87;
constexpr int ERROR_DISK_FULL = 112;
constexpr int ERROR_ALREADY_EXISTS = 183;
constexpr int ERROR_CANCELLED = 1223;
constexpr int DE_SAMEFILE = 0x71;    // source and destination are the same file
constexpr int DE_DESTSUBTREE = 0x76; // the destination lies inside the source folder
constexpr int DE_ERROR_UNKNOWN = 0x402;

// The record, packed as the original is (the flags field is 16 bits wide and the fields
// after it are not aligned).
#pragma pack(push, 1)
struct SHFILEOPSTRUCTA {
    HWND hwnd = nullptr;
    UINT wFunc = 0;
    const char* pFrom = nullptr; // double-null list
    const char* pTo = nullptr;   // double-null list; one name, or one per source with MULTIDESTFILES
    FILEOP_FLAGS fFlags = 0;
    BOOL fAnyOperationsAborted = FALSE;
    void* hNameMappings = nullptr; // with FOF_WANTMAPPINGHANDLE; free with SHFreeNameMappings
    const char* lpszProgressTitle = nullptr;
};
#pragma pack(pop)
using LPSHFILEOPSTRUCTA = SHFILEOPSTRUCTA*;

// A target that was taken, and the name the file was written under instead.
struct NameMapping {
    std::string oldPath;
    std::string newPath;
};

// One source that was carried out (copied, moved, renamed or deleted) and where it went:
// the name actually written, after a collision rename (empty for a delete).
struct FileOperationItem {
    std::string source;
    std::string target;
};

// What an operation did, beyond its result code.
struct FileOperationReport {
    std::vector<FileOperationItem> done; // in source order; skipped and failed sources are absent
    std::vector<NameMapping> renamed;    // the collision renames (what hNameMappings holds)
    FileOperationFailure failure;        // the error the operation stopped at, if any
    bool aborted = false;
};

// Runs the operation with the installed interface (GetFileOperationUi). Returns 0 or an
// error code; sets fAnyOperationsAborted when the user cancelled and, with
// FOF_WANTMAPPINGHANDLE, hNameMappings (null when nothing was renamed).
int SHFileOperationA(LPSHFILEOPSTRUCTA op);
// The same with the given interface; `report` (optional) receives what was done.
int RunFileOperation(SHFILEOPSTRUCTA& op, IFileOperationUi& ui, FileOperationReport* report = nullptr);

// The collision renames a mapping handle holds, and its release (a null handle is ignored).
const std::vector<NameMapping>* GetNameMappings(void* handle);
void SHFreeNameMappings(void* handle);

// Splits a double-null list into its names (a null list has none).
std::vector<std::string> SplitDoubleNullList(const char* list);

// The name a copy gets when `target` is taken: "コピー ～ <name>", then
// "コピー (2) ～ <name>", "コピー (3) ～ <name>"... in the target's folder; the first that
// does not exist. Empty when every number is taken.
std::string MakeCollisionName(const std::string& target);

// The result code of an error class.
int FileOperationCodeOf(FileError error);
