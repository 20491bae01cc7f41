#include "browser/shell/DriveMonitor.h"

#include "browser/images/PathUtil.h"
#include "browser/shell/DriveMonitorPost.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The entries of a folder; FALSE when it cannot be listed.
bool Entries(const std::string& folder, std::vector<FindData>& out) {
    return ListFolder(folder, out) == FileError::None;
}

// A folder of the card, looked up under its root; none when it is missing or would lead
// out of the root (a symbolic link elsewhere is no part of the card).
bool CardFolder(const std::string& root, const std::string& relative, std::string& out) {
    auto resolved = ResolveNoCase(root, relative);
    if (!resolved)
        return false;
    out = *resolved;
    return true;
}

// TRUE when `folder` has an entry of that name (compared without case).
bool HasEntry(const std::string& folder, const char* name) {
    std::vector<FindData> list;
    if (!Entries(folder, list))
        return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const FindData& e) { return EqualsNoCase(e.name, name); });
}

// PRIVATE/VTF/TITLE stands for TITLE: the first VTF entry decides.
bool HasPrivateTitle(const std::string& root, const std::string& name) {
    std::vector<FindData> list;
    std::string folder, vtf;
    if (!CardFolder(root, name, folder) || !Entries(folder, list))
        return false;
    for (auto& e : list) {
        if (EqualsNoCase(e.name, "VTF"))
            return CardFolder(root, name + "/" + e.name, vtf) && HasEntry(vtf, "TITLE");
    }
    return false;
}

// The DCF folder with the lowest number (100-999) under root/name.
bool FindDcfFolder(const std::string& root, const std::string& name, std::string& out) {
    std::vector<FindData> list;
    std::string resolved;
    if (!CardFolder(root, name, resolved) || !Entries(resolved, list))
        return false;
    const std::string folder = JoinPath(root, name);
    int best = 1000;
    for (auto& e : list) {
        const std::string& n = e.name;
        // The number is the three leading characters read in base 10, and the reading
        // must stop right there: "1000ABCD" reads as 1000, which is no DCF number.
        if (n.size() != 8 || !IsDigit(n[0]) || !IsDigit(n[1]) || !IsDigit(n[2]) || IsDigit(n[3]))
            continue;
        const int number = (n[0] - '0') * 100 + (n[1] - '0') * 10 + (n[2] - '0');
        if (number == 0 || !std::all_of(n.begin() + 3, n.end(), IsNameChar))
            continue;
        if (number >= 100 && number < best) {
            best = number;
            out = JoinPath(folder, n) + "/";
        }
    }
    return best >= 100 && best < 1000;
}

// "IMnnxxxx": capital I and M (this test minds the case), a number from the next two
// characters (a leading digit is enough), four name characters. The number, or 0.
int OldStyleFolderNumber(const std::string& n) {
    if (n.size() != 8 || n[0] != 'I' || n[1] != 'M' || !IsDigit(n[2]))
        return 0;
    const int number = IsDigit(n[3]) ? (n[2] - '0') * 10 + (n[3] - '0') : n[2] - '0';
    if (number == 0 || !std::all_of(n.begin() + 4, n.end(), IsNameChar))
        return 0;
    return number;
}

VolumeKind KindOf(const std::vector<VolumeInfo>& table, const std::string& root, bool& found) {
    for (auto& v : table) {
        if (v.root == root) {
            found = true;
            return v.kind;
        }
    }
    found = false;
    return VolumeKind::Fixed;
}

std::string StripSlashes(std::string root) {
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

} // namespace

CDriveMonitor::CDriveMonitor(HWND window, UINT message, IDriveMonitorSink* sink)
    : m_window(window), m_message(message), m_sink(sink) {
    if (!m_sink) {
        m_ownSink = MakePostingDriveMonitorSink();
        m_sink = m_ownSink.get();
    }
    m_companionRunning = IsCompanionRunning();
}

CDriveMonitor::~CDriveMonitor() {
    Stop();
}

DriveMonitorThread CDriveMonitor::Start(std::string& buffer, BOOL startThread, int interval,
                                        int includeFloppies, int examineFixed) {
    // A running worker reads the options: it has to end before they change.
    Stop();
    m_includeFloppies = includeFloppies;
    m_examineFixed = examineFixed;
    Reset();
    ClearTable();
    ScanAllDrives(FALSE, buffer);
    return startThread ? StartThread(interval) : 0;
}

