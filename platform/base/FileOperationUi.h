// What a file operation asks of the user and shows to them: confirmations, progress with a
// cancel button, and error messages. The engine calls these on the thread that runs the
// operation (the user-interface thread); an implementation over windows pumps the message
// queue inside UpdateProgress, so that its cancel button and repaints are served while a
// file is being copied. The default implementation shows nothing (see NoFileOperationUi).
#pragma once

#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

enum class OverwriteAnswer {
    Yes,      // replace this one
    YesToAll, // replace this one and every further one without asking
    No,       // keep the existing one, skip this source
    NoToAll,  // skip this one and every further collision without asking
    Cancel,   // stop the whole operation (the aborted flag is set)
};

// "A file of this name already exists in the destination."
struct OverwriteQuestion {
    UINT function = 0;   // FO_COPY or FO_MOVE
    std::string source;  // what would be written
    std::string target;  // what is there
    bool folder = false; // both are folders: their contents would be merged
    uint64_t sourceSize = 0;
    uint64_t targetSize = 0;
    FILETIME sourceTime{}; // last write, UTC
    FILETIME targetTime{};
};

// The state of a running operation, for a progress dialog. Bytes count the data copied;
// files count every file and folder handled, renamed and deleted ones included.
struct FileOperationProgress {
    UINT function = 0;
    std::string title;   // the caller's progress title, may be empty
    bool simple = false; // FOF_SIMPLEPROGRESS: no file names are shown
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;
    uint32_t filesDone = 0;
    uint32_t filesTotal = 0;
    std::string source; // the item being handled; empty when `simple`
    std::string target; // where it goes; empty when `simple` or for a delete

    // 0 to 100 over bytes and files together (each file weighs as 64 KiB, so renames and
    // deletions that move no data still advance the bar); the dialog's position with a
    // range of 100.
    int Percent() const;
};

// An error the operation stopped at.
struct FileOperationFailure {
    UINT function = 0;
    std::string path; // the file the error is about
    FileError reason = FileError::Other;
    int sysError = 0; // errno, 0 when the failure is not a system call's
    std::string text; // the message to show: "[ path ]" followed by what went wrong
};

class IFileOperationUi {
  public:
    virtual ~IFileOperationUi() = default;
    // Before a delete (unless FOF_NOCONFIRMATION): may these items go (to the trash)?
    virtual bool ConfirmDelete(HWND owner, const std::vector<std::string>& items, bool toTrash) = 0;
    // The volume of `item` has no trash: delete it for good instead? Asked even with
    // FOF_NOCONFIRMATION, as the caller asked for a deletion that can be undone.
    virtual bool ConfirmPermanentDelete(HWND owner, const std::string& item) = 0;
    virtual OverwriteAnswer ConfirmOverwrite(HWND owner, const OverwriteQuestion& question) = 0;
    // Progress (not with FOF_SILENT): Begin once, Update after each chunk and item (false
    // cancels: the operation stops, sets its aborted flag and leaves nothing half-done),
    // End once when Begin was called.
    virtual void BeginProgress(HWND owner, const FileOperationProgress& progress) = 0;
    virtual bool UpdateProgress(const FileOperationProgress& progress) = 0;
    virtual void EndProgress() = 0;
    // Unless FOF_NOERRORUI.
    virtual void ShowError(HWND owner, const FileOperationFailure& failure) = 0;
};

// No dialogs: deletions to the trash are confirmed (they can be undone), nothing is replaced
// and nothing deleted for good, no progress is shown and nothing is cancelled; errors go to
// the standard error stream.
class NoFileOperationUi : public IFileOperationUi {
  public:
    bool ConfirmDelete(HWND, const std::vector<std::string>&, bool toTrash) override { return toTrash; }
    bool ConfirmPermanentDelete(HWND, const std::string&) override { return false; }
    OverwriteAnswer ConfirmOverwrite(HWND, const OverwriteQuestion&) override { return OverwriteAnswer::No; }
    void BeginProgress(HWND, const FileOperationProgress&) override {}
    bool UpdateProgress(const FileOperationProgress&) override { return true; }
    void EndProgress() override {}
    void ShowError(HWND, const FileOperationFailure& failure) override;
};

// The interface SHFileOperationA uses: the one installed (the window system installs its
// dialogs), else a NoFileOperationUi. Returns the previous installation (null for none).
IFileOperationUi* SetFileOperationUi(IFileOperationUi* ui);
IFileOperationUi& GetFileOperationUi();
