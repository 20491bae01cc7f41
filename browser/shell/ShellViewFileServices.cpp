#include "browser/shell/ShellViewFileServices.h"

#include "browser/shell/FileNameList.h"
#include "browser/shell/ShellFileOp.h"
#include "browser/shell/ShellNames.h"

int CShellViewFileServices::Rename(const std::string& from, const std::string& to) {
    CFileNameList source, target;
    source.Add(from.c_str());
    target.Add(to.c_str());
    CShellFileOp op;
    return op.Rename(source.GetBlock(), target.GetBlock());
}

BOOL CShellViewFileServices::GetFileTimes(const std::string& path, FILETIME* creation, FILETIME* lastWrite) {
    return GetItemFileTimes(path, creation, nullptr, lastWrite);
}
