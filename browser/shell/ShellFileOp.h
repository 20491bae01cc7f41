// The browser's file operations: the platform's file-operation engine with the browser's
// own steps before and after it (card folders, undo record, thumbnail list, clipboard, the
// card's print order). Callers make one on the stack and call one of its operations.
#pragma once

#include "browser/shell/FileNameList.h"
#include "platform/base/FileOperation.h"
#include "platform/base/WinTypes.h"

// The object is the operation's record itself.
class CShellFileOp : public SHFILEOPSTRUCTA {
  public:
    // Each returns what Execute returns. Lists pass as their whole block.
    int Copy(const char* source, const char* destination, int collide);
    int Move(const char* source, const char* destination);
    int Delete(const char* list, BOOL allowUndo, BOOL noConfirm);
    int Rename(const char* source, const char* destination);

    // 0 on success (and when nothing was to be done or the card folder refused the files),
    // 1 when the user cancelled, else the engine's error code (never 1).
    int Execute(UINT function, const char* source, const char* destination, FILEOP_FLAGS flags,
                void* nameMappings, const char* progressTitle);

    // What the last Execute did: the names actually written, the collision renames.
    const FileOperationReport& GetReport() const { return m_report; }

  private:
    FileOperationReport m_report;
};

constexpr int kShellFileOpAborted = 1;
// A card transfer failed without a code of the file-operation engine (a conversion).
constexpr int kShellFileOpCardFailed = 0x10000;
constexpr const char* kDeleteProgressTitle = "ファイルを削除しますか？";