DriveMonitorThread CDriveMonitor::Start(char* buffer, BOOL startThread, int interval, int includeFloppies,
                                        int examineFixed) {
    std::string text;
    if (buffer)
        text.assign(buffer, strnlen(buffer, MAX_PATH - 1));
    DriveMonitorThread t = Start(text, startThread, interval, includeFloppies, examineFixed);
    if (buffer) {
        if (text.size() >= size_t(MAX_PATH))
            text = kNoCardText;
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return t;
}

void CDriveMonitor::Stop() {
    if (m_workerStarted) {
        m_worker.RequestStop();
        m_worker.Join(INFINITE);
        m_workerStarted = false;
    }
}

void CDriveMonitor::Reset() {
    std::lock_guard<std::mutex> g(m_state);
    m_interval = 500;
    m_hasCard = FALSE;
}

void CDriveMonitor::ClearTable() {
    std::lock_guard<std::mutex> g(m_state);
    m_entries.clear();
    m_kinds.clear();
    m_cardPath.clear();
}

DriveMonitorThread CDriveMonitor::StartThread(int interval) {
    if (m_workerStarted)
        return DriveMonitorThread(this);
    // A zero period would poll without pause.
    m_interval = interval > 0 ? interval : 500;
    if (!m_worker.Start([this](std::stop_token stop) { ThreadProc(stop); }))
        return 0;
    m_workerStarted = true;
    return DriveMonitorThread(this);
}

void CDriveMonitor::Notify(const std::string& text) {
    if (m_sink)
        m_sink->Deliver(m_window, m_message, text);
}

WORD CDriveMonitor::ClassifyDrive(const std::string& root, std::string& cardPathOut, BOOL initialScan,
                                  int includeFloppies, int examineFixed) {
    auto table = GetVolumes(false);
    bool found = false;
    VolumeInfo v;
    v.root = StripSlashes(root);
    v.kind = KindOf(table, v.root, found);
    if (!found)
        return kDriveNoRoot;
    return Classify(v, cardPathOut, initialScan, includeFloppies, examineFixed);
}

WORD CDriveMonitor::Classify(const VolumeInfo& volume, std::string& cardPathOut, BOOL initialScan,
                             int includeFloppies, int examineFixed) {
    if (!::IsFolder(volume.root))
        return kDriveNoRoot;
    switch (volume.kind) {
    case VolumeKind::Network:
        return kDriveRemote;
    case VolumeKind::Optical:
        return kDriveOptical;
    case VolumeKind::Ram:
        return kDriveRam;
    case VolumeKind::Removable:
        if (IsFloppyDrive(volume.root) && includeFloppies != 1)
            return kDriveRemovable;
        if (ProbeCardFolder(volume.root, cardPathOut))
            return kDriveCard;
        if (m_companionRunning && initialScan)
            return kDriveRemovable;
        return IsFloppyDrive(volume.root) ? kDriveFloppy : kDriveRemovable;
    case VolumeKind::Fixed:
    case VolumeKind::System:
        if (examineFixed != 1)
            return kDriveFixed;
        if (volume.kind == VolumeKind::System)
            return kDriveSystem;
        return ProbeCardFolder(volume.root, cardPathOut) ? kDriveCard : kDriveFixed;
    }
    return kDriveUnknown;
}

BOOL CDriveMonitor::ProbeCardFolder(const std::string& root, std::string& out) {
    std::vector<FindData> list;
    if (!Entries(root, list))
        return FALSE;
    bool title = false, misc = false, dcim = false, old = false;
    int lowestOld = 100;
    std::string dcfPath, oldPath;
    // Entries count by name alone, files as well as folders.
    for (auto& e : list) {
        const std::string& name = e.name;
        if (EqualsNoCase(name, "TITLE")) {
            title = true;
        } else if (EqualsNoCase(name, "PRIVATE")) {
            if (HasPrivateTitle(root, name))
                title = true;
        } else if (EqualsNoCase(name, "MISC")) {
            misc = true;
        } else if (EqualsNoCase(name, "DCIM")) {
            if (FindDcfFolder(root, name, dcfPath))
                dcim = true;
        } else if (!dcim) {
            const int number = OldStyleFolderNumber(name);
            if (number > 0) {
                old = true;
                if (number < lowestOld) {
                    lowestOld = number;
                    oldPath = JoinPath(root, name) + "/";
                }
            }
        }
        if (title && misc && dcim) {
            out = dcfPath;
            return TRUE;
        }
    }
    if (title && misc && old) {
        out = oldPath;
        return TRUE;
    }
    return FALSE;
}

// There are no floppy drives to tell apart here.
BOOL CDriveMonitor::IsFloppyDrive(const std::string&) {
    return FALSE;
}

BOOL CDriveMonitor::IsWindowsDrive(const std::string& root) {
    bool found = false;
    return KindOf(GetVolumes(false), StripSlashes(root), found) == VolumeKind::System && found;
}

// Answers as the old test does where the device cannot be asked: no.
BOOL CDriveMonitor::IsRemovableMediaDrive(const std::string&) {
    return FALSE;
}

BOOL CDriveMonitor::IsCompanionRunning() {
    return IsProcessRunning(kCompanionProgram);
}

BOOL CDriveMonitor::IsProcessRunning(const std::string& baseName) {
    // Each process's program: the first argument of its command line, without folder and
    // extension, compared without case.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), IsDigit))
            continue;
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        std::string program;
        std::getline(in, program, '\0');
        auto slash = program.rfind('/');
        if (slash != std::string::npos)
            program.erase(0, slash + 1);
        auto dot = program.rfind('.');
        if (dot != std::string::npos && dot > 0)
            program.erase(dot);
        if (!program.empty() && EqualsNoCase(program, baseName))
            return TRUE;
    }
    return FALSE;
}

