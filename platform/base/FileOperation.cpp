#include "platform/base/FileOperation.h"

#include "platform/base/FileTime.h"
#include "platform/base/Trash.h"
#include "platform/base/VerifiedCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MappingBlock {
    std::vector<NameMapping> mappings;
};

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string real_path(const std::string& p) {
    char* r = realpath(p.c_str(), nullptr);
    if (!r)
        return {};
    std::string s(r);
    std::free(r);
    return s;
}

// The entries of a folder but "." and "..", in byte order (so runs are repeatable).
bool list_names(const std::string& folder, std::vector<std::string>& out, int& err) {
    out.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        err = errno;
        return false;
    }
    for (;;) {
        errno = 0;
        struct dirent* de = readdir(dir);
        if (!de) {
            err = errno;
            closedir(dir);
            if (err != 0)
                return false;
            break;
        }
        if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0)
            continue;
        out.emplace_back(de->d_name);
    }
    std::sort(out.begin(), out.end());
    return true;
}

bool transferable(const struct stat& st) {
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode);
}

struct Totals {
    uint64_t bytes = 0;
    uint32_t files = 0;
};

// Sizes of a file or tree (links not followed; what cannot be copied not counted).
Totals measure(const std::string& path) {
    Totals t;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !transferable(st))
        return t;
    t.files = 1;
    if (S_ISREG(st.st_mode))
        t.bytes = uint64_t(st.st_size);
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        int err = 0;
        if (list_names(path, names, err))
            for (const auto& n : names) {
                const Totals c = measure(join(path, n));
                t.bytes += c.bytes;
                t.files += c.files;
            }
    }
    return t;
}

const char* verb_of(UINT function) {
    switch (function) {
    case FO_MOVE:
        return "移動できません。";
    case FO_COPY:
        return "コピーできません。";
    case FO_DELETE:
        return "削除できません。";
    case FO_RENAME:
        return "名前を変更できません。";
    }
    return "操作できません。";
}

const char* reason_of(FileError e) {
    switch (e) {
    case FileError::None:
        return "";
    case FileError::NotFound:
        return "ファイルが見つかりません。";
    case FileError::PathNotFound:
        return "フォルダが見つかりません。";
    case FileError::Exists:
        return "同じ名前のファイルまたはフォルダがすでにあります。";
    case FileError::AccessDenied:
        return "アクセスが拒否されました。";
    case FileError::WriteProtected:
        return "書き込みが禁止されています。";
    case FileError::DiskFull:
        return "ディスクの空き領域が足りません。";
    case FileError::NotReady:
        return "デバイスの準備ができていません。メモリーカードが取り出された可能性があります。";
    case FileError::Sharing:
        return "ファイルが使用中です。";
    case FileError::Other:
        break;
    }
    return "エラーが発生しました。";
}

enum class Status { Done, Skipped, Stop };

// How much is written before it is flushed and named: one flush of the file system then
// serves a whole card folder, as `sync` after `cp` does.
constexpr size_t kPendingFiles = 256;
constexpr uint64_t kPendingBytes = 1024ull << 20;

class Operation {
  public:
    Operation(SHFILEOPSTRUCTA& op, IFileOperationUi& ui, FileOperationReport& report)
        : m_op(op), m_ui(ui), m_report(report), m_function(op.wFunc), m_flags(op.fFlags) {}

    int Run();

  private:
    bool ResolveTargets(const std::vector<std::string>& sources, std::vector<std::string>& targets);
    Status Transfer(const std::string& source, std::string target, bool move, bool top);
    Status CopyTree(const std::string& source, const std::string& target, bool mergeInto);
    Status Delete(const std::string& path);
    Status Rename(const std::string& source, std::string target);
    bool RemoveTree(const std::string& path, int& err, std::string& failed);
    void RemoveCopiedSources(const std::string& source, int& err, std::string& failed);
    void RollBack();

    Status Fail(const std::string& path, FileError reason, int sysError, int code = 0);
    Status Abort();
    Status FlushPending();
    void FinishPendingQuietly();
    void Placed(const std::string& source, const std::string& target, bool replace, bool tracked,
                bool report);
    bool Tick(const std::string& source, const std::string& target);
    void Advance(const Totals& t);
    OverwriteAnswer Ask(const std::string& source, const std::string& target, bool folder);
    void Written(const std::string& source, const std::string& target);

