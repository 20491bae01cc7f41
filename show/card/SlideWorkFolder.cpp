#include "show/card/SlideWorkFolder.h"

#include "platform/base/Strings.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

// Card pictures are a few megabytes; a file larger than this is not a picture of a card.
constexpr size_t kLargestCopy = size_t(512) << 20;

const char* const kPatterns[] = {"*.BMP", "*.JPG", "*.DVF"};

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The regular files of `folder` that a kind of the mask matches, in the order of the
// kinds. A missing folder has none.
FileError MatchingFiles(const std::string& folder, int mask, std::vector<std::string>& names) {
    names.clear();
    if (!IsFolder(folder))
        return PathExists(folder) ? FileError::PathNotFound : FileError::None;
    for (int kind = 0; kind < 3; ++kind) {
        if (!(mask & (1 << kind)))
            continue;
        std::vector<FindData> found;
        const FileError e = FindAll(folder, kPatterns[kind], found);
        if (e != FileError::None)
            return e;
        for (const auto& f : found)
            if (!f.isFolder && !(f.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                names.push_back(f.name);
    }
    return FileError::None;
}

FileError CopyOne(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    const FileError e = ReadFileBytes(from, bytes, kLargestCopy);
    if (e != FileError::None)
        return e;
    return ReplaceFileAtomically(to, bytes);
}

} // namespace

CSlideWorkFolder::~CSlideWorkFolder() {
    RemoveWorkFolder();
}

FileError CSlideWorkFolder::CreateSlideTempFolder(const std::string& sourceFolder, int mask) {
    if (m_path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = Join(tmp && *tmp == '/' ? tmp : "/tmp", "SlideTmp.XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) // a new folder, mode 0700, never one that existed
            return FileErrorFromErrno(errno);
        m_path = buffer.data();
    }
    return CopyMatchingFiles(sourceFolder, m_path, mask);
}

FileError CSlideWorkFolder::RestoreFromWorkFolder(const std::string& targetFolder, int mask) {
    if (m_path.empty())
        return FileError::None;
    return CopyMatchingFiles(m_path, targetFolder, mask);
}

FileError CSlideWorkFolder::RestoreOneFromWorkFolder(const std::string& path) {
    if (m_path.empty())
        return FileError::None;
    std::vector<std::string> names;
    const FileError e = MatchingFiles(m_path, kSlideAllKinds, names);
    if (e != FileError::None)
        return e;
    const std::string wanted = LastComponent(path);
    for (const auto& name : names)
        if (CompareNoCase(name, wanted) == 0)
            return CopyOne(Join(m_path, name), path);
    return FileError::None;
}

FileError CSlideWorkFolder::RemoveWorkFolder() {
    if (m_path.empty())
        return FileError::None;
    FileError first = DeleteMatchingFiles(m_path, kSlideAllKinds);
    if (rmdir(m_path.c_str()) != 0 && first == FileError::None)
        first = FileErrorFromErrno(errno);
    if (first == FileError::None)
        m_path.clear();
    return first;
}

FileError CSlideWorkFolder::CopyMatchingFiles(const std::string& source, const std::string& target, int mask) {
    std::vector<std::string> names;
    FileError e = MatchingFiles(source, mask, names);
    if (e != FileError::None)
        return e;
    for (const auto& name : names)
        if ((e = CopyOne(Join(source, name), Join(target, name))) != FileError::None)
            return e;
    return FileError::None;
}

FileError CSlideWorkFolder::DeleteMatchingFiles(const std::string& folder, int mask) {
    std::vector<std::string> names;
    const FileError e = MatchingFiles(folder, mask, names);
    if (e != FileError::None)
        return e;
    for (const auto& name : names)
        if (unlink(Join(folder, name).c_str()) != 0)
            return FileErrorFromErrno(errno);
    return FileError::None;
}
