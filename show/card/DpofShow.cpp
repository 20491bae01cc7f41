#include "show/card/DpofShow.h"

#include "show/card/DriveChoiceDlg.h"
#include "show/card/ProgressPoll.h"
#include "show/card/SlideList.h"
#include "show/card/SlideWorkFolder.h"

#include "browser/images/ImageLibraries.h"
#include "browser/images/PathUtil.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/DriveMonitor.h"
#include "browser/shell/ProgressDlg.h"
#include "browser/shell/dpof/DpofLines.h"
#include "platform/base/Strings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/classlib/Wnd.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/ModalLoop.h"
#include "platform/ui/system/Window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Texts the program quotes where it has no string of its own.
constexpr const char* kNoCardMessage = "メモリカードがありません。";
constexpr const char* kNoOrderText = "ＤＰＯＦファイルがありません。";
constexpr const char* kUnreadableOrderText = "ＤＰＯＦファイルを読み込めませんでした。";
constexpr const char* kLoadCaption = "DPOFの読み込みエラー";
constexpr const char* kSaveCaption = "DPOFへの保存エラー";
constexpr const char* kNoSlidesText = "画像が登録されていません。";
constexpr const char* kCardWriteFailedText = "メモリーカードに書き込めませんでした。";
constexpr const char* kWorkFolderFailedText = "作業フォルダにファイルをコピーできませんでした。";
constexpr const char* kLoadedTitle = "AUTPLAY0.MRK - Ravendel";

constexpr UINT kSaveCaptionId = 210;
constexpr UINT kWriteProtectedId = 211;
constexpr UINT kCardFullId = 212;
constexpr UINT kTooManyId = 213;
constexpr UINT kDiskFullId = 214;
constexpr UINT kNotDcfNameId = 216;
constexpr UINT kNotOnCardId = 217;
constexpr UINT kNotDcfFolderId = 218;
constexpr UINT kBadPathId = 219;
constexpr UINT kNotJpegId = 220;
constexpr UINT kLongNameId = 223;
constexpr UINT kSavingId = 251;
constexpr UINT kJobTextFirst = 21003; // [JOB], PLY PID, PLY DUR, IMG FMT, IMG SRC

constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorWriteProtect = 19;
constexpr DWORD kErrorGenFailure = 31;
constexpr DWORD kErrorDiskFull = 112;

DWORD SystemCode(FileError e) {
    switch (e) {
    case FileError::None:
        return 0;
    case FileError::AccessDenied:
        return kErrorAccessDenied;
    case FileError::WriteProtected:
        return kErrorWriteProtect;
    case FileError::DiskFull:
        return kErrorDiskFull;
    default:
        return kErrorGenFailure;
    }
}

bool IsWriteProtection(FileError e) {
    return e == FileError::WriteProtected || e == FileError::AccessDenied;
}

// The components of a path below the card root, with "." and ".." worked out; false when
// ".." would leave the root.
bool NormaliseBelowRoot(const std::string& path, std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

std::string JoinParts(const std::string& root, const std::vector<std::string>& parts) {
    std::string out = root;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    for (const auto& p : parts)
        out.append(out == "/" ? "" : "/").append(p);
    return out;
}

// The picture a source line names: the text between its first two double quotes, from its
// first '/' on, looked up below the root. Empty when the line is malformed or the path
// would leave the card.
std::string PictureOfSourceLine(const std::string& root, const std::string& line) {
    const size_t open = line.find('"');
    if (open == std::string::npos)
        return {};
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos)
        return {};
    const std::string quoted = line.substr(open + 1, close - open - 1);
    const size_t slash = quoted.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string below = quoted.substr(slash);
    std::vector<std::string> parts;
    if (!NormaliseBelowRoot(below, parts) || parts.empty())
        return {};
    std::string normalised;
    for (const auto& p : parts)
        normalised.append("/").append(p);
    std::string found;
    switch (ResolveCardPicture(root, normalised, found)) {
    case DpofPlace::OnCard:
        return found;
    case DpofPlace::Missing:
        return JoinParts(root, parts); // the list reports the missing file
    case DpofPlace::OffCard:
        break;
    }
    return {};
}

