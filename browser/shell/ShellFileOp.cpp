#include "browser/shell/ShellFileOp.h"

#include "browser/images/PathUtil.h"
#include "browser/shell/ShellFileOpServices.h"
#include "platform/base/Strings.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace {

std::string without_trailing_slash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string folder_of(const std::string& path) {
    std::string folder;
    GetFolderOfPath(path, folder);
    return folder;
}

std::string name_of(const std::string& path) {
    std::string name;
    GetFileNameOfPath(path, name);
    return name;
}

// Every destination lies in `folder`: the files go where the folder pane has selected, so
// its card-folder rules apply to them.
bool all_in_folder(const char* destination, const std::string& folder) {
    const std::vector<std::string> names = SplitDoubleNullList(destination);
    if (names.empty() || folder.empty())
        return false;
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& n) { return folder_of(n) == without_trailing_slash(folder); });
}

bool is_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

int CShellFileOp::Copy(const char* source, const char* destination, int collide) {
    FILEOP_FLAGS flags = FOF_MULTIDESTFILES | FOF_ALLOWUNDO;
    if (collide)
        flags |= FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE;
    return Execute(FO_COPY, source, destination, flags, nullptr, nullptr);
}

int CShellFileOp::Move(const char* source, const char* destination) {
    return Execute(FO_MOVE, source, destination,
                   FOF_MULTIDESTFILES | FOF_WANTMAPPINGHANDLE | FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS, nullptr,
                   nullptr);
}

int CShellFileOp::Delete(const char* list, BOOL allowUndo, BOOL noConfirm) {
    FILEOP_FLAGS flags = FOF_MULTIDESTFILES;
    if (noConfirm)
        flags |= FOF_NOCONFIRMATION;
    if (allowUndo)
        flags |= FOF_ALLOWUNDO;
    return Execute(FO_DELETE, list, nullptr, flags, nullptr, kDeleteProgressTitle);
}

int CShellFileOp::Rename(const char* source, const char* destination) {
    return Execute(FO_RENAME, source, destination, FOF_MULTIDESTFILES | FOF_ALLOWUNDO, nullptr, nullptr);
}

int CShellFileOp::Execute(UINT function, const char* source, const char* destination, FILEOP_FLAGS flags,
                          void* nameMappings, const char* progressTitle) {
    m_report = FileOperationReport{};
    // Nothing to do for no files: no operation, no undo record, no print-order pass.
    if (!source || !*source)
        return 0;
    const ShellFileOpServices& services = GetShellFileOpServices();
    const bool transfer = function == FO_COPY || function == FO_MOVE;

    // Files that go into the card folder selected in the folder pane follow the card's
    // naming; files that go anywhere else go exactly where the caller says.
    std::unique_ptr<CFileNameList> cardSource, finalNames, builtTargets;
    const char* from = source;
    const char* to = destination;
    bool perform = true;
    IFileOpFolderPane* pane = services.folderPane;
    if (transfer && pane && pane->IsInDcimFolder() && all_in_folder(destination, pane->GetSelectedPath())) {
        cardSource = std::make_unique<CFileNameList>();
        finalNames = std::make_unique<CFileNameList>();
        switch (pane->BuildCardTargetList(source, *cardSource, *finalNames, function)) {
        case CardTargetResult::DirectoryNotFound:
            return 0;
        case CardTargetResult::Cancelled:
            // What was converted before the cancel stays; the card's order is kept in step.
            if (services.printOrder)
                services.printOrder->SyncWithCard(pane->GetSelectedPath());
            return kShellFileOpAborted;
        case CardTargetResult::Failed: {
            if (services.printOrder)
                services.printOrder->SyncWithCard(pane->GetSelectedPath());
            const int code = pane->GetCardError();
            return code > 1 ? code : kShellFileOpCardFailed;
        }
        case CardTargetResult::Nothing:
            perform = false;
            break;
        case CardTargetResult::List:
            builtTargets = std::make_unique<CFileNameList>();
            pane->BuildTargetList(cardSource->GetBlock(), function, *builtTargets);
            from = cardSource->GetBlock();
            to = builtTargets->GetBlock();
            break;
        }
    }

    hwnd = services.mainWindow;
    wFunc = function;
    pFrom = from;
    pTo = to;
    fFlags = flags;
    fAnyOperationsAborted = FALSE;
    hNameMappings = nameMappings;
    lpszProgressTitle = progressTitle;
    int result = 0;
    if (perform) {
        IFileOperationUi& ui = services.ui ? *services.ui : GetFileOperationUi();
        result = RunFileOperation(*this, ui, &m_report);
        if (fAnyOperationsAborted) {
            SHFreeNameMappings(hNameMappings);
            hNameMappings = nullptr;
            pFrom = pTo = nullptr;
            return kShellFileOpAborted;
        }
        SHFreeNameMappings(hNameMappings);
        hNameMappings = nullptr;
    }

    // The names this operation actually wrote: the engine's (after collision renames,
    // without what the user chose to keep), and the files the card conversion made itself.
    CFileNameList written;
    for (const auto& item : m_report.done)
        if (!item.target.empty())
            written.Add(item.target.c_str());
    if (finalNames) {
        std::set<std::string> leftForShell;
        for (const auto& s : SplitDoubleNullList(cardSource->GetBlock()))
            leftForShell.insert(name_of(s));
        const std::vector<std::string> planned =
            SplitDoubleNullList(builtTargets ? builtTargets->GetBlock() : nullptr);
        for (const auto& f : SplitDoubleNullList(finalNames->GetBlock()))
            if (!leftForShell.count(name_of(f)) &&
                std::find(planned.begin(), planned.end(), f) == planned.end())
                written.Add(f.c_str());
    }

    if (services.undo) {
        if (function == FO_COPY) {
            CFileNameList original;
            for (const auto& s : SplitDoubleNullList(source))
                original.Add(s.c_str());
            services.undo->SetUndoInfo(FO_COPY, original, written);
        } else {
            services.undo->ClearUndoInfo();
        }
    }

    // New files of the folder the view shows join its list once.
    if (transfer && services.thumbnails) {
        const std::string shown = without_trailing_slash(services.thumbnails->GetCurrentFolder());
        for (int i = 0; i < written.GetCount(); ++i) {
            const std::string path = written.GetAt(i);
            if (!is_file(path) || folder_of(path) != shown)
                continue;
            const std::string name = name_of(path);
            if (!services.thumbnails->HasItemNamed(name))
                services.thumbnails->AddFile(name);
        }
    }

    // The cut files are gone from their old place: the clipboard forgets them, but only
    // when what it holds now is what was moved.
    if (function == FO_MOVE && services.clipboard) {
        std::set<std::string> moved;
        for (const auto& item : m_report.done)
            moved.insert(item.source);
        const std::vector<std::string> held = services.clipboard->GetFileList();
        if (!held.empty() &&
            std::all_of(held.begin(), held.end(), [&](const std::string& n) { return moved.count(n) > 0; }))
            services.clipboard->Empty(services.mainWindow);
    }

    pFrom = pTo = nullptr;
    if (services.printOrder)
        services.printOrder->SyncWithCard("");
    return result;
}