    SHFILEOPSTRUCTA& m_op;
    IFileOperationUi& m_ui;
    FileOperationReport& m_report;
    UINT m_function = 0;
    FILEOP_FLAGS m_flags = 0;
    int m_result = ERROR_SUCCESS;
    bool m_progressShown = false;
    FileOperationProgress m_progress;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    // Folders that received renamed-in files since they were last flushed.
    std::set<std::string> m_dirty;
    // For the item being moved across file systems: what its copy created (removed again
    // when the copy does not complete) and which sources were copied (removed when it does).
    bool m_tracking = false;
    std::vector<std::string> m_createdFiles;
    std::vector<std::string> m_createdFolders;
    std::set<std::string> m_copiedSources;
    std::vector<FileOperationItem> m_itemWritten;
    // Files written but not yet flushed and named: flushed together, in order.
    struct Pending {
        std::unique_ptr<PendingCopy> copy;
        bool tracked = false; // part of a move across file systems
        bool report = false;  // reported as written by itself
    };
    std::deque<Pending> m_pending;
    uint64_t m_pendingBytes = 0;
    std::set<std::string> m_pendingTargets;
    bool m_flushing = false;
};

Status Operation::Fail(const std::string& path, FileError reason, int sysError, int code) {
    // What was completely written before the failure still gets its name.
    FinishPendingQuietly();
    if (reason == FileError::None)
        reason = FileError::Other;
    m_result = code ? code : FileOperationCodeOf(reason);
    FileOperationFailure& f = m_report.failure;
    f.function = m_function;
    f.path = path;
    f.reason = reason;
    f.sysError = sysError;
    const char* why = code == DE_SAMEFILE ? "コピー元とコピー先が同じファイルです。"
                      : code == DE_DESTSUBTREE ? "コピー先がコピー元のフォルダの中にあります。"
                                               : reason_of(reason);
    f.text = "[ " + path + " ]" + verb_of(m_function) + why;
    if (!(m_flags & FOF_NOERRORUI))
        m_ui.ShowError(m_op.hwnd, f);
    return Status::Stop;
}

Status Operation::Abort() {
    FinishPendingQuietly();
    m_report.aborted = true;
    m_result = ERROR_CANCELLED;
    return Status::Stop;
}

void Operation::Placed(const std::string& source, const std::string& target, bool replace, bool tracked,
                       bool report) {
    m_dirty.insert(ParentFolder(target));
    if (tracked) {
        if (!replace)
            m_createdFiles.push_back(target);
        m_copiedSources.insert(source);
    }
    m_progress.filesDone = std::min(m_progress.filesTotal, m_progress.filesDone + 1);
    if (report)
        Written(source, target);
}

Status Operation::FlushPending() {
    // One flush of the file system serves the whole batch (all its files are on one file
    // system only when they share a folder's device; the others are flushed by themselves).
    const bool flushed = m_pending.size() > 1 && m_pending.front().copy->FlushFileSystem();
    const std::string flushedFolder =
        flushed ? ParentFolder(m_pending.front().copy->target()) : std::string();
    struct stat fst {};
    const bool haveDevice = flushed && stat(flushedFolder.c_str(), &fst) == 0;
    while (!m_pending.empty()) {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        m_pendingTargets.erase(p.copy->target());
        struct stat pst {};
        const bool sameDevice =
            haveDevice && stat(ParentFolder(p.copy->target()).c_str(), &pst) == 0 && pst.st_dev == fst.st_dev;
        const VerifiedCopyResult r = FinishCopyFile(*p.copy, sameDevice);
        if (r.error != FileError::None) {
            p.copy.reset();
            return Fail(r.failedPath, r.error, r.sysError);
        }
        Placed(p.copy->source(), p.copy->target(), p.copy->replace(), p.tracked, p.report);
    }
    m_pendingBytes = 0;
    return Status::Done;
}

void Operation::FinishPendingQuietly() {
    if (m_flushing)
        return;
    m_flushing = true;
    while (!m_pending.empty()) {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        if (FinishCopyFile(*p.copy).error != FileError::None) {
            m_pending.clear(); // the rest are dropped: their temporary files go
            break;
        }
        Placed(p.copy->source(), p.copy->target(), p.copy->replace(), p.tracked, p.report);
    }
    m_pendingTargets.clear();
    m_pendingBytes = 0;
    m_flushing = false;
}

