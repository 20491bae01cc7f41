#include "browser/shell/PrintOrder.h"

#include "browser/images/ImageLibraries.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/dpof/DpofFile.h"
#include "browser/shell/dpof/DpofLines.h"
#include "platform/base/Strings.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// Copies of the previous order larger than this are not made (no order comes near it).
constexpr size_t kMaxBackupBytes = 16u << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// The line's key is at its start, after blanks, in any case.
bool HasKey(std::string_view line, std::string_view key) {
    return StartsWithNoCase(TrimLeft(line), key);
}

// The number after the last '=': blanks, an optional sign, then digits up to the first
// other character (none: 0), clamped to 0-999. None when the line has no '='.
std::optional<int32_t> QuantityOf(std::string_view line) {
    const size_t eq = line.rfind('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    std::string_view v = TrimLeft(line.substr(eq + 1));
    bool negative = false;
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    int64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            break;
        n = std::min<int64_t>(n * 10 + (c - '0'), kDpofMaxQuantity + 1);
    }
    if (negative)
        return 0;
    return int32_t(std::min<int64_t>(n, kDpofMaxQuantity));
}

// The picture path of a source line: the text between the first two double quotes after
// the '=', from its first '/' on ("../DCIM/X.JPG" and "./DCIM/X.JPG" both name
// "/DCIM/X.JPG" below the root). None for a line without them.
std::optional<std::string> SourceOf(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const size_t open = line.find('"', eq + 1);
    if (open == std::string_view::npos)
        return std::nullopt;
    const size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view quoted = line.substr(open + 1, close - open - 1);
    const size_t slash = quoted.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    return std::string(quoted.substr(slash));
}

bool IsSourceLine(std::string_view line) {
    std::string_view s = TrimLeft(line);
    if (!s.empty() && s.front() == '<')
        s.remove_prefix(1);
    return StartsWithNoCase(s, "IMG SRC");
}

// "VUQ RGN = BGN" ... "VUQ RGN = END" hold a vendor's own lines.
bool VendorRegionMark(std::string_view line, bool& begins) {
    if (!HasKey(line, "VUQ RGN"))
        return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    const std::string_view v = TrimLeft(line.substr(eq + 1));
    if (StartsWithNoCase(v, "BGN")) {
        begins = true;
        return true;
    }
    if (StartsWithNoCase(v, "END")) {
        begins = false;
        return true;
    }
    return false;
}

std::string ThreeDigits(int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03u", unsigned(std::clamp<int32_t>(n, 0, kDpofMaxQuantity)));
    return buf;
}

// The path of a picture below the root, as the file names it.
std::string BelowRoot(std::string root, const std::string& cardPath) {
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root + cardPath;
}

bool StopsWrite(FileError e) {
    return e == FileError::WriteProtected || e == FileError::DiskFull;
}

void Tell(IDpofReporter* reporter, UINT text, DpofNoticeKind kind, FileError cause) {
    if (!reporter)
        return;
    DpofNotice n;
    n.textId = text;
    n.kind = kind;
    n.cause = cause;
    reporter->Report(n);
}

} // namespace

const char* DpofFormatName(WORD code) {
    switch (code) {
    case 6:
    case 7:
        return "JFIF";
    case 8:
        return "EXIF1 -J";
    case 9:
        return "EXIF2 -J";
    case 16:
    case 17:
        return "EXIF2 -T";
    default:
        return "";
    }
}

CPrintOrder::CPrintOrder() {
    m_probe = [](const std::string& path) {
        WORD record = 0;
        return ProbeImageFormat(path.c_str(), &record);
    };
}

void CPrintOrder::Clear() {
    m_entries.clear();
    m_quantityLast = 0;
}

BOOL CPrintOrder::Read(const std::string& cardRoot, IDpofReporter* reporter) {
    std::string path;
    const FileError where = LocateOrderFile(cardRoot, path);
    if (where == FileError::NotFound || where == FileError::PathNotFound) {
        m_cardRoot = cardRoot;
        Clear();
        return TRUE;
    }
    if (where == FileError::NotReady) {
        Tell(reporter, kDpofNotReadyText, DpofNoticeKind::Warning, where);
        return FALSE;
    }
    CDpofFile file;
    if (where != FileError::None || !file.OpenForReading(path)) {
        const FileError e = where != FileError::None ? where : file.GetError();
        if (e == FileError::NotFound) { // gone between the look-up and the open
            m_cardRoot = cardRoot;
            Clear();
            return TRUE;
        }
        if (e == FileError::NotReady)
            Tell(reporter, kDpofNotReadyText, DpofNoticeKind::Warning, e);
        else
            Tell(reporter, kDpofReadFailedText, DpofNoticeKind::Error, e);
        return FALSE;
    }
    if (!ReadFrom(file, cardRoot)) {
        const FileError e = file.GetError();
        Tell(reporter, e == FileError::NotReady ? kDpofNotReadyText : kDpofReadFailedText,
             e == FileError::NotReady ? DpofNoticeKind::Warning : DpofNoticeKind::Error, e);
        return FALSE;
    }
    return TRUE;
}

