#include "browser/shell/DpofEntry.h"

std::string CDpofEntry::GetFileName() const {
    const std::string& from = path.empty() ? cardPath : path;
    const size_t slash = from.find_last_of('/');
    return slash == std::string::npos ? from : from.substr(slash + 1);
}