bool Operation::Tick(const std::string& source, const std::string& target) {
    if (!m_progressShown)
        return true;
    if (!(m_flags & FOF_SIMPLEPROGRESS)) {
        m_progress.source = source;
        m_progress.target = target;
    }
    return m_ui.UpdateProgress(m_progress);
}

void Operation::Advance(const Totals& t) {
    m_progress.bytesDone = std::min(m_progress.bytesTotal, m_progress.bytesDone + t.bytes);
    m_progress.filesDone = std::min(m_progress.filesTotal, m_progress.filesDone + t.files);
}

OverwriteAnswer Operation::Ask(const std::string& source, const std::string& target, bool folder) {
    if (m_yesToAll || (m_flags & FOF_NOCONFIRMATION))
        return OverwriteAnswer::Yes;
    if (m_noToAll)
        return OverwriteAnswer::No;
    OverwriteQuestion q;
    q.function = m_function;
    q.source = source;
    q.target = target;
    q.folder = folder;
    FindData a, b;
    if (FindFirst(source, a)) {
        q.sourceSize = a.size;
        q.sourceTime = a.lastWriteTime;
    }
    if (FindFirst(target, b)) {
        q.targetSize = b.size;
        q.targetTime = b.lastWriteTime;
    }
    const OverwriteAnswer answer = m_ui.ConfirmOverwrite(m_op.hwnd, q);
    if (answer == OverwriteAnswer::YesToAll)
        m_yesToAll = true;
    if (answer == OverwriteAnswer::NoToAll)
        m_noToAll = true;
    return answer;
}

void Operation::Written(const std::string& source, const std::string& target) {
    m_itemWritten.push_back({source, target});
}