// The number at the end of a line (its last three characters).
int NumberAtEnd(const std::string& line) {
    const size_t from = line.size() > 3 ? line.size() - 3 : 0;
    return ParseDecimal(3, std::string_view(line).substr(from));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StripSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Copies `from` over `to` by replacing it whole.
FileError CopyFileWhole(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    const FileError e = ReadFileBytes(from, bytes, size_t(64) << 20);
    if (e != FileError::None)
        return e;
    return ReplaceFileAtomically(to, bytes);
}

// The order file to write below the root and its backup, the MISC folder made when the
// card has none. Nothing that leads off the card is used.
FileError PrepareAutoPlayFile(const std::string& root, std::string& file, std::string& backup) {
    if (!IsFolder(root))
        return FileError::NotReady;
    std::string misc;
    if (auto found = ResolveNoCase(root, kAutoPlayFolder)) {
        if (!IsFolder(*found))
            return FileError::Other;
        misc = *found;
    } else {
        misc = JoinParts(root, {kAutoPlayFolder});
        if (mkdir(misc.c_str(), 0777) != 0)
            return FileErrorFromErrnoForPath(errno, misc); // EEXIST: a link off the card
    }
    std::string name = kAutoPlayName;
    if (auto found = ResolveNoCase(misc, kAutoPlayName)) {
        if (IsFolder(*found))
            return FileError::Other;
        name = LastComponent(*found);
    }
    file = JoinParts(misc, {name});
    backup = JoinParts(misc, {name.substr(0, name.size() - 3) + "bak"});
    return FileError::None;
}

} // namespace

CDpofShow::CDpofShow(ISlideList& list, HINSTANCE texts) : m_list(list), m_texts(texts) {
    m_probe = [](const std::string& path) {
        WORD record = 0;
        return ProbeImageFormat(path.c_str(), &record);
    };
}

std::string CDpofShow::Text(UINT id) const {
    std::string text;
    LoadString(m_texts, id, text);
    return text;
}

void CDpofShow::Message(const std::string& text, const std::string& caption, UINT type) {
    CWnd* view = m_list.GetViewWnd();
    ::MessageBox(view ? view->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), type);
}

int CDpofShow::MessageId(UINT id, UINT captionId, UINT type) {
    CWnd* view = m_list.GetViewWnd();
    const std::string caption = captionId ? Text(captionId) : std::string();
    return ::MessageBox(view ? view->GetSafeHwnd() : nullptr, Text(id).c_str(), caption.c_str(), type);
}

void CDpofShow::NamedMessage(const std::string& name, UINT textId) {
    Message("[ " + name + " ]" + Text(textId), Text(kSaveCaptionId), MB_ICONEXCLAMATION);
}

void CDpofShow::ReportWriteError(FileError e) {
    if (IsWriteProtection(e))
        MessageId(kWriteProtectedId, 0, MB_ICONEXCLAMATION);
    else if (e == FileError::DiskFull)
        MessageId(kCardFullId, 0, MB_ICONEXCLAMATION);
    else
        Message(kCardWriteFailedText, Text(kSaveCaptionId), MB_ICONEXCLAMATION);
}

