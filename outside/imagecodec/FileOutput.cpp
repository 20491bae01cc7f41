#include "outside/imagecodec/FileOutput.h"

#include "platform/base/Files.h"

namespace imagecodec {

WriteOutcome WriteFileReplacing(const char* path, const std::vector<BYTE>& bytes) {
    if (!path || !*path)
        return WriteOutcome::Failed;
    const FileError e = ReplaceFileAtomically(path, bytes);
    if (e == FileError::None)
        return WriteOutcome::Ok;
    return e == FileError::DiskFull ? WriteOutcome::DiskFull : WriteOutcome::Failed;
}

} // namespace imagecodec