bool Operation::ResolveTargets(const std::vector<std::string>& sources, std::vector<std::string>& targets) {
    const std::vector<std::string> to = SplitDoubleNullList(m_op.pTo);
    targets.clear();
    if (to.empty()) {
        Fail(sources.front(), FileError::PathNotFound, 0, ERROR_INVALID_PARAMETER);
        return false;
    }
    if (m_function == FO_RENAME) {
        if (to.size() != sources.size()) {
            Fail(sources.front(), FileError::Other, 0, ERROR_INVALID_PARAMETER);
            return false;
        }
        for (size_t i = 0; i < sources.size(); ++i)
            targets.push_back(to[i].find('/') == std::string::npos ? join(ParentFolder(sources[i]), to[i])
                                                                   : to[i]);
        return true;
    }
    if ((m_flags & FOF_MULTIDESTFILES) && to.size() == sources.size()) {
        for (size_t i = 0; i < sources.size(); ++i) {
            struct stat st {};
            const bool sourceIsFolder = lstat(sources[i].c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            // A file given an existing folder as its destination goes into that folder.
            targets.push_back(!sourceIsFolder && IsFolder(to[i]) ? join(to[i], LastComponent(sources[i]))
                                                                 : to[i]);
        }
        return true;
    }
    if (to.size() != 1) {
        Fail(sources.front(), FileError::Other, 0, ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string& dest = to.front();
    if (IsFolder(dest)) {
        for (const auto& s : sources)
            targets.push_back(join(dest, LastComponent(s)));
        return true;
    }
    if (sources.size() == 1) {
        targets.push_back(dest);
        return true;
    }
    // Several sources into a folder that is not there yet: it is made.
    if (mkdir(dest.c_str(), 0777) != 0 && errno != EEXIST) {
        Fail(dest, FileOperationErrorFromErrno(errno), errno);
        return false;
    }
    for (const auto& s : sources)
        targets.push_back(join(dest, LastComponent(s)));
    return true;
}

int Operation::Run() {
    const std::vector<std::string> sources = SplitDoubleNullList(m_op.pFrom);
    if (sources.empty())
        return ERROR_SUCCESS;
    if (m_function < FO_MOVE || m_function > FO_RENAME)
        return ERROR_INVALID_PARAMETER;

    // Every source must be there before anything is done.
    for (const auto& s : sources) {
        struct stat st {};
        if (lstat(s.c_str(), &st) != 0) {
            const int e = errno;
            Fail(s,
                 FileErrorFromErrnoForPath(e, s) == FileError::NotFound ? FileError::NotFound
                                                                        : FileOperationErrorFromErrno(e),
                 e);
            return m_result;
        }
    }
    std::vector<std::string> targets;
    if (m_function != FO_DELETE && !ResolveTargets(sources, targets))
        return m_result;

    if (m_function == FO_DELETE && !(m_flags & FOF_NOCONFIRMATION) &&
        !m_ui.ConfirmDelete(m_op.hwnd, sources, (m_flags & FOF_ALLOWUNDO) != 0)) {
        Abort();
        return m_result;
    }

    m_progress.function = m_function;
    m_progress.title = m_op.lpszProgressTitle ? m_op.lpszProgressTitle : "";
    m_progress.simple = (m_flags & FOF_SIMPLEPROGRESS) != 0;
    std::vector<Totals> sizes;
    for (const auto& s : sources) {
        sizes.push_back(m_function == FO_DELETE ? Totals{0, 1} : measure(s));
        m_progress.bytesTotal += sizes.back().bytes;
        m_progress.filesTotal += sizes.back().files;
    }
    if (!(m_flags & FOF_SILENT)) {
        m_ui.BeginProgress(m_op.hwnd, m_progress);
        m_progressShown = true;
    }

    for (size_t i = 0; i < sources.size(); ++i) {
        if (!Tick(sources[i], m_function == FO_DELETE ? std::string() : targets[i])) {
            Abort();
            break;
        }
        m_itemWritten.clear();
        Status s = Status::Done;
        switch (m_function) {
        case FO_COPY:
            s = Transfer(sources[i], targets[i], false, true);
            break;
        case FO_MOVE:
            s = Transfer(sources[i], targets[i], true, true);
            break;
        case FO_DELETE:
            s = Delete(sources[i]);
            if (s == Status::Done)
                m_itemWritten.push_back({sources[i], std::string()});
            Advance(sizes[i]);
            break;
        case FO_RENAME:
            s = Rename(sources[i], targets[i]);
            break;
        }
        for (auto& w : m_itemWritten)
            m_report.done.push_back(std::move(w));
        m_itemWritten.clear();
        if (s == Status::Stop)
            break;
    }
    if (m_result == ERROR_SUCCESS && !m_report.aborted)
        FlushPending();
    for (auto& w : m_itemWritten)
        m_report.done.push_back(std::move(w));
    m_itemWritten.clear();
    for (const auto& f : m_dirty)
        SyncFolder(f);
    m_dirty.clear();
    if (m_progressShown) {
        if (m_result == ERROR_SUCCESS) {
            m_progress.bytesDone = m_progress.bytesTotal;
            m_progress.filesDone = m_progress.filesTotal;
        }
        m_ui.EndProgress();
    }
    return m_result;
}

Status Operation::Transfer(const std::string& source, std::string target, bool move, bool top) {
    // A target still being written counts as taken: it is named before it is looked at.
    if (m_pendingTargets.count(target) && FlushPending() == Status::Stop)
        return Status::Stop;
    struct stat st {};
    if (lstat(source.c_str(), &st) != 0)
        return Fail(source, FileOperationErrorFromErrno(errno), errno);
    if (!transferable(st))
        return top ? Fail(source, FileError::AccessDenied, 0) : Status::Skipped;
    const bool folder = S_ISDIR(st.st_mode);
    if (folder && top) {
        // A folder cannot go into itself.
        const std::string realSource = real_path(source);
        const std::string realParent = real_path(ParentFolder(target));
        const std::string into = realParent.empty() ? std::string() : join(realParent, LastComponent(target));
        if (!realSource.empty() && !into.empty() &&
            (into == realSource || into.compare(0, realSource.size() + 1, realSource + "/") == 0)) {
            if (!(into == realSource && !move && (m_flags & FOF_RENAMEONCOLLISION)))
                return Fail(source, FileError::Other, 0, into == realSource ? DE_SAMEFILE : DE_DESTSUBTREE);
        }
    }

    bool replace = false;
    bool merge = false;
    bool owner = false; // this call tracks a move across file systems
    struct stat tst {};
    if (lstat(target.c_str(), &tst) == 0) {
        const bool same = tst.st_dev == st.st_dev && tst.st_ino == st.st_ino;
        if (same && move) {
            if (source == target) {
                Advance(measure(source));
                return Status::Skipped;
            }
            // Another spelling of the same entry (a case change on FAT): just a rename.
            const VerifiedCopyResult r = RenameNoReplace(source, target);
            if (r.error != FileError::None)
                return Fail(r.failedPath, r.error, r.sysError);
            Advance(measure(target));
            Written(source, target);
            return Status::Done;
        }
        if (m_flags & FOF_RENAMEONCOLLISION) {
            const std::string renamed = MakeCollisionName(target);
            if (renamed.empty())
                return Fail(target, FileError::Exists, EEXIST);
            m_report.renamed.push_back({target, renamed});
            target = renamed;
        } else if (same) {
            return Fail(source, FileError::Other, 0, DE_SAMEFILE);
        } else {
            const bool targetFolder = S_ISDIR(tst.st_mode);
            if (targetFolder != folder)
                return Fail(target, FileError::Exists, EEXIST);
            switch (Ask(source, target, folder)) {
            case OverwriteAnswer::Yes:
            case OverwriteAnswer::YesToAll:
                break;
            case OverwriteAnswer::No:
            case OverwriteAnswer::NoToAll:
                Advance(measure(source));
                return Status::Skipped;
            case OverwriteAnswer::Cancel:
                return Abort();
            }
            if (folder)
                merge = true;
            else
                replace = true;
        }
    }

    // Within one file system a move is a rename.
    if (move) {
        struct stat pst {};
        if (stat(ParentFolder(target).c_str(), &pst) == 0 && pst.st_dev == st.st_dev) {
            if (merge) {
                std::vector<std::string> names;
                int err = 0;
                if (!list_names(source, names, err))
                    return Fail(source, FileOperationErrorFromErrno(err), err);
                for (const auto& n : names) {
                    if (!Tick(join(source, n), join(target, n)))
                        return Abort();
                    const Status s = Transfer(join(source, n), join(target, n), true, false);
                    if (s == Status::Stop)
                        return s;
                }
                rmdir(source.c_str()); // stays when something in it was kept
                Advance({0, 1});
                return Status::Done;
            }
            VerifiedCopyResult r;
            if (replace) {
                if (rename(source.c_str(), target.c_str()) != 0)
                    r = {FileOperationErrorFromErrno(errno), errno, errno == ENOENT ? source : target};
            } else {
                r = RenameNoReplace(source, target);
            }
            if (r.error == FileError::None) {
                m_dirty.insert(ParentFolder(target));
                m_dirty.insert(ParentFolder(source));
                Advance(measure(target));
                Written(source, target);
                return Status::Done;
            }
            if (r.sysError != EXDEV)
                return Fail(r.failedPath, r.error, r.sysError);
        }
        // Across file systems: copy everything of this item, then remove its sources.
        if (!m_tracking) {
            owner = true;
            m_tracking = true;
            m_createdFiles.clear();
            m_createdFolders.clear();
            m_copiedSources.clear();
        }
    }

    Status s;
    if (folder) {
        s = CopyTree(source, target, merge);
    } else {
        VerifiedCopyOptions options;
        options.replace = replace;
        options.syncFolder = false;
        options.progress = [&](uint64_t bytes) {
            m_progress.bytesDone = std::min(m_progress.bytesTotal, m_progress.bytesDone + bytes);
            return Tick(source, target);
        };
        std::unique_ptr<PendingCopy> pending;
        VerifiedCopyResult r = BeginCopyFile(source, target, options, pending);
        // Out of descriptors with files still open: name those, then try again.
        if ((r.sysError == EMFILE || r.sysError == ENFILE) && !m_pending.empty()) {
            if (FlushPending() == Status::Stop)
                return Status::Stop;
            r = BeginCopyFile(source, target, options, pending);
        }
        if (r.cancelled) {
            s = Abort();
        } else if (r.error != FileError::None) {
            s = Fail(r.failedPath, r.error, r.sysError);
        } else if (!pending) {
            Placed(source, target, replace, m_tracking, top || !merge);
            s = Status::Done;
        } else {
            m_pendingBytes += uint64_t(st.st_size);
            m_pendingTargets.insert(target);
            m_pending.push_back({std::move(pending), m_tracking, top || !merge});
            s = Status::Done;
            if (m_pending.size() >= kPendingFiles || m_pendingBytes >= kPendingBytes)
                s = FlushPending();
        }
    }
    if (!owner)
        return s;

    if (s != Status::Stop)
        s = FlushPending();
    m_tracking = false;
    if (s == Status::Stop) {
        RollBack();
        m_itemWritten.clear();
        return s;
    }
    // The copies are complete and flushed; only now do the sources go.
    for (const auto& f : m_dirty)
        SyncFolder(f);
    m_dirty.clear();
    int err = 0;
    std::string failed;
    RemoveCopiedSources(source, err, failed);
    m_copiedSources.clear();
    SyncFolder(ParentFolder(source));
    if (err != 0)
        return Fail(failed, FileOperationErrorFromErrno(err), err);
    return s;
}

Status Operation::CopyTree(const std::string& source, const std::string& target, bool mergeInto) {
    struct stat st {};
    if (lstat(source.c_str(), &st) != 0)
        return Fail(source, FileOperationErrorFromErrno(errno), errno);
    if (!mergeInto) {
        if (mkdir(target.c_str(), 0700) != 0)
            return Fail(target, FileOperationErrorFromErrno(errno), errno);
        m_dirty.insert(ParentFolder(target));
        if (m_tracking)
            m_createdFolders.push_back(target);
    }
    std::vector<std::string> names;
    int err = 0;
    if (!list_names(source, names, err))
        return Fail(source, FileOperationErrorFromErrno(err), err);
    // Earlier files are named in the scope they were written in.
    if (FlushPending() == Status::Stop)
        return Status::Stop;
    // Inside a merge only what is written is reported; a new folder is reported whole.
    std::vector<FileOperationItem> outer;
    outer.swap(m_itemWritten);
    for (const auto& n : names) {
        const std::string s = join(source, n), t = join(target, n);
        if (!Tick(s, t)) {
            m_itemWritten.swap(outer);
            return Abort();
        }
        // Children are copied as parts of this item (a move removes them afterwards).
        const Status r = Transfer(s, t, false, false);
        if (r == Status::Stop) {
            if (mergeInto)
                outer.insert(outer.end(), m_itemWritten.begin(), m_itemWritten.end());
            m_itemWritten.swap(outer);
            return r;
        }
    }
    // Its files are named before the folder gets its own mode and times.
    if (FlushPending() == Status::Stop) {
        if (mergeInto)
            outer.insert(outer.end(), m_itemWritten.begin(), m_itemWritten.end());
        m_itemWritten.swap(outer);
        return Status::Stop;
    }
    std::vector<FileOperationItem> inner;
    inner.swap(m_itemWritten);
    m_itemWritten.swap(outer);
    if (mergeInto)
        m_itemWritten.insert(m_itemWritten.end(), inner.begin(), inner.end());
    else
        Written(source, target);
    if (m_tracking)
        m_copiedSources.insert(source);
    // The folder's own mode and times, once its contents are in.
    if (!mergeInto) {
        chmod(target.c_str(), st.st_mode & 07777);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        utimensat(AT_FDCWD, target.c_str(), times, 0);
    }
    m_progress.filesDone = std::min(m_progress.filesTotal, m_progress.filesDone + 1);
    return Status::Done;
}

void Operation::RollBack() {
    for (auto it = m_createdFiles.rbegin(); it != m_createdFiles.rend(); ++it)
        unlink(it->c_str());
    for (auto it = m_createdFolders.rbegin(); it != m_createdFolders.rend(); ++it)
        rmdir(it->c_str());
    m_createdFiles.clear();
    m_createdFolders.clear();
    m_copiedSources.clear();
}

void Operation::RemoveCopiedSources(const std::string& source, int& err, std::string& failed) {
    struct stat st {};
    if (lstat(source.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        int listErr = 0;
        if (list_names(source, names, listErr))
            for (const auto& n : names)
                RemoveCopiedSources(join(source, n), err, failed);
        // A folder goes when it was copied and nothing in it was kept.
        if (m_copiedSources.count(source) && rmdir(source.c_str()) != 0 && errno != ENOTEMPTY &&
            errno != EEXIST && err == 0) {
            err = errno;
            failed = source;
        }
    } else if (m_copiedSources.count(source) && unlink(source.c_str()) != 0 && err == 0) {
        err = errno;
        failed = source;
    }
}

bool Operation::RemoveTree(const std::string& path, int& err, std::string& failed) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        err = errno;
        failed = path;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        if (!list_names(path, names, err)) {
            failed = path;
            return false;
        }
        for (const auto& n : names)
            if (!RemoveTree(join(path, n), err, failed))
                return false;
        if (rmdir(path.c_str()) != 0) {
            err = errno;
            failed = path;
            return false;
        }
        return true;
    }
    if (unlink(path.c_str()) != 0) {
        err = errno;
        failed = path;
        return false;
    }
    return true;
}

Status Operation::Delete(const std::string& path) {
    if (m_flags & FOF_ALLOWUNDO) {
        const TrashResult r = MoveToTrash(path);
        if (r.error == FileError::None)
            return Status::Done;
        if (!r.noTrash)
            return Fail(path, r.error, 0);
        if (!m_ui.ConfirmPermanentDelete(m_op.hwnd, path))
            return Status::Skipped;
    }
    int err = 0;
    std::string failed;
    if (!RemoveTree(path, err, failed))
        return Fail(failed, FileOperationErrorFromErrno(err), err);
    SyncFolder(ParentFolder(path));
    return Status::Done;
}

Status Operation::Rename(const std::string& source, std::string target) {
    VerifiedCopyResult r = RenameNoReplace(source, target);
    if (r.exists && (m_flags & FOF_RENAMEONCOLLISION)) {
        const std::string renamed = MakeCollisionName(target);
        if (renamed.empty())
            return Fail(target, FileError::Exists, EEXIST);
        m_report.renamed.push_back({target, renamed});
        target = renamed;
        r = RenameNoReplace(source, target);
    }
    if (r.sysError == EXDEV)
        return Transfer(source, target, true, true);
    if (r.error != FileError::None)
        return Fail(r.failedPath, r.error, r.sysError);
    SyncFolder(ParentFolder(target));
    Advance(measure(target));
    Written(source, target);
    return Status::Done;
}

} // namespace

int FileOperationCodeOf(FileError error) {
    switch (error) {
    case FileError::None:
        return ERROR_SUCCESS;
    case FileError::NotFound:
        return ERROR_FILE_NOT_FOUND;
    case FileError::PathNotFound:
        return ERROR_PATH_NOT_FOUND;
    case FileError::Exists:
        return ERROR_ALREADY_EXISTS;
    case FileError::AccessDenied:
        return ERROR_ACCESS_DENIED;
    case FileError::WriteProtected:
        return ERROR_WRITE_PROTECT;
    case FileError::DiskFull:
        return ERROR_DISK_FULL;
    case FileError::NotReady:
        return ERROR_NOT_READY;
    case FileError::Sharing:
        return ERROR_SHARING_VIOLATION;
    case FileError::Other:
        break;
    }
    return DE_ERROR_UNKNOWN;
}

std::vector<std::string> SplitDoubleNullList(const char* list) {
    std::vector<std::string> names;
    if (!list)
        return names;
    while (*list) {
        const size_t n = std::strlen(list);
        names.emplace_back(list, n);
        list += n + 1;
    }
    return names;
}

std::string MakeCollisionName(const std::string& target) {
    const std::string folder = ParentFolder(target);
    const std::string name = LastComponent(target);
    struct stat st {};
    std::string candidate = join(folder, "コピー ～ " + name);
    for (uint32_t i = 2; lstat(candidate.c_str(), &st) == 0; ++i) {
        if (i == 0xFFFFFFFEu)
            return {};
        candidate = join(folder, "コピー (" + std::to_string(i) + ") ～ " + name);
    }
    return candidate;
}

const std::vector<NameMapping>* GetNameMappings(void* handle) {
    return handle ? &static_cast<MappingBlock*>(handle)->mappings : nullptr;
}

void SHFreeNameMappings(void* handle) {
    delete static_cast<MappingBlock*>(handle);
}

int RunFileOperation(SHFILEOPSTRUCTA& op, IFileOperationUi& ui, FileOperationReport* report) {
    FileOperationReport local;
    FileOperationReport& r = report ? *report : local;
    r = FileOperationReport{};
    op.fAnyOperationsAborted = FALSE;
    op.hNameMappings = nullptr;
    Operation operation(op, ui, r);
    const int result = operation.Run();
    op.fAnyOperationsAborted = r.aborted ? TRUE : FALSE;
    if ((op.fFlags & FOF_WANTMAPPINGHANDLE) && !r.renamed.empty()) {
        auto block = std::make_unique<MappingBlock>();
        block->mappings = r.renamed;
        op.hNameMappings = block.release();
    }
    return result;
}

int SHFileOperationA(LPSHFILEOPSTRUCTA op) {
    if (!op)
        return ERROR_INVALID_PARAMETER;
    return RunFileOperation(*op, GetFileOperationUi(), nullptr);
}
