// The print-order dialog on the headless desktop: a card folder with JPEG pictures and an
// order made here, the view's store holding them selected with their thumbnails; the
// controls driven by clicks and keys, message boxes answered by the recorder, the written
// order read back with the reader.
#include "browser/shell/DpofDlg.h"

#include "browser/shell/DpofWriteProgress.h"
#include "browser/shell/tests/DpofDlgFixtures.h"
#include "browser/shell/tests/DpofFixtures.h"
#include "platform/gfx/Gdi.h"
#include "platform/ui/backend/headless/DesktopDriver.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/tests/Artifacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace dpofdlg_test;
using dpof_test::RunQuietly;
namespace fs = std::filesystem;

class DpofDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(bundle.texts, nullptr) << LastResourceLibraryError();
        folder = card.Mkdir("DCIM/100ABCDE");
        card.Write("DCIM/101ABCDE/IM000009.JPG", "x");
        card.Write("MISC/AUTPRINT.MRK", kOrderOnCard);
        frame = new CFrameWnd;
        ASSERT_TRUE(
            frame->Create(nullptr, "Marlquin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 30, 840, 630)));
        driver.RunUntilIdle();
    }
    void TearDown() override {
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }

    // Runs each step when the dialog's loop next waits; the input a step queues is handled
    // by that loop before the next step.
    void Later(std::vector<std::function<void()>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
        RunStep(shared, 0);
    }
    void RunStep(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t i) {
        if (i >= steps->size())
            return;
        desktop.WhenIdle([this, steps, i] {
            driver.SetAutoRun(false);
            if (!dlg)
                dlg = GetActiveWindow();
            (*steps)[i]();
            RunStep(steps, i + 1);
        });
    }

    HWND Item(int id) const { return GetDlgItem(dlg, id); }
    std::string Text(int id) const { return GetDlgItemTextOf(dlg, id); }
    void Click(int id) {
        RECT r{};
        GetClientRect(Item(id), &r);
        driver.ClickIn(Item(id), r.right / 2, r.bottom / 2);
    }
    // The upper arrow of a spin is the next picture and one print more.
    void Spin(int id, bool upper) {
        RECT r{};
        GetClientRect(Item(id), &r);
        driver.ClickIn(Item(id), r.right / 2, upper ? 2 : r.bottom - 3);
    }
    void SelectAllOfEdit() {
        driver.KeyDown(VK_CONTROL);
        driver.PressKey('A');
        driver.KeyUp(VK_CONTROL);
    }
    // What the dialog shows for the picture chosen.
    struct Shown {
        std::string name;
        std::string quantity;
        bool print;
        bool editEnabled;
        std::string total;
    };
    Shown Now() const {
        const int sel = int(SendMessage(Item(CDpofDlg::kPictureId), CB_GETCURSEL, 0, 0));
        std::string name(64, '\0');
        const LRESULT n = SendMessage(Item(CDpofDlg::kPictureId), CB_GETLBTEXT, WPARAM(intptr_t(sel)),
                                      LPARAM(reinterpret_cast<uintptr_t>(name.data())));
        name.resize(n > 0 ? size_t(n) : 0);
        EXPECT_NE(IsDlgButtonChecked(dlg, CDpofDlg::kPrintId), IsDlgButtonChecked(dlg, CDpofDlg::kNoPrintId));
        return Shown{name, Text(CDpofDlg::kQuantityId),
                     IsDlgButtonChecked(dlg, CDpofDlg::kPrintId) == BST_CHECKED,
                     IsWindowEnabled(Item(CDpofDlg::kQuantityId)) != FALSE, Text(CDpofDlg::kTotalId)};
    }
    void ExpectShown(const char* name, const char* quantity, bool print, const char* total) const {
        const Shown s = Now();
        EXPECT_EQ(s.name, name);
        EXPECT_EQ(s.quantity, quantity);
        EXPECT_EQ(s.print, print);
        EXPECT_EQ(s.editEnabled, print);
        EXPECT_EQ(s.total, total);
    }
    std::string Order() const { return ReadAll(card / "MISC/AUTPRINT.MRK"); }
    // quantity and path below the card root of every job on the card.
    std::vector<std::pair<int32_t, std::string>> OrderOnCard() const {
        CPrintOrder back;
        EXPECT_TRUE(back.Read(card.path(), nullptr));
        std::vector<std::pair<int32_t, std::string>> out;
        for (const CDpofEntry& e : back.GetEntries())
            out.emplace_back(e.quantity, e.cardPath);
        return out;
    }

    HeadlessDesktop desktop;
    DesktopDriver driver{desktop};
    BrowserBundle bundle;
    TempFolder card;
    std::string folder;
    CFrameWnd* frame = nullptr;
    StoreOwner owner;
    CItemStore store;
    RecordingMessageBoxSink boxes;
    HWND dlg = nullptr;
};

