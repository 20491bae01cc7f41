#include "browser/shell/ShellNames.h"

#include "browser/images/PathUtil.h"
#include "browser/shell/ShellFileOpServices.h"
#include "platform/base/Files.h"
#include "platform/base/Shortcut.h"
#include "platform/base/Strings.h"

#include <sys/stat.h>

namespace {

constexpr uint32_t kLastTry = 0xFFFFFFFEu;

// Any entry counts, a dangling link included: its name is taken.
bool taken(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : JoinPath(folder, name);
}

void replace_only_name(CFileNameList& list, const std::string& name) {
    list.RemoveAll();
    list.Add(name.c_str());
}

} // namespace

void MakeCopyName(const CFileNameList&, CFileNameList& dst) {
    const char* d = dst.GetAt(0);
    if (!d)
        return;
    const std::string original = d;
    std::string folder, name;
    GetFolderOfPath(original, folder);
    GetFileNameOfPath(original, name);
    std::string candidate = original;
    for (uint32_t i = 1; taken(candidate);) {
        candidate = i == 1 ? in_folder(folder, "コピー ～ " + name)
                           : in_folder(folder, "コピー (" + std::to_string(i) + ") ～ " + name);
        if (++i == kLastTry)
            break;
    }
    if (candidate != original)
        replace_only_name(dst, candidate);
}

void MakeShortcutName(const CFileNameList&, CFileNameList& dst) {
    const char* d = dst.GetAt(0);
    if (!d)
        return;
    std::string folder, name;
    GetFolderOfPath(d, folder);
    GetFileNameOfPath(d, name);
    std::string candidate = in_folder(folder, name + "へのショートカット.lnk");
    for (uint32_t i = 2; i < kLastTry; ++i) {
        if (!taken(candidate))
            break;
        candidate = in_folder(folder, name + "へのショートカット (" + std::to_string(i) + ").lnk");
    }
    replace_only_name(dst, candidate);
}

int CreateShortcuts(const CFileNameList& src, const CFileNameList& links) {
    for (int i = 0; i < src.GetCount(); ++i) {
        const char* link = links.GetAt(i);
        std::string folder;
        GetFolderOfPath(src.GetAt(i), folder);
        if (!link || !CreateShortcut(src.GetAt(i), "", folder.c_str(), 10, link))
            return 1;
    }
    return 0;
}

BOOL CreateShortcut(const char* target, const char* arguments, const char* workingFolder, int showCommand,
                    const char* linkPath) {
    (void)arguments;
    (void)workingFolder;
    (void)showCommand;
    if (!target || !*target || !linkPath || !*linkPath)
        return FALSE;
    return CreateShortcutLink(target, linkPath) == FileError::None ? TRUE : FALSE;
}

BOOL GetItemFileTimes(std::string path, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    if (path.empty() || !PathExists(path))
        return FALSE;
    GetFileTimes(path, creation, lastAccess, lastWrite);
    const ShellFileOpServices& services = GetShellFileOpServices();
    FILETIME recorded{};
    if (creation && services.dvTimes && EndsWithNoCase(path, ".dvf") &&
        services.dvTimes->GetRecordingTime(path, recorded))
        *creation = recorded;
    return TRUE;
}
