// A memory card made of a private folder, the browser's texts and recorders of what the
// print-order code reports.
#pragma once

#include "browser/shell/DpofProgress.h"
#include "browser/shell/DpofReporter.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dpof_test {

namespace fs = std::filesystem;

inline const char kJfif[] = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9";
inline const char kExif2[] = "\xFF\xD8\xFF\xE1\x00\x16"
                             "Exif\x00\x00II*\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xD9";
inline std::string Bytes(const char* p, size_t n) {
    return std::string(p, n - 1);
}
inline std::string Jfif() {
    return Bytes(kJfif, sizeof kJfif);
}
inline std::string Exif2() {
    return Bytes(kExif2, sizeof kExif2);
}

// The card root, with the pictures a test names made below it.
struct Card {
    TempFolder folder;
    std::string root() const { return folder.path(); }
    std::string Add(const std::string& rel, const std::string& content = "x") const {
        return folder.Write(rel, content);
    }
    std::string OrderPath() const { return folder / "MISC/AUTPRINT.MRK"; }
    std::string Order() const { return ReadAll(OrderPath()); }
    void SetOrder(const std::string& bytes) const { folder.Write("MISC/AUTPRINT.MRK", bytes); }
    // Names in MISC other than the order and its backup (temporary files left behind).
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(folder / "MISC", ec)) {
            const std::string n = e.path().filename().string();
            if (n != "AUTPRINT.MRK" && n != "AUTPRINT.bak")
                out.push_back(n);
        }
        return out;
    }
};

struct RecordingReporter : IDpofReporter {
    std::vector<DpofNotice> notices;
    void Report(const DpofNotice& n) override { notices.push_back(n); }
    std::vector<UINT> ids() const {
        std::vector<UINT> out;
        for (auto& n : notices)
            out.push_back(n.textId);
        return out;
    }
};

struct CancellingProgress : IDpofProgress {
    int32_t cancelAt = -1; // Step number that answers "cancelled"
    int32_t range = -1;
    UINT text = 0;
    std::vector<int32_t> steps;
    int ends = 0;
    bool completed = false;
    void Begin(int32_t jobs, UINT textId) override {
        range = jobs;
        text = textId;
    }
    bool Step(int32_t written) override {
        steps.push_back(written);
        return written != cancelAt;
    }
    void End(bool done) override {
        ++ends;
        completed = done;
    }
};

// The browser's bundle, for the whole test program.
class WithTexts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { texts() = LoadResourceLibrary("Fenwright"); }
    static void TearDownTestSuite() {
        if (texts())
            FreeResourceLibrary(texts());
        texts() = nullptr;
    }
    static HINSTANCE& texts() {
        static HINSTANCE t = nullptr;
        return t;
    }
    void SetUp() override { ASSERT_NE(texts(), nullptr) << LastResourceLibraryError(); }
};

inline bool RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace dpof_test