using Jobs = std::vector<std::pair<int32_t, std::string>>;

TEST_F(DpofDlgTest, ControlsSetTheQuantitiesAndOkWritesTheOrder) {
    FillStore(store, owner, folder);
    boxes.Clear();
    desktop.SetAutoAdvance(true); // the progress window's pause after the write
    CDpofDlg d(store, folder, frame);
    std::vector<std::string> progressSeen;
    d.SetFormatProbe([&](const std::string& path) {
        // Each job's picture is probed while the progress window is up.
        HWND progress = FindWindow(nullptr, "処理中");
        progressSeen.push_back(
            fs::path(path).filename().string() +
            (progress && IsWindowVisible(progress) ? " " + GetDlgItemTextOf(progress, 1020) : " no window"));
        return WORD(9);
    });
    uint64_t okAt = 0;
    Later({[&] {
               EXPECT_TRUE(IsWindowVisible(dlg));
               EXPECT_EQ(GetWindowTextOf(dlg), "プリント指定");
               EXPECT_EQ(SendMessage(Item(CDpofDlg::kPictureId), CB_GETCOUNT, 0, 0), 3);
               // The first picture is not in the order; the total is the whole order's.
               ExpectShown("IM000001.JPG", "0", false, "5");
               EXPECT_EQ(SendMessage(Item(CDpofDlg::kQuantityId), EM_GETLIMITTEXT, 0, 0), 3);
               desktop.WriteWindowPng(dlg, test::ArtifactPath("dpof-dialog.png"));
               Spin(CDpofDlg::kPictureSpinId, true);
           },
           [&] {
               ExpectShown("IM000002.JPG", "2", true, "5");
               Spin(CDpofDlg::kQuantitySpinId, true);
           },
           [&] {
               ExpectShown("IM000002.JPG", "3", true, "6");
               Click(CDpofDlg::kQuantityId);
           },
           [&] { SelectAllOfEdit(); }, [&] { driver.Type("12"); },
           [&] {
               ExpectShown("IM000002.JPG", "12", true, "15");
               driver.Type("34"); // at most three characters
           },
           [&] {
               ExpectShown("IM000002.JPG", "123", true, "126");
               SelectAllOfEdit();
           },
           [&] { driver.Type("7"); },
           [&] {
               ExpectShown("IM000002.JPG", "7", true, "10");
               Spin(CDpofDlg::kPictureSpinId, false);
           },
           [&] {
               ExpectShown("IM000001.JPG", "0", false, "10");
               EXPECT_FALSE(IsWindowEnabled(Item(CDpofDlg::kQuantitySpinId)));
               Spin(CDpofDlg::kPictureSpinId, false); // not before the first
           },
           [&] {
               ExpectShown("IM000001.JPG", "0", false, "10");
               Click(CDpofDlg::kPrintId);
           },
           [&] {
               ExpectShown("IM000001.JPG", "1", true, "11");
               Spin(CDpofDlg::kQuantitySpinId, false); // never below 1
           },
           [&] {
               ExpectShown("IM000001.JPG", "1", true, "11");
               // The combo box: the last picture.
               Click(CDpofDlg::kPictureId);
           },
           [&] { driver.PressKey(VK_END); }, [&] { driver.PressKey(VK_RETURN); },
           [&] {
               ExpectShown("IM000003.JPG", "0", false, "11");
               Spin(CDpofDlg::kPictureSpinId, true); // not past the last
           },
           [&] {
               ExpectShown("IM000003.JPG", "0", false, "11");
               Click(CDpofDlg::kPrintId);
           },
           [&] {
               Spin(CDpofDlg::kQuantitySpinId, true);
               Spin(CDpofDlg::kQuantitySpinId, true);
           },
           [&] {
               ExpectShown("IM000003.JPG", "3", true, "14");
               EXPECT_EQ(boxes.Count(), 0u);
               okAt = GetTickCount64();
               Click(IDOK);
           }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(d.GetWriteResult(), DpofWriteResult::Written);
    // The order's jobs keep their places; the new pictures come after them.
    EXPECT_EQ(OrderOnCard(), (Jobs{{7, "/DCIM/100ABCDE/IM000002.JPG"},
                                   {3, "/DCIM/101ABCDE/IM000009.JPG"},
                                   {1, "/DCIM/100ABCDE/IM000001.JPG"},
                                   {3, "/DCIM/100ABCDE/IM000003.JPG"}}));
    EXPECT_EQ(ReadAll(card / "MISC/AUTPRINT.bak"), kOrderOnCard);
    EXPECT_NE(Order().find("IMG FMT = EXIF2 -J\r\n<IMG SRC = \"../DCIM/100ABCDE/IM000003.JPG\">\r\n"),
              std::string::npos);
    EXPECT_EQ(progressSeen, (std::vector<std::string>{"IM000002.JPG プリント指定を保存中．．．",
                                                      "IM000009.JPG プリント指定を保存中．．．",
                                                      "IM000001.JPG プリント指定を保存中．．．",
                                                      "IM000003.JPG プリント指定を保存中．．．"}));
    // The progress window stayed its moment after the last job, and is gone.
    EXPECT_GE(GetTickCount64() - okAt, CDpofWriteProgress::kStayMs);
    EXPECT_EQ(FindWindow(nullptr, "処理中"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame->GetSafeHwnd()));
}

TEST_F(DpofDlgTest, ThePreviewShowsTheChosenPictureFittedInItsFrame) {
    FillStore(store, owner, folder);
    CDpofDlg d(store, folder, frame);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto check = [&](const Picture& p) {
        SCOPED_TRACE(p.name);
        RECT f{};
        GetWindowRect(Item(CDpofDlg::kPreviewId), &f);
        InflateRect(&f, -1, -1);
        const LONG side = std::min(f.right - f.left, f.bottom - f.top);
        const POINT centre{(f.left + f.right) / 2, (f.top + f.bottom) / 2};
        EXPECT_NE(desktop.ScreenPixel(centre.x, centre.y), face) << "the thumbnail is drawn";
        // The picture's long side fills the square; beside its short side is the face.
        const bool wide = p.width >= p.height;
        const int shortSide = int(side * std::min(p.width, p.height) / std::max(p.width, p.height));
        const int off = (side - shortSide) / 2;
        if (off > 4) {
            const POINT outside = wide ? POINT{centre.x, centre.y - side / 2 + off / 2}
                                       : POINT{centre.x - side / 2 + off / 2, centre.y};
            const POINT inside =
                wide ? POINT{centre.x - side / 2 + 3, centre.y} : POINT{centre.x, centre.y - side / 2 + 3};
            EXPECT_EQ(desktop.ScreenPixel(outside.x, outside.y), face);
            EXPECT_NE(desktop.ScreenPixel(inside.x, inside.y), face);
        }
        // The frame's border stays drawn around it.
        EXPECT_EQ(desktop.ScreenPixel(f.left - 1, centre.y), GetSysColor(COLOR_WINDOWFRAME));
    };
    Later({[&] {
               check(kPictures[0]);
               Spin(CDpofDlg::kPictureSpinId, true);
           },
           [&] {
               check(kPictures[1]);
               Spin(CDpofDlg::kPictureSpinId, true);
           },
           [&] {
               check(kPictures[2]);
               desktop.WriteWindowPng(dlg, test::ArtifactPath("dpof-dialog-wide.png"));
               // A picture whose record lost its selection has no preview.
               store.Lock();
               for (auto& [id, record] : store.GetItems())
                   if (record->name == kPictures[2].name)
                       record->flags &= ~kItemSelected;
               store.Unlock();
               InvalidateRect(dlg, nullptr, TRUE);
           },
           [&] {
               RECT f{};
               GetWindowRect(Item(CDpofDlg::kPreviewId), &f);
               EXPECT_EQ(desktop.ScreenPixel((f.left + f.right) / 2, (f.top + f.bottom) / 2), face);
               Click(IDCANCEL);
           }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
}

TEST_F(DpofDlgTest, ApplyToAllAndDoNotPrint) {
    FillStore(store, owner, folder);
    desktop.SetAutoAdvance(true);
    CDpofDlg d(store, folder, frame);
    Later({[&] { Click(CDpofDlg::kPrintId); },
           [&] {
               Spin(CDpofDlg::kQuantitySpinId, true);
               Spin(CDpofDlg::kQuantitySpinId, true);
           },
           [&] {
               ExpectShown("IM000001.JPG", "3", true, "8");
               Click(CDpofDlg::kApplyAllId);
           },
           [&] {
               // 3 for each of the three; the other folder's 3 stays in the total.
               ExpectShown("IM000001.JPG", "3", true, "12");
               Spin(CDpofDlg::kPictureSpinId, true);
           },
           [&] {
               ExpectShown("IM000002.JPG", "3", true, "12");
               Click(CDpofDlg::kNoPrintId);
           },
           [&] {
               ExpectShown("IM000002.JPG", "0", false, "9");
               Click(IDOK);
           }});
    EXPECT_EQ(d.DoModal(), IDOK);
    // The picture set to "do not print" leaves the order; the other folder's job stays.
    EXPECT_EQ(OrderOnCard(), (Jobs{{3, "/DCIM/101ABCDE/IM000009.JPG"},
                                   {3, "/DCIM/100ABCDE/IM000001.JPG"},
                                   {3, "/DCIM/100ABCDE/IM000003.JPG"}}));
}

// After OK the order is brought in step with the card the dialog edited: a picture that
// left the card while the dialog was open loses its job.
TEST_F(DpofDlgTest, OkKeepsTheEditedCardInStep) {
    FillStore(store, owner, folder);
    desktop.SetAutoAdvance(true);
    CDpofDlg d(store, folder, frame);
    d.SetFormatProbe([](const std::string&) { return WORD(6); });
    Later({[&] { Click(CDpofDlg::kPrintId); },
           [&] {
               fs::remove(card / "DCIM/101ABCDE/IM000009.JPG");
               Click(IDOK);
           }});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(OrderOnCard(), (Jobs{{2, "/DCIM/100ABCDE/IM000002.JPG"}, {1, "/DCIM/100ABCDE/IM000001.JPG"}}));
    // The backup is the dialog's own write, which the synchronisation replaced.
    const std::string backup = ReadAll(card / "MISC/AUTPRINT.bak");
    EXPECT_NE(backup.find("101ABCDE/IM000009.JPG"), std::string::npos);
    EXPECT_NE(backup.find("100ABCDE/IM000001.JPG"), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(DpofDlgTest, CancelAndEscapeWriteNothing) {
    FillStore(store, owner, folder);
    for (int key : {0, VK_ESCAPE}) {
        SCOPED_TRACE(key ? "Escape" : "Cancel button");
        dlg = nullptr;
        CDpofDlg d(store, folder, frame);
        Later({[&] { Click(CDpofDlg::kPrintId); }, [&] { Click(CDpofDlg::kApplyAllId); },
               [&] {
                   if (key)
                       driver.PressKey(key);
                   else
                       Click(IDCANCEL);
               }});
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        EXPECT_EQ(Order(), kOrderOnCard);
        EXPECT_FALSE(fs::exists(card / "MISC/AUTPRINT.bak"));
        EXPECT_EQ(d.GetWriteResult(), std::nullopt);
    }
}

// The dialog closes before it is shown, after telling why.
TEST_F(DpofDlgTest, NothingToOrderOrAnOrderThatCannotBeRead) {
    struct Case {
        const char* what;
        std::vector<std::string> selected; // beside the three pictures, which are unselected
        bool orderIsFolder;
        std::vector<std::string> texts;
        std::vector<UINT> icons;
    };
    const Case cases[] = {
        {"no picture selected", {}, false, {"プリント指定できる画像がありません。"}, {MB_ICONEXCLAMATION}},
        {"no JPEG picture",
         {"PICTURE.BMP", "LONGNAME01.JPG"},
         false,
         {"[ PICTURE.BMP ] ファイルは、JPEG形式のファイルではありません。",
          "[ LONGNAME01.JPG ] ファイルの名前が長すぎるため、プリント指定できません。",
          "プリント指定できる画像がありません。"},
         {MB_ICONEXCLAMATION, MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}},
        {"the order cannot be read",
         {},
         true,
         {"ファイルを開けないか、読み込みまたは書き込みができませんでした。"},
         {MB_ICONHAND}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItemStore local;
        StoreOwner localOwner;
        FillStore(local, localOwner, folder, c.selected);
        local.ModifyAllFlags(0, kItemSelected);
        local.Lock();
        for (auto& [id, record] : local.GetItems())
            for (const std::string& s : c.selected)
                if (record->name == s)
                    record->flags |= kItemSelected;
        local.Unlock();
        if (c.orderIsFolder) {
            fs::remove(card / "MISC/AUTPRINT.MRK");
            fs::create_directories(card / "MISC/AUTPRINT.MRK");
        }
        boxes.Clear();
        bool shown = false;
        desktop.WhenIdle([&] { shown = true; });
        // As the thumbnail view opens it: over the view, a child of the frame.
        CWnd view;
        ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame, 59648));
        EXPECT_EQ(CDpofDlg::ShowForView(local, folder, &view), IDCANCEL);
        view.DestroyWindow();
        const auto seen = boxes.Shown();
        ASSERT_EQ(seen.size(), c.texts.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.texts[i]);
            EXPECT_EQ(seen[i].caption, "Marlquin");
            EXPECT_EQ(seen[i].type, MB_OK | c.icons[i]);
            EXPECT_EQ(seen[i].owner, frame->GetSafeHwnd()) << "the dialog was never shown";
        }
        EXPECT_FALSE(shown) << "no loop waited: the dialog never ran";
        driver.RunUntilIdle();
        EXPECT_TRUE(IsWindowEnabled(frame->GetSafeHwnd()));
        if (c.orderIsFolder) {
            fs::remove(card / "MISC/AUTPRINT.MRK");
            card.Write("MISC/AUTPRINT.MRK", kOrderOnCard);
        }
    }
}

TEST_F(DpofDlgTest, CancelInTheProgressWindowKeepsThePreviousOrder) {
    FillStore(store, owner, folder);
    CDpofDlg d(store, folder, frame);
    int probes = 0;
    d.SetFormatProbe([&](const std::string&) {
        if (++probes == 1) {
            // The user presses the progress window's cancel button during the first job.
            HWND progress = FindWindow(nullptr, "処理中");
            EXPECT_NE(progress, nullptr);
            if (progress) {
                RECT r{};
                GetClientRect(GetDlgItem(progress, CDpofWriteProgress::kCancelId), &r);
                driver.ClickIn(GetDlgItem(progress, CDpofWriteProgress::kCancelId), r.right / 2,
                               r.bottom / 2);
            }
        }
        return WORD(6);
    });
    Later({[&] { Click(CDpofDlg::kPrintId); }, [&] { Click(IDOK); }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.GetWriteResult(), DpofWriteResult::Cancelled);
    EXPECT_EQ(probes, 1) << "the write stopped after the job the cancel came in";
    EXPECT_EQ(Order(), kOrderOnCard);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(FindWindow(nullptr, "処理中"), nullptr);
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(card / "MISC"))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"AUTPRINT.MRK", "AUTPRINT.bak"}));
}

TEST_F(DpofDlgTest, AThousandPicturesAreAskedAbout) {
    // An order of 999 jobs of pictures that are gone from the card, and one of this folder.
    std::string order = "[HDR]\r\n\r\n\r\n\r\n";
    for (int i = 1; i <= 999; ++i) {
        char line[160];
        std::snprintf(
            line, sizeof line,
            "[JOB]\r\nPRT PID = %03d\r\nPRT QTY = 001\r\n<IMG SRC = \"../DCIM/102ABCDE/IM%06d.JPG\">\r\n", i,
            i);
        order += line;
    }
    card.Write("MISC/AUTPRINT.MRK", order);
    FillStore(store, owner, folder);
    desktop.SetAutoAdvance(true);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        dlg = nullptr;
        boxes.Clear();
        boxes.QueueAnswer(answer);
        CDpofDlg d(store, folder, frame);
        d.SetFormatProbe([](const std::string&) { return WORD(6); });
        std::vector<std::function<void()>> steps{[&] { Click(CDpofDlg::kPrintId); }, [&] { Click(IDOK); }};
        if (answer == IDNO)
            steps.push_back([&] {
                // Back in the dialog, nothing written.
                EXPECT_TRUE(IsWindowVisible(dlg));
                EXPECT_TRUE(Order() == order);
                Click(IDCANCEL);
            });
        Later(steps);
        const INT_PTR result = d.DoModal();
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].caption, "プリント指定");
        EXPECT_EQ(
            boxes.Shown()[0].text,
            "1000枚以上の画像をプリント指定することはできません。\nこのまま９９９枚までの保存を続けますか？");
        EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION));
        if (answer == IDNO) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(Order() == order);
            continue;
        }
        EXPECT_EQ(result, IDOK);
        // 999 jobs were written (the new picture, the thousandth, was not); the
        // synchronisation that follows drops the pictures that are not on the card, which
        // leaves room for it. Its backup is the file of 999 jobs it replaced.
        const std::string backup = ReadAll(card / "MISC/AUTPRINT.bak");
        EXPECT_NE(backup.find("PRT PID = 999"), std::string::npos);
        EXPECT_EQ(backup.find("100ABCDE/IM000001.JPG"), std::string::npos);
        EXPECT_EQ(OrderOnCard(), (Jobs{{1, "/DCIM/100ABCDE/IM000001.JPG"}}));
    }
}