BOOL CPrintOrder::ReadFrom(CDpofFile& file, const std::string& cardRoot) {
    std::vector<CDpofEntry> entries;
    int quantityLast = 0;
    std::optional<CDpofEntry> job;
    bool hasPicture = false;
    bool pictureSeen = false; // a picture line of the open job came before
    auto close = [&] {
        // A job that names no picture has nothing to print.
        if (job && hasPicture)
            entries.push_back(std::move(*job));
        job.reset();
        hasPicture = pictureSeen = false;
    };
    bool inVendorRegion = false;
    std::string line;
    bool cut = false;
    while (ReadTextLine(file, line, &cut)) {
        if (cut)
            continue; // longer than any line of the format: not one of its lines
        bool begins = false;
        if (VendorRegionMark(line, begins)) {
            inVendorRegion = begins;
            continue;
        }
        if (inVendorRegion)
            continue;
        if (HasKey(line, "[JOB]")) {
            close();
        } else if (HasKey(line, "PRT PID")) {
            close();
            job.emplace();
        } else if (HasKey(line, "PRT TYP")) {
        } else if (HasKey(line, "PRT QTY")) {
            const auto q = QuantityOf(line);
            if (!job || !q)
                continue;
            job->quantity = *q;
            quantityLast = pictureSeen ? 1 : 0;
        } else if (HasKey(line, "IMG FMT")) {
            if (job)
                pictureSeen = true;
        } else if (IsSourceLine(line)) {
            auto source = SourceOf(line);
            if (!job || !source)
                continue;
            job->cardPath = *source;
            job->place = ResolveCardPicture(cardRoot, job->cardPath, job->path);
            if (job->place == DpofPlace::OnCard)
                job->cardPath = PathBelowRoot(cardRoot, job->path);
            else if (job->place == DpofPlace::Missing)
                job->path = BelowRoot(cardRoot, job->cardPath);
            hasPicture = pictureSeen = true;
        }
    }
    if (file.Failed())
        return FALSE;
    close();
    m_cardRoot = cardRoot;
    m_entries = std::move(entries);
    m_quantityLast = quantityLast;
    return TRUE;
}

bool CPrintOrder::FormatJob(HINSTANCE texts, size_t index, std::string& bytes) {
    const CDpofEntry& e = m_entries[index];
    std::string job, pid, type, qty, format, source;
    if (!LoadString(texts, kDpofJobText, job) || !LoadString(texts, kDpofPidText, pid) ||
        !LoadString(texts, kDpofTypeText, type) || !LoadString(texts, kDpofQtyText, qty) ||
        !LoadString(texts, kDpofFormatText, format) || !LoadString(texts, kDpofSourceText, source) ||
        source.size() < kDpofSourceAt)
        return false;
    const std::string quantityLine = qty + ThreeDigits(e.quantity) + kDpofLineEnd;
    // The picture is opened only where it is on the card.
    const char* name = e.place == DpofPlace::OnCard && m_probe ? DpofFormatName(m_probe(e.path)) : "";
    source.insert(kDpofSourceAt, e.cardPath);
    source = ToUpperAscii(source);

    bytes.append(job).append(kDpofLineEnd);
    bytes.append(pid).append(ThreeDigits(int32_t(index + 1))).append(kDpofLineEnd);
    bytes.append(type).append(kDpofLineEnd);
    if (!m_quantityLast)
        bytes.append(quantityLine);
    bytes.append(format).append(name).append(kDpofLineEnd);
    bytes.append(source).append(kDpofLineEnd);
    if (m_quantityLast)
        bytes.append(quantityLine);
    bytes.append(kDpofLineEnd);
    return true;
}

bool CPrintOrder::Format(HINSTANCE texts, std::string& bytes) {
    bytes.clear();
    for (UINT i = 0; i < kDpofHeaderTextCount; ++i) {
        std::string text;
        if (!LoadString(texts, kDpofHeaderTextFirst + i, text))
            return false;
        bytes.append(text).append(kDpofLineEnd);
    }
    bytes.append(kDpofLineEnd);
    const size_t jobs = std::min(m_entries.size(), size_t(kDpofMaxJobs));
    for (size_t i = 0; i < jobs; ++i)
        if (!FormatJob(texts, i, bytes))
            return false;
    return true;
}