std::vector<CDriveMonitor::Entry> CDriveMonitor::GetEntries() {
    std::lock_guard<std::mutex> g(m_state);
    return m_entries;
}

BOOL CDriveMonitor::HasCard() {
    std::lock_guard<std::mutex> g(m_state);
    return m_hasCard;
}

std::string CDriveMonitor::GetCardPath() {
    std::lock_guard<std::mutex> g(m_state);
    return m_cardPath;
}

void CDriveMonitor::ScanAllDrives(BOOL notify, std::string& buffer) {
    auto table = GetVolumes(false);
    if (table.size() > kMaxVolumes)
        table.resize(kMaxVolumes);

    // The preferred volume: the one that holds the path in the buffer. Anything but an
    // absolute path (an earlier "Directory Not Found", say) prefers nothing.
    int preferred = -1;
    if (!buffer.empty() && buffer[0] == '/') {
        VolumeInfo holder;
        if (GetVolumeOfPath(buffer, holder, false)) {
            for (size_t i = 0; i < table.size(); ++i) {
                if (table[i].root == holder.root)
                    preferred = int(i);
            }
        }
    }

    std::vector<Entry> entries(table.size());
    std::vector<VolumeKind> kinds(table.size());
    int wrapped = -1;
    bool chosen = false;
    std::string chosenPath, probed;
    for (size_t i = 0; i < table.size(); ++i) {
        kinds[i] = table[i].kind;
        if (IsFloppyDrive(table[i].root) && m_includeFloppies != 1)
            continue;
        probed.clear();
        const WORD status = Classify(table[i], probed, TRUE, m_includeFloppies, m_examineFixed);
        entries[i] = {table[i].root, status};
        if (chosen || status != kDriveCard)
            continue;
        if (int(i) > preferred) {
            chosen = true;
            chosenPath = probed;
        } else if (wrapped < 0) {
            wrapped = int(i);
            chosenPath = probed;
        }
    }
    const bool found = chosen || wrapped >= 0;
    {
        std::lock_guard<std::mutex> g(m_state);
        m_entries = std::move(entries);
        m_kinds = std::move(kinds);
        m_hasCard = found;
        m_cardPath = found ? chosenPath : std::string();
    }
    const std::string text = found ? chosenPath : std::string(kNoCardText);
    if (notify)
        Notify(text);
    else
        buffer = text;
}

