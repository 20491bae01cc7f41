// Starting the slide-show program in the test's process on the headless desktop, with
// private settings, runtime folder (instance locks, clipboard) and pictures.
#pragma once

#include "show/MainFrame.h"
#include "show/RavendelApp.h"
#include "show/RavendelView.h"

#include "browser/images/Dib.h"
#include "browser/images/ImageFiles.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/system/MessageBox.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace showtest {

// "<stem><n>.bmp", built by appending (GCC 12 warns wrongly about a literal + string at -O2).
inline std::string SlideName(const char* stem, int n) {
    std::string name(stem);
    name.append(std::to_string(n)).append(".bmp");
    return name;
}

class ShowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        // One runtime folder for the whole test program: the process's link to other
        // processes is made once, in the folder of its first use.
        static TempFolder runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        if (::OpenClipboard(nullptr)) {
            ::EmptyClipboard();
            ::CloseClipboard();
        }
        // A program started from here runs on the headless desktop too.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        if (app_)
            End();
    }

    // Starts the program as its entry does, up to the message loop.
    BOOL Start(std::vector<std::string> args = {}) {
        app_ = std::make_unique<CRavendelApp>();
        std::vector<std::string> all{"Ravendel"};
        all.insert(all.end(), args.begin(), args.end());
        argStore_ = all;
        std::vector<char*> argv;
        for (std::string& a : argStore_)
            argv.push_back(a.data());
        app_->SetCommandLine(int(argv.size()), argv.data());
        return app_->InitInstance();
    }
    void End() {
        if (app_->m_pMainWnd && ::IsWindow(app_->m_pMainWnd->GetSafeHwnd()))
            app_->m_pMainWnd->DestroyWindow();
        driver_.RunUntilIdle();
        // The main window's end posted the quit message that would end the program; a
        // test that starts it again takes it out of the queue.
        MSG quit;
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        app_->ExitInstance();
        app_.reset();
    }
    ravendel::CMainFrame* Frame() const {
        return app_ ? dynamic_cast<ravendel::CMainFrame*>(app_->m_pMainWnd) : nullptr;
    }
    CRavendelView* View() const { return Frame() ? Frame()->GetSlideView() : nullptr; }
    // Starts and runs past the clipboard import.
    CRavendelView* StartAndSettle(std::vector<std::string> args = {}) {
        if (!Start(std::move(args)))
            return nullptr;
        driver_.RunUntilIdle();
        driver_.Advance(CRavendelView::kImportDelayMs);
        driver_.RunUntilIdle();
        return View();
    }

    // A .bmp picture of width x height in the temporary folder.
    std::string Bmp(const std::string& name, int width = 40, int height = 30) {
        const std::string path = pictures_ / name;
        fixtures::WriteFile(path, fixtures::MakeBmp(width, height, 24));
        return path;
    }
    std::string Jpeg(const std::string& name, int width = 48, int height = 32) {
        const std::string path = pictures_ / name;
        fixtures::WriteFile(path, fixtures::MakeJpeg(width, height));
        return path;
    }
    // Puts the files on the clipboard as the browser does before it starts the program.
    static void PutFilesOnClipboard(const std::vector<std::string>& files) {
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::SetClipboardData(CF_HDROP, MakeDropFilesBlock(files));
        ::CloseClipboard();
    }
    static std::vector<std::string> Paths(const CRavendelView& view) {
        std::vector<std::string> out;
        for (int i = 0; i < view.GetSlideCount(); ++i)
            out.push_back(view.GetSlide(i)->path);
        return out;
    }

    TempFolder config_;
    TempFolder pictures_;
    HeadlessDesktop desktop_{1024, 768, 32};
    DesktopDriver driver_{desktop_};
    std::unique_ptr<CRavendelApp> app_;
    std::vector<std::string> argStore_;
};

} // namespace showtest
