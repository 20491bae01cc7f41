// Putting one file in place without ever exposing a partial one: the bytes go to a
// temporary file created exclusively beside the target, which is flushed, checked against
// the source's size and given the source's mode and times before it is renamed to its
// final name. Renames that must not replace anything use RENAME_NOREPLACE, or a hard link
// where the file system lacks it.
#pragma once

#include "platform/base/Files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

struct VerifiedCopyResult {
    FileError error = FileError::None;
    int sysError = 0;       // errno of the failing call, 0 when none
    std::string failedPath; // the file the failure is about (source or target)
    bool cancelled = false; // the progress callback asked to stop
    bool exists = false;    // the target existed and replace was not allowed
};

struct VerifiedCopyOptions {
    // Replace an existing target (the user agreed); otherwise an existing target is left
    // alone and the result says `exists`.
    bool replace = false;
    // Called after each chunk with the bytes of that chunk; false stops the copy.
    std::function<bool(uint64_t bytes)> progress;
    // Flush the target folder after the rename. Callers that place many files in one folder
    // turn this off and call SyncFolder once (before removing any source).
    bool syncFolder = true;
};

// Copies the regular file (or symbolic link, as a link) `source` to `target`. On any
// failure or cancel the temporary file is removed, `target` is as it was and `source` is
// never written to.
VerifiedCopyResult CopyFileVerified(const std::string& source, const std::string& target,
                                    const VerifiedCopyOptions& options = {});

// The same in two steps, so that many files can be written before they are flushed one
// after another (one journal commit serves them all): Begin writes the temporary file and
// starts its write-back; Finish flushes it, checks it and gives it its final name; a pending
// copy that is dropped (or never finished) removes its temporary file.
class PendingCopy {
  public:
    PendingCopy() = default;
    ~PendingCopy();
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;
    const std::string& source() const { return m_source; }
    const std::string& target() const { return m_target; }
    bool replace() const { return m_replace; }
    // Flushes the whole file system this file is written to (one journal commit and one
    // cache flush for a batch of files instead of one per file); false when that failed,
    // and each file must then be flushed by itself.
    bool FlushFileSystem() const;

  private:
    friend VerifiedCopyResult BeginCopyFile(const std::string&, const std::string&,
                                            const VerifiedCopyOptions&, std::unique_ptr<PendingCopy>&);
    friend VerifiedCopyResult FinishCopyFile(PendingCopy&, bool);
    std::string m_source, m_target, m_temp;
    int m_in = -1;
    int m_out = -1;
    uint64_t m_copied = 0;
    unsigned m_mode = 0;
    struct timespec m_times[2]{};
    bool m_replace = false;
    bool m_syncFolder = true;
};

// A symbolic link is placed at once (`pending` stays empty).
VerifiedCopyResult BeginCopyFile(const std::string& source, const std::string& target,
                                 const VerifiedCopyOptions& options, std::unique_ptr<PendingCopy>& pending);
// `flushed`: FlushFileSystem succeeded after this file was written, its fsync is not needed.
VerifiedCopyResult FinishCopyFile(PendingCopy& pending, bool flushed = false);

// Renames `from` to `to` unless `to` exists (then Exists, nothing changed). Within one
// file system only; across file systems the error is Other with sysError EXDEV.
VerifiedCopyResult RenameNoReplace(const std::string& from, const std::string& to);

// Flushes a folder's entries (after files were renamed into it or removed from it).
void SyncFolder(const std::string& folder);

// The error class of an errno value as file operations see it: a medium that went away
// (ENOTCONN of a stopped FUSE server, ESTALE, EIO, ENODEV...) is NotReady.
FileError FileOperationErrorFromErrno(int err);