void CDriveMonitor::ThreadProc(std::stop_token stop) {
    std::vector<std::string> known;
    for (auto& e : GetEntries())
        if (!e.root.empty())
            known.push_back(e.root);

    while (!stop.stop_requested()) {
        auto table = GetVolumes(false);
        if (table.size() > kMaxVolumes)
            table.resize(kMaxVolumes);
        std::vector<std::string> now;
        for (auto& v : table)
            now.push_back(v.root);

        if (now != known) {
            std::vector<std::string> appeared, gone;
            for (auto& r : now)
                if (std::find(known.begin(), known.end(), r) == known.end())
                    appeared.push_back(r);
            for (auto& r : known)
                if (std::find(now.begin(), now.end(), r) == now.end())
                    gone.push_back(r);
            known = now;

            // Volumes that went: a card among them is gone.
            for (auto& r : gone) {
                bool wasCard = false;
                {
                    std::lock_guard<std::mutex> g(m_state);
                    for (size_t i = 0; i < m_entries.size(); ++i) {
                        if (m_entries[i].root == r) {
                            wasCard = m_entries[i].status == kDriveCard;
                            m_entries.erase(m_entries.begin() + long(i));
                            m_kinds.erase(m_kinds.begin() + long(i));
                            break;
                        }
                    }
                    if (wasCard) {
                        m_cardPath.clear();
                        m_hasCard = FALSE;
                    }
                }
                if (wasCard)
                    Notify(kNoCardText);
            }

            // Volumes that came: let them settle, then classify them.
            if (!appeared.empty() && CWorkerThread::WaitForStop(stop, m_settleDelay))
                break;
            std::vector<Entry> entries;
            std::vector<VolumeKind> kinds;
            {
                std::lock_guard<std::mutex> g(m_state);
                for (auto& v : table) {
                    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                           [&](const Entry& e) { return e.root == v.root; });
                    entries.push_back(it != m_entries.end() ? *it : Entry{v.root, kDriveUnknown});
                    kinds.push_back(v.kind);
                }
            }
            for (size_t i = 0; i < table.size(); ++i) {
                if (std::find(appeared.begin(), appeared.end(), table[i].root) == appeared.end())
                    continue;
                if (IsFloppyDrive(table[i].root) && m_includeFloppies != 1) {
                    entries[i].root.clear();
                    continue;
                }
                std::string probed;
                entries[i].status = Classify(table[i], probed, FALSE, m_includeFloppies, m_examineFixed);
                bool announce = false;
                {
                    std::lock_guard<std::mutex> g(m_state);
                    if (!m_hasCard && entries[i].status == kDriveCard) {
                        m_hasCard = TRUE;
                        m_cardPath = probed;
                        announce = true;
                    }
                }
                if (announce)
                    Notify(probed);
            }
            std::lock_guard<std::mutex> g(m_state);
            m_entries = std::move(entries);
            m_kinds = std::move(kinds);
        }

        std::string cardPath;
        BOOL hasCard;
        {
            std::lock_guard<std::mutex> g(m_state);
            hasCard = m_hasCard;
            cardPath = m_cardPath;
        }
        if (hasCard) {
            // Is the card still there?
            size_t index = SIZE_MAX;
            VolumeInfo volume;
            {
                std::lock_guard<std::mutex> g(m_state);
                size_t bestLength = 0;
                for (size_t i = 0; i < m_entries.size(); ++i) {
                    const std::string& r = m_entries[i].root;
                    if (!r.empty() && cardPath.compare(0, r.size(), r) == 0 && r.size() >= bestLength &&
                        (r == "/" || cardPath.size() == r.size() || cardPath[r.size()] == '/')) {
                        index = i;
                        bestLength = r.size();
                    }
                }
                if (index != SIZE_MAX) {
                    volume.root = m_entries[index].root;
                    volume.kind = m_kinds[index];
                }
            }
            std::string probed;
            if (index == SIZE_MAX || !ProbeCardFolder(volume.root, probed)) {
                WORD status = index == SIZE_MAX
                                  ? kDriveUnknown
                                  : Classify(volume, probed, FALSE, m_includeFloppies, m_examineFixed);
                {
                    std::lock_guard<std::mutex> g(m_state);
                    if (index != SIZE_MAX && index < m_entries.size() && m_entries[index].root == volume.root)
                        m_entries[index].status = status;
                    m_hasCard = FALSE;
                    m_cardPath.clear();
                }
                Notify(kNoCardText);
            }
        } else {
            // Every entry in use is looked at, not just the first few.
            std::vector<Entry> entries;
            std::vector<VolumeKind> kinds;
            {
                std::lock_guard<std::mutex> g(m_state);
                entries = m_entries;
                kinds = m_kinds;
            }
            for (size_t i = 0; i < entries.size() && !stop.stop_requested(); ++i) {
                const WORD s = entries[i].status;
                if (entries[i].root.empty() ||
                    !(s == kDriveUnknown || s == kDriveRemovable || s == kDriveFixed || s == kDriveRam))
                    continue;
                if (IsFloppyDrive(entries[i].root) && m_includeFloppies != 1)
                    continue;
                std::string probed;
                if (ProbeCardFolder(entries[i].root, probed)) {
                    {
                        std::lock_guard<std::mutex> g(m_state);
                        if (i < m_entries.size() && m_entries[i].root == entries[i].root)
                            m_entries[i].status = kDriveCard;
                        m_hasCard = TRUE;
                        m_cardPath = probed;
                    }
                    Notify(probed);
                    break;
                }
            }
        }
        if (CWorkerThread::WaitForStop(stop, DWORD(m_interval)))
            break;
    }
}
