// What the codec binding tests share: a resource module with the message strings, a
// recording message sink, a scratch folder, a full disk and library folders to switch to.
#pragma once

#include "browser/images/ImageMessages.h"

#include "platform/base/Files.h"
#include "platform/base/Library.h"
#include "platform/base/tests/FullDisk.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/base/Memory.h"
#include "platform/resources/BundleWriter.h"
#include "platform/resources/Resources.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace codectest {

using fixtures::Bytes;

inline const char* kAccessText = "ファイルを開けません。";
inline const char* kMemoryText = "メモリが足りません。";
inline const char* kDiskFullText = "ディスクがいっぱいです。";

class Scratch {
  public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Put(const std::string& name, const Bytes& b) const {
        const std::string p = File(name);
        EXPECT_TRUE(fixtures::WriteFile(p, b));
        return p;
    }
    std::vector<std::string> Names() const {
        std::vector<FindData> list;
        ListFolder(path_, list);
        std::vector<std::string> names;
        for (auto& f : list)
            names.push_back(f.name);
        return names;
    }

  private:
    TempFolder folder_;
    const std::string& path_ = folder_.path();
};

inline Bytes ReadAll(const std::string& path) {
    Bytes b;
    ReadFileBytes(path, b, size_t(1) << 30);
    return b;
}

using ::FullDisk;

// Base of the binding tests: message strings in the default resource module, every box
// recorded, and the libraries searched where the test says (the program's folder first).
class CodecTest : public testing::Test {
  protected:
    void SetUp() override {
        BundleWriter w;
        w.AddString(IDS_FILE_ACCESS_ERROR, kAccessText);
        w.AddString(IDS_NO_MEMORY, kMemoryText);
        w.AddString(IDS_DISK_FULL, kDiskFullText);
        std::string error;
        ASSERT_TRUE(w.WriteFile(bundleDir.File("Strings.mqres"), error)) << error;
        module = LoadResourceLibraryFromPath(bundleDir.File("Strings.mqres"));
        ASSERT_NE(module, nullptr);
        AfxSetResourceHandle(module);
    }
    void TearDown() override {
        SetLibrarySearchFolder("");
        AfxSetResourceHandle(nullptr);
        FreeResourceLibrary(module);
    }
    // Every library missing.
    void NoLibraries() { SetLibrarySearchFolder(emptyDir.Path()); }
    // Every library present under its name, none with the expected entries.
    void LibrariesWithoutEntries() {
        for (const char* name : {"libTovaJpeg.so", "libPemberlex.so", "libSorvain.so", "libTrellic.so",
                                 "librotation.so", "libUlmeric32.so"}) {
            std::error_code ec;
            std::filesystem::create_symlink(std::string(MQ_CODEC_FAKES_DIR) + "/libBrennicot.so",
                                            hollowDir.File(name), ec);
        }
        SetLibrarySearchFolder(hollowDir.Path());
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (auto& r : boxes.Shown())
            t.push_back(r.text);
        return t;
    }

    RecordingMessageBoxSink boxes;
    Scratch dir, bundleDir, emptyDir, hollowDir;
    HINSTANCE module = nullptr;
};

} // namespace codectest