bool CDpofShow::IsDcfFileName(const std::string& name) {
    if (name.size() != 12)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    for (size_t i = 4; i < 8; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

const char* CDpofShow::FormatText(WORD code) {
    switch (code) {
    case 6:
    case 7:
        return "JFIF";
    case 8:
        return "EXIF1 -J";
    case 9:
        return "EXIF2 -J";
    default:
        return "";
    }
}

BOOL CDpofShow::FindNextCard(std::string& buffer) {
    CWnd* view = m_list.GetViewWnd();
    CDriveMonitor monitor(view ? view->GetSafeHwnd() : nullptr, kSlideShowCardMessage);
    monitor.Start(buffer, FALSE, 0, 0, 0);
    return buffer != ::kNoCardText ? TRUE : FALSE;
}

std::vector<std::string> CDpofShow::FindCardRoots() {
    std::vector<std::string> roots;
    std::string buffer;
    // The scan goes round the volumes; one more turn than there can be volumes is enough
    // to see the first card again, however the table changes meanwhile.
    for (size_t turn = 0; turn <= kMaxVolumes; ++turn) {
        if (!FindNextCard(buffer))
            break;
        const std::string root = StripSlashes(FindCardRoot(buffer));
        if (std::any_of(roots.begin(), roots.end(),
                        [&](const std::string& r) { return EqualsNoCase(r, root); }))
            break;
        roots.push_back(root);
    }
    return roots;
}

void CDpofShow::LoadDpofShow() {
    std::vector<std::string> roots = FindCardRoots();
    if (roots.empty()) {
        Message(kNoCardMessage, kLoadCaption, MB_ICONEXCLAMATION);
        return;
    }
    std::string root = roots.front();
    if (roots.size() > 1) {
        CDriveChoiceDlg choice(roots, 1, m_texts, m_list.GetViewWnd());
        if (choice.DoModal() != IDOK)
            return;
        root = choice.GetChosen();
    }
    if (ReadAutoPlayFile(root))
        m_list.SetFrameTitle(kLoadedTitle);
}

BOOL CDpofShow::ReadAutoPlayFile(const std::string& root) {
    CDpofFile file;
    auto found = ResolveNoCase(root, std::string(kAutoPlayFolder) + "/" + kAutoPlayName);
    if (!found || !file.OpenForReading(*found)) {
        Message(kNoOrderText, kLoadCaption, MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_list.ClearSlides();
    m_list.DiscardUndo();
    m_list.Repaint();
    SkipDpofHeader(file);

    bool pending = false;
    int duration = 5;
    std::string picture;
    auto flush = [&] {
        // A job that named no picture (or one off the card) adds nothing.
        if (pending && !picture.empty())
            m_list.AddSlide(picture, duration);
        pending = false;
    };
    std::string line;
    while (ReadTextLine(file, line)) {
        if (line.find("[JOB]") != std::string::npos) {
            flush();
            picture.clear();
        } else if (line.find("PLY PID") != std::string::npos) {
            const int number = NumberAtEnd(line);
            pending = number >= 1 && number <= kMaxCardSlides;
        } else if (line.find("PLY DUR") != std::string::npos) {
            duration = NumberAtEnd(line);
        } else if (line.find("IMG FMT") != std::string::npos) {
            // The format is the picture's own business.
        } else if (line.find("IMG SRC") != std::string::npos) {
            picture = PictureOfSourceLine(root, line);
        }
    }
    flush();
    const bool failed = file.Failed();
    file.Close();
    m_list.ScrollToFirst();
    m_list.Repaint();
    if (failed) {
        Message(kUnreadableOrderText, kLoadCaption, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

bool CDpofShow::CheckSlides(const std::string& root, const std::string& slideFolder, int count) {
    for (int i = 0; i < count; ++i) {
        const std::string path = PicturePathOf(m_list.GetSlide(i));
        if (!EndsWithNoCase(path, ".jpg")) {
            NamedMessage(path, kNotJpegId);
            return false;
        }
        if (!IsShortBaseName(path)) {
            NamedMessage(path, kLongNameId);
            return false;
        }
        const std::string below = PathBelowRoot(root, path);
        if (!IsValidDpofPath(below)) {
            NamedMessage(path, kBadPathId);
            return false;
        }
        // The card slide-show folder's own pictures keep the names this program gave them.
        if (EqualsNoCase(FolderOf(path), slideFolder))
            continue;
        const std::string name = LastComponent(path);
        if (!IsDcfFileName(name)) {
            NamedMessage(name, kNotDcfNameId);
            return false;
        }
        std::vector<std::string> parts;
        NormaliseBelowRoot(below, parts);
        const std::string first = parts.size() > 1 ? parts[0] : std::string();
        if (EqualsNoCase(first, "DCIM")) {
            const std::string next = parts.size() > 2 ? parts[1] : std::string();
            if (!IsDcfFolderName(next)) {
                NamedMessage(next, kNotDcfFolderId);
                return false;
            }
        } else if (!IsOldStyleFolderName(first)) {
            NamedMessage(first, kNotDcfNameId);
            return false;
        }
    }
    return true;
}

void CDpofShow::SaveShowToCard() {
    int count = m_list.GetSlideCount();
    if (count == 0) {
        Message(kNoSlidesText, kSaveCaption, MB_ICONEXCLAMATION);
        return;
    }
    const std::vector<std::string> roots = FindCardRoots();
    if (roots.empty()) {
        Message(kNoCardMessage, kSaveCaption, MB_ICONEXCLAMATION);
        return;
    }
    if (count > kMaxCardSlides) {
        if (MessageId(kTooManyId, kSaveCaptionId, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
            return;
        count = kMaxCardSlides;
    }
    m_list.GetShowSettings().dpofOnly = 1;

    // Every slide lies on the card that holds the first one.
    std::string root;
    for (const auto& r : roots)
        if (!PathBelowRoot(r, PicturePathOf(m_list.GetSlide(0))).empty() && r.size() > root.size())
            root = r;
    bool onCard = !root.empty();
    for (int i = 1; onCard && i < count; ++i)
        onCard = !PathBelowRoot(root, PicturePathOf(m_list.GetSlide(i))).empty();
    if (!onCard) {
        MessageId(kNotOnCardId, kSaveCaptionId, MB_ICONEXCLAMATION);
        return;
    }

    std::string folder = JoinParts(root, {"PRIVATE", "TOVA_DSC", "SLIDE1"});
    if (auto found = ResolveNoCase(root, kCardSlideFolder))
        folder = *found;
    if (!CheckSlides(root, folder, count))
        return;

    CSlideWorkFolder work;
    FileError e = work.CreateSlideTempFolder(folder, kSlideJpg);
    if (e != FileError::None) {
        // Nothing on the card has changed yet.
        if (e == FileError::DiskFull)
            MessageId(kDiskFullId, 0, MB_ICONEXCLAMATION);
        else
            Message(kWorkFolderFailedText, Text(kSaveCaptionId), MB_ICONEXCLAMATION);
    } else {
        auto rollBack = [&] {
            CSlideWorkFolder::DeleteMatchingFiles(folder, kSlideJpg);
            work.RestoreFromWorkFolder(folder, kSlideJpg);
        };
        e = CSlideWorkFolder::DeleteMatchingFiles(folder, kSlideJpg);
        for (int i = 0; e == FileError::None && i < count; ++i) {
            const std::string path = PicturePathOf(m_list.GetSlide(i));
            if (EqualsNoCase(FolderOf(path), folder))
                e = work.RestoreOneFromWorkFolder(path);
        }
        if (e != FileError::None) {
            rollBack();
            ReportWriteError(e);
        } else if (!WriteAutoPlayFile(root)) {
            rollBack();
        }
    }
    for (int i = 0; i < m_list.GetSlideCount(); ++i)
        m_list.GetSlide(i).cardCopyPath.clear();
    work.RemoveWorkFolder();
}

BOOL CDpofShow::WriteAutoPlayFile(const std::string& root) {
    m_root = StripSlashes(root);
    std::string path, backup;
    FileError e = PrepareAutoPlayFile(root, path, backup);
    if (e != FileError::None) {
        ReportWriteError(e);
        return FALSE;
    }
    if (PathExists(path)) {
        e = CopyFileWhole(path, backup);
        if (e != FileError::None) {
            ReportWriteError(e);
            return FALSE;
        }
    }
    DWORD jobs = 0;
    e = ReplaceFileAtomically(path, [&](int fd) {
        CDpofFile file;
        file.AttachForWriting(fd);
        if (!WriteDpofHeader(file, m_texts))
            return false;
        jobs = WriteDpofJobs(file);
        return jobs == 0;
    });
    // The new file replaced the old one only if it was complete; otherwise the previous
    // order is still in place.
    if (jobs == kDpofWriteCancelled)
        return FALSE;
    if (e != FileError::None) {
        ReportWriteError(e);
        return FALSE;
    }
    return TRUE;
}

DWORD CDpofShow::WriteDpofJobs(CDpofFile& file) {
    const int count = std::min(m_list.GetSlideCount(), kMaxCardSlides);
    CWnd* frame = m_list.GetFrameWnd();
    CProgressDlg progress(CProgressDlg::Variant::SlideShow);
    const bool shown = progress.Create(frame, m_texts);
    if (shown) {
        progress.SetMessageId(kSavingId);
        progress.SetProgress(0, count);
        progress.ShowWindow(SW_SHOW);
        progress.UpdateWindow();
    }
    std::string texts[5];
    for (int i = 0; i < 5; ++i)
        texts[i] = Text(kJobTextFirst + UINT(i));
    const std::string& root = m_root;

    for (int i = 0; i < count; ++i) {
        const SlideRecord& slide = m_list.GetSlide(i);
        const std::string picture = PicturePathOf(slide);
        char number[16];
        std::string lines[6];
        lines[0] = texts[0];
        std::snprintf(number, sizeof number, "%03u", unsigned(i + 1));
        lines[1] = texts[1] + number;
        std::snprintf(number, sizeof number, "%03u", unsigned(std::clamp(slide.duration, 0, 999)));
        lines[2] = texts[2] + number;
        lines[3] = texts[3] + FormatText(m_probe ? m_probe(picture) : 0);
        std::string source = texts[4];
        const std::string below = PathBelowRoot(root, picture);
        source.insert(std::min<size_t>(13, source.size() > 0 ? source.size() - 1 : 0), below);
        lines[4] = ToUpperAscii(source);
        for (auto& line : lines) {
            if (!file.Write(line + kDpofLineEnd)) {
                if (shown)
                    progress.DestroyWindow();
                return SystemCode(file.GetError());
            }
        }
        if (shown) {
            progress.SetProgress(i + 1, count);
            progress.UpdateWindow();
        }
        if (frame)
            frame->UpdateWindow();
        if (m_jobObserver)
            m_jobObserver(i, shown ? progress.GetSafeHwnd() : nullptr);
        if (shown && PollProgressCancel(progress)) {
            progress.DestroyWindow();
            return kDpofWriteCancelled;
        }
    }
    if (shown) {
        // The finished bar stays a moment, on the window clock. The order file is still
        // open meanwhile: input is dropped, so that no other command (a second save) can
        // start inside this one.
        ModalLoop pause;
        pause
            .SetFilter([](MSG& m) {
                return (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                       (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) ||
                       (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST);
            })
            .SetDeadline(WindowClockMs() + 500)
            .Run();
        progress.DestroyWindow();
    }
    return 0;
}
