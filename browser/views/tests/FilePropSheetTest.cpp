// The file properties on the headless desktop: the general and picture pages of a JPEG
// picture, a DV still (its creation time the DV bar's recording time, through the shell's
// services) and a folder; a file gone since the view was filled, one above 4 GiB, attributes
// shown and never changed; the sheet's own copy of the thumbnail.
#include "browser/views/FilePropSheet.h"

#include "browser/images/Dib.h"
#include "browser/images/PathUtil.h"
#include "browser/shell/ShellFileOpServices.h"
#include "browser/shell/ShellViewFileServices.h"
#include "browser/views/tests/ViewDialogsFixture.h"
#include "platform/base/ShellInfo.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/tests/Artifacts.h"
#include "tools/dvfixtures/DvFixtures.h"
#include "tools/fixtures-images/ImageFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace viewdlg_test;
namespace fs = std::filesystem;

// The DV bar's part: the recording time of each still it knows (local time).
struct DvTimes : IDvRecordingTimes {
    std::string still;
    FILETIME time{};
    bool GetRecordingTime(const std::string& path, FILETIME& out) override {
        if (path != still)
            return false;
        out = time;
        return true;
    }
};

FILETIME LocalTime(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return ft;
}

// The creation time the page should show: the birth time where the file system keeps one.
std::string BirthText(const std::string& path) {
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
        return "(不明)";
    struct timespec ts {
        time_t(st.stx_btime.tv_sec), long(st.stx_btime.tv_nsec)
    };
    FILETIME ft = FileTimeFromTimespec(ts);
    ToLocalFileTime(ft);
    return FormatFileTime(ft, kFileTimeFormat, 2);
}

