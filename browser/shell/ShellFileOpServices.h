// What the shell file operations need from the rest of the browser: the folder pane's
// target lists for card folders, the main frame's undo record, the thumbnail view's list,
// the clipboard, the card's print order and the DV bar's recording times. The main frame
// installs its objects here when it is created and removes them when it goes; a missing
// one means that step does nothing.
#pragma once

#include "browser/shell/FileNameList.h"
#include "browser/shell/PrintOrderSync.h"
#include "platform/base/FileOperationUi.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// What the card target builder gave.
enum class CardTargetResult {
    List,              // newSource holds the files left for the shell operation
    Nothing,           // every file was converted into the card folder; no shell operation
    DirectoryNotFound, // refused: nothing is to happen at all
    Cancelled,         // the user stopped it halfway; the files converted so far stay
    Failed,            // a conversion or a move into the card failed (reported to the user)
};

class IFileOpFolderPane {
  public:
    virtual ~IFileOpFolderPane() = default;
    // The pane's card-folder test: the selected folder is a card picture folder.
    virtual BOOL IsInDcimFolder() = 0;
    // The selected folder (the desktop rule applied), without a trailing '/'.
    virtual std::string GetSelectedPath() = 0;
    // Converts the card's picture files into the selected folder; `finalNames` receives
    // every name the files end up under, `newSource` the files left for the shell.
    virtual CardTargetResult BuildCardTargetList(const char* source, CFileNameList& newSource,
                                                 CFileNameList& finalNames, UINT function) = 0;
    // One destination in the selected folder per source name.
    virtual void BuildTargetList(const char* source, UINT function, CFileNameList& out) = 0;
    // After CardTargetResult::Failed: the file operation's code (never 0 or 1).
    virtual int GetCardError() { return 0; }
};

class IFileOpUndoRecord {
  public:
    virtual ~IFileOpUndoRecord() = default;
    // `function` FO_COPY: undoing deletes `destination`.
    virtual void SetUndoInfo(UINT function, const CFileNameList& source,
                             const CFileNameList& destination) = 0;
    virtual void ClearUndoInfo() = 0;
};

class IFileOpThumbnailList {
  public:
    virtual ~IFileOpThumbnailList() = default;
    // The folder the view shows, without a trailing '/'.
    virtual std::string GetCurrentFolder() = 0;
    // An item of that name is listed (compared without regard to case).
    virtual bool HasItemNamed(const std::string& name) = 0;
    // Adds an item for the file `name` of the current folder at the end of the list.
    virtual void AddFile(const std::string& name) = 0;
};

class IFileOpClipboard {
  public:
    virtual ~IFileOpClipboard() = default;
    // The dropped-file list the clipboard holds; empty when it holds none.
    virtual std::vector<std::string> GetFileList() = 0;
    // Opens the clipboard with the main window, empties it and closes it.
    virtual void Empty(HWND owner) = 0;
};

class IDvRecordingTimes {
  public:
    virtual ~IDvRecordingTimes() = default;
    // The recording time the DV bar reads for a .dvf still (local file time); false when
    // it has none.
    virtual bool GetRecordingTime(const std::string& path, FILETIME& out) = 0;
};

struct ShellFileOpServices {
    HWND mainWindow = nullptr;
    IFileOpFolderPane* folderPane = nullptr;
    IFileOpUndoRecord* undo = nullptr;
    IFileOpThumbnailList* thumbnails = nullptr;
    IFileOpClipboard* clipboard = nullptr;
    IPrintOrderSync* printOrder = nullptr; // CDpofCardSync in the program
    IDvRecordingTimes* dvTimes = nullptr; // set while the main frame exists
    IFileOperationUi* ui = nullptr;       // null: the platform's installed interface
};

// Installs the services (copied); null removes them.
void SetShellFileOpServices(const ShellFileOpServices* services);
const ShellFileOpServices& GetShellFileOpServices();