// A write-protected card: the user is told, the card keeps its order.
TEST_F(DpofDlgTest, AReadOnlyCardKeepsItsOrder) {
    if (!RunQuietly("command -v mkfs.vfat") || !RunQuietly("command -v fusefat") || !fs::exists("/dev/fuse"))
        GTEST_SKIP() << "mkfs.vfat, fusefat or /dev/fuse missing: cannot mount a FAT card image here";
    TempFolder t;
    const std::string image = t / "card.img", mount = t.Mkdir("mnt");
    ASSERT_TRUE(RunQuietly("mkfs.vfat -C " + image + " 4096"));
    if (!RunQuietly("fusefat -o rw+ " + image + " " + mount))
        GTEST_SKIP() << "mounting a FUSE file system is not permitted here";
    fs::create_directories(mount + "/DCIM/100ABCDE");
    fs::create_directories(mount + "/MISC");
    std::ofstream(mount + "/MISC/AUTPRINT.MRK", std::ios::binary) << kOrderOnCard;
    {
        // The pictures are made on the card while it can be written.
        StoreOwner o;
        CItemStore s;
        FillStore(s, o, mount + "/DCIM/100ABCDE");
    }
    ASSERT_TRUE(RunQuietly("fusermount -u " + mount));
    ASSERT_TRUE(RunQuietly("fusefat -o ro " + image + " " + mount));
    struct Unmount {
        std::string m;
        ~Unmount() { RunQuietly("fusermount -u " + m); }
    } unmount{mount};

    // The records and thumbnails of the pictures now on the read-only card.
    StoreOwner o;
    CItemStore s;
    FillStore(s, o, t.Mkdir("copy"));
    o.folder = mount + "/DCIM/100ABCDE";
    boxes.Clear();
    CDpofDlg d(s, o.folder, frame);
    Later({[&] { Click(CDpofDlg::kPrintId); }, [&] { Click(IDOK); }});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(d.GetWriteResult(), DpofWriteResult::Failed);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              "ファイルを書き込めませんでした。\nメディアが書き込み禁止になっているか、"
              "空き容量が不足しているか、変換ライブラリが見つかりません。");
    EXPECT_EQ(boxes.Shown()[0].caption, "Marlquin");
    EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_OK | MB_ICONHAND));
    EXPECT_EQ(ReadAll(mount + "/MISC/AUTPRINT.MRK"), kOrderOnCard);
}

} // namespace