void SetUtcWriteTime(const std::string& path, time_t t) {
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FilePropSheetTest : public ViewDialogTest {
  protected:
    void SetUp() override {
        ViewDialogTest::SetUp();
        previous = SetViewFileServices(&shellServices);
        services.dvTimes = &dvTimes;
        SetShellFileOpServices(&services);
    }
    void TearDown() override {
        SetShellFileOpServices(nullptr);
        SetViewFileServices(previous);
        ViewDialogTest::TearDown();
    }

    struct General {
        std::string name, type, location, size, created, modified;
        bool icon = false;
        UINT checks[4]{};
        bool enabled[4]{};
    };
    struct Picture {
        std::string name, type, size, depth;
        bool bitmap = false;
    };
    General ReadGeneral(HWND page) const {
        General g;
        g.name = GetDlgItemTextOf(page, CFileGeneralPage::kDisplayNameId);
        g.type = GetDlgItemTextOf(page, CFileGeneralPage::kTypeNameId);
        g.location = GetDlgItemTextOf(page, CFileGeneralPage::kLocationId);
        g.size = GetDlgItemTextOf(page, CFileGeneralPage::kSizeId);
        g.created = GetDlgItemTextOf(page, CFileGeneralPage::kCreatedId);
        g.modified = GetDlgItemTextOf(page, CFileGeneralPage::kModifiedId);
        g.icon = SendDlgItemMessage(page, CFileGeneralPage::kIconId, STM_GETICON, 0, 0) != 0;
        for (int i = 0; i < 4; ++i) {
            g.checks[i] = IsDlgButtonChecked(page, CFileGeneralPage::kReadOnlyId + i);
            g.enabled[i] = IsWindowEnabled(GetDlgItem(page, CFileGeneralPage::kReadOnlyId + i)) != FALSE;
        }
        return g;
    }
    Picture ReadPicture(HWND page) const {
        Picture p;
        p.name = GetDlgItemTextOf(page, CFilePicturePage::kDisplayNameId);
        p.type = GetDlgItemTextOf(page, CFilePicturePage::kTypeId);
        p.size = GetDlgItemTextOf(page, CFilePicturePage::kSizeId);
        p.depth = GetDlgItemTextOf(page, CFilePicturePage::kDepthId);
        p.bitmap = SendDlgItemMessage(page, CFilePicturePage::kPictureId, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        return p;
    }

    // Opens the sheet for the record, reads the general page, clicks the picture tab, reads
    // that page and closes with OK. `shot` names screenshots of both pages.
    INT_PTR Show(int32_t id, General& g, Picture& p, const std::string& shot = "") {
        CFilePropSheet sheet(frame);
        if (!sheet.Load(store, dir.path(), id))
            return -1;
        Later({[&] {
                   EXPECT_EQ(GetWindowTextOf(dlg), "ファイルのプロパティ");
                   g = ReadGeneral(sheet.m_general.GetSafeHwnd());
                   if (!shot.empty())
                       desktop.WriteWindowPng(dlg, test::ArtifactPath(shot + "-general.png"));
                   // Clicking a check box changes nothing.
                   Click(CFileGeneralPage::kReadOnlyId);
               },
               [&] {
                   EXPECT_EQ(IsDlgButtonChecked(sheet.m_general.GetSafeHwnd(), CFileGeneralPage::kReadOnlyId),
                             g.checks[0]);
                   const RECT tab = sheet.TabRect(1);
                   driver.ClickIn(dlg, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
               },
               [&] {
                   EXPECT_EQ(sheet.GetActiveIndex(), 1);
                   p = ReadPicture(sheet.m_picture.GetSafeHwnd());
                   if (!shot.empty())
                       desktop.WriteWindowPng(dlg, test::ArtifactPath(shot + "-picture.png"));
                   Click(IDOK);
               }});
        return sheet.DoModal();
    }
    HWND Item(int id) const { return ViewDialogTest::Item(id); }
    void Click(int id) {
        // The check boxes are on the page, a child of the sheet.
        HWND target = GetDlgItem(dlg, id);
        if (!target)
            for (HWND child = GetWindow(dlg, GW_CHILD); child && !target;
                 child = GetWindow(child, GW_HWNDNEXT))
                if (IsWindowVisible(child))
                    target = GetDlgItem(child, id);
        ASSERT_NE(target, nullptr) << id;
        RECT r{};
        GetClientRect(target, &r);
        driver.ClickIn(target, r.right / 2, r.bottom / 2);
    }

    CShellViewFileServices shellServices;
    IViewFileServices* previous = nullptr;
    DvTimes dvTimes;
    ShellFileOpServices services;
};

TEST_F(FilePropSheetTest, AJpegPicture) {
    fixtures::JpegOptions o;
    o.exifVersion = 2;
    const std::string path = dir / "IM000001.JPG";
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(160, 120, o)));
    SetUtcWriteTime(path, 1007737170); // 2001-12-07 14:59:30 UTC, 23:59:30 in Tokyo
    const int32_t id = store.AddItem(MakeEngineRecord(dir.path(), "IM000001.JPG"), INT32_MAX);
    ASSERT_EQ(store.GetItem(id)->kind, 1);
    ShellFileInfo info;
    ASSERT_TRUE(GetShellFileInfo(path, info));

    General g;
    Picture p;
    EXPECT_EQ(Show(id, g, p, "properties-jpeg"), IDOK);
    EXPECT_EQ(g.name, "IM000001.JPG");
    EXPECT_EQ(g.type, info.typeName);
    EXPECT_FALSE(g.type.empty());
    EXPECT_EQ(g.location, dir.path());
    EXPECT_EQ(g.size, std::to_string(fs::file_size(path)) + " バイト");
    EXPECT_EQ(g.modified, "2001年12月07日  23:59:30");
    EXPECT_EQ(g.created, BirthText(path));
    EXPECT_TRUE(g.icon);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.checks[i], UINT(BST_UNCHECKED)) << i;
        EXPECT_FALSE(g.enabled[i]) << i;
    }
    EXPECT_EQ(p.name, "IM000001.JPG");
    EXPECT_EQ(p.type, "JPEG フォーマット");
    EXPECT_EQ(p.size, "W: 160 x H: 120");
    EXPECT_EQ(p.depth, std::to_string(store.GetItem(id)->thumbnail->bitCount) + " bit color");
    EXPECT_TRUE(p.bitmap);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(FilePropSheetTest, ADvStillShowsItsRecordingTimeAsCreated) {
    using namespace dvfixtures;
    const std::string path = dir / "CAP00001.dvf";
    ASSERT_TRUE(WriteFile(
        path, MakeDvf(EncodeDvFrame(TestPicture::ColourBars, DvSystem::Ntsc525), DvSystem::Ntsc525)));
    dvTimes.still = path;
    dvTimes.time = LocalTime(2002, 3, 4, 5, 6, 7);
    const int32_t id = store.AddItem(MakeEngineRecord(dir.path(), "CAP00001.dvf"), INT32_MAX);
    const CItemInfo& record = *store.GetItem(id);
    ASSERT_EQ(record.kind, 2);
    ASSERT_NE(record.thumbnail, nullptr);

    General g;
    Picture p;
    EXPECT_EQ(Show(id, g, p, "properties-dvf"), IDOK);
    EXPECT_EQ(g.name, "CAP00001.dvf");
    EXPECT_EQ(g.created, "2002年03月04日  05:06:07");
    EXPECT_EQ(g.size, std::to_string(fs::file_size(path)) + " バイト");
    EXPECT_EQ(p.type, "DVF フォーマット");
    EXPECT_EQ(p.size, "W: " + std::to_string(record.thumbnail->width) +
                          " x H: " + std::to_string(record.thumbnail->height));
    EXPECT_GT(record.thumbnail->width, 0);
    EXPECT_TRUE(p.bitmap);
}

