// A slide show on folders presented as memory cards (an injected volume table), with the
// program's frame on the headless desktop, its bundle and message boxes that answer at once.
#pragma once

#include "show/card/DpofShow.h"
#include "show/card/tests/TestSlideList.h"

#include "browser/shell/tests/DriveFixtures.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace card_test {

namespace fs = std::filesystem;

constexpr const char* kHeader = "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n\r\n";

// One job as the program writes it.
inline std::string Job(int number, int duration, const std::string& format, const std::string& source) {
    char head[80];
    std::snprintf(head, sizeof head, "[JOB]\r\nPLY PID = %03d\r\nPLY DUR = %03d\r\n", number, duration);
    return std::string(head) + "IMG FMT = " + format + "\r\nIMG SRC = \"" + source + "\"\r\n\r\n";
}

class CardShow : public ::testing::Test {
  protected:
    void SetUp() override {
        texts = LoadResourceLibrary("Ostrafen.dll");
        ASSERT_NE(texts, nullptr) << LastResourceLibraryError();
        program = LoadResourceLibrary("Ravendel");
        ASSERT_NE(program, nullptr) << LastResourceLibraryError();
        AfxSetResourceHandle(program);
        const char* old = std::getenv("TMPDIR");
        savedTmp = old ? old : "";
        hadTmp = old != nullptr;
        setenv("TMPDIR", tmp.path().c_str(), 1);
        desktop.SetAutoAdvance(true);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Ravendel", WS_POPUP | WS_VISIBLE, CRect(100, 100, 509, 306)));
        list.view = frame;
        list.frame = frame;
        driver.RunUntilIdle();
    }
    void TearDown() override {
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        if (hadTmp)
            setenv("TMPDIR", savedTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        AfxSetResourceHandle(nullptr);
    }

    // A card volume with the folders a camera writes.
    std::string MakeCard(const std::string& name, const std::vector<std::string>& more = {}) {
        std::vector<std::string> layout = {"TITLE", "MISC/", "DCIM/100ABCDE/"};
        layout.insert(layout.end(), more.begin(), more.end());
        return volumes.Add("removable", name, layout);
    }
    static std::string Put(const std::string& path, const std::string& content = "jpeg") {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    CDpofShow Show() {
        CDpofShow show(list, texts);
        show.SetFormatProbe([](const std::string&) { return WORD(9); });
        return show;
    }
    static std::string Order(const std::string& card) { return ReadAll(card + "/MISC/AUTPLAY0.MRK"); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.Shown())
            out.push_back(b.text);
        return out;
    }
    std::string Text(UINT id) const {
        std::string t;
        LoadString(texts, id, t);
        return t;
    }
    // The work folders (and folders named like one) in the temporary folder.
    std::vector<std::string> WorkFolders() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp.path()))
            if (e.path().filename().string().rfind("SlideTmp", 0) == 0)
                out.push_back(e.path().filename().string());
        return out;
    }
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> out;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder))
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    RecordingMessageBoxSink boxes;
    drive_test::Volumes volumes;
    TempFolder tmp;
    HINSTANCE texts = nullptr;
    HINSTANCE program = nullptr;
    CFrameWnd* frame = nullptr;
    TestSlideList list;
    std::string savedTmp;
    bool hadTmp = false;
};

} // namespace card_test
