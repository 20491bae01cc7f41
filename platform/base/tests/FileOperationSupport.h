// Helpers of the file-operation tests: double-null lists, trees of random bytes, snapshots
// of a folder's files to compare before and after, and the search for left-over
// temporary files.
#pragma once

#include "RecordingFileOperationUi.h"
#include "TempFolder.h"
#include "platform/base/FileOperation.h"

#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

inline std::string DoubleNull(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) {
        s += n;
        s.push_back('\0');
    }
    s.push_back('\0');
    if (names.empty())
        s.push_back('\0');
    return s;
}

inline std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i += 8) {
        const uint64_t v = gen();
        for (size_t k = 0; k < 8 && i + k < n; ++k)
            s[i + k] = char((v >> (8 * k)) & 0xFF);
    }
    return s;
}

struct OpRun {
    int result = -1;
    bool aborted = false;
    FileOperationReport report;
    std::vector<NameMapping> mappings;
};

inline OpRun RunOp(UINT function, const std::vector<std::string>& from, const std::vector<std::string>& to,
                   FILEOP_FLAGS flags, IFileOperationUi& ui, const char* title = nullptr) {
    const std::string f = DoubleNull(from), t = DoubleNull(to);
    SHFILEOPSTRUCTA op;
    op.wFunc = function;
    op.pFrom = f.c_str();
    op.pTo = to.empty() ? nullptr : t.c_str();
    op.fFlags = flags;
    op.lpszProgressTitle = title;
    OpRun r;
    r.result = RunFileOperation(op, ui, &r.report);
    r.aborted = op.fAnyOperationsAborted != 0;
    if (const auto* m = GetNameMappings(op.hNameMappings))
        r.mappings = *m;
    SHFreeNameMappings(op.hNameMappings);
    return r;
}

// Every file under `root` (relative path -> bytes; a symbolic link as "-> target"; a
// folder as "<dir>").
inline std::map<std::string, std::string> Snapshot(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> m;
    std::error_code ec;
    if (!fs::exists(root, ec))
        return m;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            m[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            m[rel] = "<dir>";
        else
            m[rel] = ReadAll(it->path().string());
    }
    return m;
}

// Names of temporary files ("." + name + "." + six characters) anywhere under root.
inline std::vector<std::string> Temporaries(const std::string& root) {
    namespace fs = std::filesystem;
    static const std::regex pattern(R"(^\..+\.[A-Za-z0-9]{6}$)");
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (std::regex_match(it->path().filename().string(), pattern))
            found.push_back(it->path().string());
    return found;
}

// Every file of `copy` equals the file of the same relative path in `original` (a
// partial file under a final name fails this).
inline bool AllComplete(const std::map<std::string, std::string>& copy,
                        const std::map<std::string, std::string>& original, std::string& bad) {
    for (const auto& [rel, bytes] : copy) {
        auto it = original.find(rel);
        if (it == original.end() || it->second != bytes) {
            bad = rel;
            return false;
        }
    }
    return true;
}

// "" when the two snapshots hold the same files; else the first path that differs.
inline std::string SnapshotDiff(const std::map<std::string, std::string>& a,
                                const std::map<std::string, std::string>& b) {
    for (const auto& [rel, bytes] : a) {
        auto it = b.find(rel);
        if (it == b.end())
            return rel + " only on the left";
        if (it->second != bytes)
            return rel + " differs";
    }
    for (const auto& [rel, bytes] : b)
        if (!a.count(rel))
            return rel + " only on the right";
    return "";
}