TEST_F(FilePropSheetTest, AFolderAndAFileThatIsNoPicture) {
    const std::string folder = dir.Mkdir("MISC");
    const std::string text = dir.Write(".notes.txt", "hello");
    ASSERT_EQ(chmod(text.c_str(), 0444), 0);
    auto* folderRecord = new CItemInfo;
    folderRecord->name = "MISC";
    const int32_t folderId = store.AddItem(folderRecord, INT32_MAX);
    const int32_t textId = store.AddItem(MakeEngineRecord(dir.path(), ".notes.txt"), INT32_MAX);
    ASSERT_EQ(store.GetItem(textId)->kind, -1);
    ShellFileInfo info;
    ASSERT_TRUE(GetShellFileInfo(folder, info));

    General g;
    Picture p;
    EXPECT_EQ(Show(folderId, g, p, "properties-folder"), IDOK);
    EXPECT_EQ(g.name, "MISC");
    EXPECT_EQ(g.type, info.typeName);
    EXPECT_EQ(g.size, "0 バイト");
    EXPECT_TRUE(g.icon);
    EXPECT_EQ(p.type, "");
    EXPECT_EQ(p.size, "W: - x H: -");
    EXPECT_EQ(p.depth, "- bit color");
    EXPECT_FALSE(p.bitmap);

    EXPECT_EQ(Show(textId, g, p), IDOK);
    EXPECT_EQ(g.size, "5 バイト");
    // Read-only (the owner may not write) and hidden (a leading dot); archive and system
    // exist only on FAT volumes.
    EXPECT_EQ(g.checks[0], UINT(BST_CHECKED));
    EXPECT_EQ(g.checks[1], UINT(BST_CHECKED));
    EXPECT_EQ(g.checks[2], UINT(BST_UNCHECKED));
    EXPECT_EQ(g.checks[3], UINT(BST_UNCHECKED));
    EXPECT_EQ(p.size, "W: - x H: -");
    EXPECT_EQ(p.depth, "- bit color");
    // The sheet showed the attributes; it never changed them.
    struct stat st {};
    ASSERT_EQ(stat(text.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(FilePropSheetTest, AFileGoneSinceTheViewWasFilledAndOneAbove4GiB) {
    const std::string path = dir / "IM000002.JPG";
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(64, 48)));
    const int32_t goneId = store.AddItem(MakeEngineRecord(dir.path(), "IM000002.JPG"), INT32_MAX);
    ASSERT_EQ(unlink(path.c_str()), 0);

    General g;
    Picture p;
    EXPECT_EQ(Show(goneId, g, p), IDOK);
    EXPECT_EQ(g.size, "(不明)");
    EXPECT_EQ(g.created, "(不明)"); // the times start at zero and stay so
    EXPECT_EQ(g.modified, "(不明)");
    for (UINT c : g.checks)
        EXPECT_EQ(c, UINT(BST_UNCHECKED));
    // The picture page shows what the view knew of the picture.
    EXPECT_EQ(p.type, "JPEG フォーマット");
    EXPECT_EQ(p.size, "W: 64 x H: 48");

    const std::string big = dir / "clip.asf";
    const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const uint64_t size = (uint64_t(5) << 30) + 7;
    const bool sized = ftruncate(fd, off_t(size)) == 0;
    close(fd);
    if (!sized)
        GTEST_SKIP() << "this file system cannot hold a file above 4 GiB";
    auto* bigRecord = new CItemInfo;
    bigRecord->name = "clip.asf";
    const int32_t bigId = store.AddItem(bigRecord, INT32_MAX);
    EXPECT_EQ(Show(bigId, g, p), IDOK);
    EXPECT_EQ(g.size, "5368709127 バイト");
}

TEST_F(FilePropSheetTest, TheSheetOwnsItsCopyOfTheThumbnail) {
    const std::string path = dir / "IM000003.JPG";
    ASSERT_TRUE(fixtures::WriteFile(path, fixtures::MakeJpeg(90, 120)));
    const int32_t id = store.AddItem(MakeEngineRecord(dir.path(), "IM000003.JPG"), INT32_MAX);
    CItemInfo* item = store.GetItem(id);
    ASSERT_NE(item->thumbnail, nullptr);
    ASSERT_NE(item->thumbnail->dib, nullptr);
    {
        CFilePropSheet sheet(frame);
        ASSERT_TRUE(sheet.Load(store, dir.path(), id));
        const CDibHolder* copy = sheet.m_record.item.thumbnail;
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->dib, item->thumbnail->dib);
        EXPECT_TRUE(copy->owned);
        EXPECT_EQ(copy->width, 90);
        EXPECT_EQ(copy->height, 120);
        // Loading again replaces the copy (the old one is freed; the leak checker watches).
        ASSERT_TRUE(sheet.Load(store, dir.path(), id));
        EXPECT_NE(sheet.m_record.item.thumbnail->dib, item->thumbnail->dib);
    }
    // The store's own thumbnail is untouched by the sheet's going.
    EXPECT_TRUE(DibValidateHandle(item->thumbnail->dib));
    // A record that is not there shows nothing.
    EXPECT_EQ(CFilePropSheet::ShowFileProperties(store, dir.path(), 999, frame), -1);
}

TEST_F(FilePropSheetTest, TheViewsPropertiesCommandRunsTheSheet) {
    dir.Write("IM000004.JPG");
    auto* record = new CItemInfo;
    record->name = "IM000004.JPG";
    const int32_t id = store.AddItem(record, INT32_MAX);
    std::string shownName;
    Later({[&] {
        HWND page = GetWindow(dlg, GW_CHILD);
        while (page && GetDlgItemTextOf(page, CFileGeneralPage::kDisplayNameId).empty())
            page = GetWindow(page, GW_HWNDNEXT);
        if (page)
            shownName = GetDlgItemTextOf(page, CFileGeneralPage::kDisplayNameId);
        driver.PressKey(VK_ESCAPE);
    }});
    EXPECT_EQ(CFilePropSheet::ShowFileProperties(store, dir.path(), id, frame), IDCANCEL);
    EXPECT_EQ(shownName, "IM000004.JPG");
}

} // namespace