DpofWriteResult CPrintOrder::Write(HINSTANCE texts, IDpofReporter* reporter, IDpofProgress* progress) {
    std::string orderPath, backupPath;
    FileError e = PrepareOrderFolder(m_cardRoot, orderPath, backupPath);
    if (e != FileError::None) {
        Tell(reporter, kDpofWriteFailedText, DpofNoticeKind::Error, e);
        return DpofWriteResult::Failed;
    }
    // The backup: a copy of the previous order. A card that cannot take it cannot take the
    // new order either; without a previous order there is nothing to keep.
    // Only an order file on the card is copied (one that leads off it is replaced, unread).
    std::string existing;
    if (LocateOrderFile(m_cardRoot, existing) == FileError::None) {
        std::vector<uint8_t> old;
        e = ReadFileBytes(existing, old, kMaxBackupBytes);
        if (e == FileError::None)
            e = ReplaceFileAtomically(backupPath, old);
        if (StopsWrite(e)) {
            Tell(reporter, kDpofWriteFailedText, DpofNoticeKind::Error, e);
            return DpofWriteResult::Failed;
        }
    }

    const int32_t jobs = int32_t(std::min(m_entries.size(), size_t(kDpofMaxJobs)));
    bool cancelled = false;
    bool textsMissing = false;
    if (progress)
        progress->Begin(jobs, kDpofWritingText);
    e = ReplaceFileAtomically(orderPath, [&](int fd) {
        CDpofFile file;
        file.AttachForWriting(fd);
        if (!WriteDpofHeader(file, texts)) {
            textsMissing = !file.Failed();
            return false;
        }
        for (int32_t i = 0; i < jobs; ++i) {
            std::string bytes;
            if (!FormatJob(texts, size_t(i), bytes)) {
                textsMissing = true;
                return false;
            }
            if (!file.Write(bytes))
                return false;
            if (progress && !progress->Step(i + 1)) {
                cancelled = true;
                return false;
            }
        }
        return true;
    });
    if (progress)
        progress->End(e == FileError::None);
    if (e == FileError::None)
        return DpofWriteResult::Written;
    if (cancelled)
        return DpofWriteResult::Cancelled;
    Tell(reporter, kDpofWriteFailedText, DpofNoticeKind::Error, textsMissing ? FileError::Other : e);
    return DpofWriteResult::Failed;
}

void CPrintOrder::MergeIntoOrder(const std::vector<CDpofEntry>& dialogList) {
    for (const CDpofEntry& d : dialogList) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const CDpofEntry& o) {
            return o.place != DpofPlace::OffCard && EqualsNoCase(o.cardPath, d.cardPath);
        });
        if (it != m_entries.end()) {
            if (d.quantity != 0)
                it->quantity = std::clamp<int32_t>(d.quantity, 0, kDpofMaxQuantity);
            else
                m_entries.erase(it);
        } else if (d.quantity != 0) {
            CDpofEntry added = d;
            added.quantity = std::clamp<int32_t>(d.quantity, 0, kDpofMaxQuantity);
            added.place = DpofPlace::OnCard;
            m_entries.push_back(std::move(added));
        }
    }
}

size_t CPrintOrder::PurgeMissing() {
    size_t removed = 0;
    for (size_t i = m_entries.size(); i-- > 0;) {
        CDpofEntry& e = m_entries[i];
        if (e.place == DpofPlace::OffCard)
            continue;
        std::string found;
        const DpofPlace place = ResolveCardPicture(m_cardRoot, e.cardPath, found);
        if (place == DpofPlace::Missing) {
            m_entries.erase(m_entries.begin() + ptrdiff_t(i));
            ++removed;
        } else if (place == DpofPlace::OnCard) {
            e.path = found;
            e.place = place;
        }
        // A picture that now resolves off the card is kept as it is and left alone.
        else {
            e.place = place;
            e.path.clear();
        }
    }
    return removed;
}

const CDpofEntry* CPrintOrder::Find(const std::string& cardPath) const {
    for (const CDpofEntry& e : m_entries)
        if (e.place != DpofPlace::OffCard && EqualsNoCase(e.cardPath, cardPath))
            return &e;
    return nullptr;
}

int32_t CPrintOrder::GetTotal() const {
    int32_t total = 0;
    for (const CDpofEntry& e : m_entries)
        total += e.quantity;
    return total;
}
