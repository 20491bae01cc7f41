// The card's auto-play order and slide-show folder: what a save writes and a load reads,
// the checks before anything is written, and a card put back as it was when a save fails.
#include "show/card/tests/CardShowFixture.h"

#include "platform/base/tests/FullDisk.h"
#include "platform/base/tests/ScratchVolume.h"
#include "platform/ui/classlib/DialogNavigation.h"
#include "platform/ui/controls/ComboBoxControl.h"

#include <sys/stat.h>
#include <unistd.h>

namespace card_test {
namespace {

TEST_F(CardShow, ASavedShowIsWrittenInTheCardFormAndReadBackTheSame) {
    const std::string card = MakeCard("CARD");
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    const std::string b = Put(card + "/DCIM/100ABCDE/abcd0002.jpg"); // lower case on the card
    const std::string c = Put(card + "/DCIM/100ABCDE/ABCD0003.JPG");
    list.Add(a, 5);
    list.Add(b, 12);
    list.Add(c, 0);
    // A slide whose card copy was made by an earlier save is named by that copy.
    list.GetSlide(2).path = "/home/me/Pictures/holiday.bmp";
    list.GetSlide(2).cardCopyPath = c;

    Show().SaveShowToCard();
    EXPECT_TRUE(Texts().empty()) << Texts()[0];
    const std::string expected = std::string(kHeader) + Job(1, 5, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0001.JPG") +
                                 Job(2, 12, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0002.JPG") +
                                 Job(3, 0, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0003.JPG");
    EXPECT_EQ(Order(card), expected);
    EXPECT_EQ(list.settings.dpofOnly, 1);
    EXPECT_TRUE(list.GetSlide(2).cardCopyPath.empty()) << "cleared after every save";
    EXPECT_FALSE(fs::exists(card + "/MISC/AUTPLAY0.bak")) << "there was no order to keep";
    EXPECT_TRUE(WorkFolders().empty());

    // Read back: the same pictures (found in their case on the card), the same durations.
    TestSlideList read;
    read.view = read.frame = frame;
    read.Add(a); // replaced by the load
    CDpofShow loader(read, texts);
    ASSERT_TRUE(loader.ReadAutoPlayFile(card));
    EXPECT_EQ(read.Listed(), (std::vector<std::pair<std::string, int>>{{a, 5}, {b, 12}, {c, 0}}));
    EXPECT_EQ(read.undoDiscarded, 1);

    // Written again from what was read: byte for byte the same, the first order kept.
    CDpofShow again(read, texts);
    again.SetFormatProbe([](const std::string&) { return WORD(9); });
    again.SaveShowToCard();
    EXPECT_EQ(Order(card), expected);
    EXPECT_EQ(ReadAll(card + "/MISC/AUTPLAY0.bak"), expected);
}

TEST_F(CardShow, TheLoadCommandFindsTheCardAndNamesTheShowInTheTitle) {
    const std::string card = MakeCard("CARD");
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    Put(card + "/MISC/AUTPLAY0.MRK", std::string(kHeader) + Job(1, 7, "JFIF", "../DCIM/100ABCDE/ABCD0001.JPG"));
    Show().LoadDpofShow();
    EXPECT_EQ(list.Listed(), (std::vector<std::pair<std::string, int>>{{a, 7}}));
    EXPECT_EQ(list.title, "AUTPLAY0.MRK - Ravendel");

    // No order on the card: the list stays as it was.
    fs::remove(card + "/MISC/AUTPLAY0.MRK");
    list.title.clear();
    Show().LoadDpofShow();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"ＤＰＯＦファイルがありません。"}));
    EXPECT_EQ(list.GetSlideCount(), 1);
    EXPECT_EQ(list.title, "");

    // No card at all.
    volumes.Remove("CARD");
    boxes.Clear();
    Show().LoadDpofShow();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "メモリカードがありません。");
    EXPECT_EQ(boxes.Shown()[0].caption, "DPOFの読み込みエラー");
}

TEST_F(CardShow, SeveralCardsAreEachListedOnceAndTheUserChoosesOne) {
    const std::string one = MakeCard("ONE");
    volumes.Add("fixed", "DISK", {"DATA/"});
    const std::string two = MakeCard("TWO");
    const std::string three = MakeCard("THREE");
    const std::vector<std::string> roots = Show().FindCardRoots();
    EXPECT_EQ(roots, (std::vector<std::string>{one, two, three}));

    const std::string b = Put(two + "/DCIM/100ABCDE/ABCD0002.JPG");
    Put(two + "/MISC/AUTPLAY0.MRK", std::string(kHeader) + Job(1, 3, "", "../DCIM/100ABCDE/ABCD0002.JPG"));
    std::vector<std::string> offered;
    desktop.WhenIdle([&] {
        HWND dlg = GetActiveWindow();
        const int n = int(SendDlgItemMessage(dlg, 1013, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[512] = {};
            SendDlgItemMessage(dlg, 1013, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            offered.push_back(text);
        }
        SendDlgItemMessage(dlg, 1013, CB_SETCURSEL, 1, 0);
        PostMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    Show().LoadDpofShow();
    EXPECT_EQ(offered, roots);
    EXPECT_EQ(list.Listed(), (std::vector<std::pair<std::string, int>>{{b, 3}}));
}

// A file of another writer, or damaged: what the load takes from it.
struct ReadCase {
    const char* name;
    std::string body; // after the three header lines
    std::vector<std::pair<std::string, int>> slides; // paths below the card root
};

TEST_F(CardShow, OrderFilesOfEveryFormAreReadAsFarAsTheyMakeSense) {
    const std::string card = MakeCard("CARD");
    Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    Put(card + "/DCIM/100ABCDE/ABCD0002.JPG");
    TempFolder outside;
    const std::string secret = outside.Write("SECRET01.JPG");
    fs::create_symlink(outside.path(), card + "/DCIM/OUT");
    fs::create_symlink(secret, card + "/DCIM/100ABCDE/LINK0001.JPG");
    const std::string one = "/DCIM/100ABCDE/ABCD0001.JPG", two = "/DCIM/100ABCDE/ABCD0002.JPG";
    const std::vector<ReadCase> cases = {
        {"plain", Job(1, 4, "JFIF", ".." + one) + Job(2, 6, "JFIF", ".." + two), {{one, 4}, {two, 6}}},
        {"LF line ends and any case",
         "[JOB]\nPLY PID = 001\nPLY DUR = 009\nIMG SRC = \"../dcim/100abcde/abcd0001.jpg\"\n",
         {{one, 9}}},
        {"number 000 and a job without PLY PID are not taken",
         "[JOB]\r\nPLY PID = 000\r\nIMG SRC = \"../DCIM/100ABCDE/ABCD0001.JPG\"\r\n"
         "[JOB]\r\nIMG SRC = \"../DCIM/100ABCDE/ABCD0001.JPG\"\r\n" +
             Job(3, 8, "", ".." + two),
         {{two, 8}}},
        {"durations carry over, 5 before the first",
         "[JOB]\r\nPLY PID = 001\r\nIMG SRC = \"../DCIM/100ABCDE/ABCD0001.JPG\"\r\n" + Job(2, 11, "", ".." + two) +
             "[JOB]\r\nPLY PID = 003\r\nIMG SRC = \"../DCIM/100ABCDE/ABCD0001.JPG\"\r\n",
         {{one, 5}, {two, 11}, {one, 11}}},
        {"a job that names no picture does not repeat the one before",
         Job(1, 2, "", ".." + one) + "[JOB]\r\nPLY PID = 002\r\nPLY DUR = 003\r\n", {{one, 2}}},
        {"malformed source lines are passed over",
         "[JOB]\r\nPLY PID = 001\r\nIMG SRC = ../DCIM/100ABCDE/ABCD0001.JPG\r\n"
         "[JOB]\r\nPLY PID = 002\r\nIMG SRC = \"../DCIM/100ABCDE/ABCD0001.JPG\r\n"
         "[JOB]\r\nPLY PID = 003\r\nIMG SRC = \"ABCD0001.JPG\"\r\n"
         "[JOB]\r\nPLY PID = 004\r\nIMG SRC = \"\"\r\n" +
             Job(5, 1, "", ".." + two),
         {{two, 1}}},
        {"paths are worked out below the root",
         Job(1, 1, "", "../DCIM/./100ABCDE//X/../ABCD0001.JPG"), {{one, 1}}},
        {"paths that leave the card are refused",
         Job(1, 1, "", "../DCIM/../../etc/passwd") + Job(2, 1, "", "../DCIM/OUT/SECRET01.JPG") +
             Job(3, 1, "", "../DCIM/100ABCDE/LINK0001.JPG") + Job(4, 1, "", ".." + two),
         {{two, 1}}},
        {"a picture missing on the card is offered to the list, which reports it",
         Job(1, 1, "", "../DCIM/100ABCDE/GONE0001.JPG"), {}},
        {"lines longer than a line are cut and unknown lines ignored",
         "VUQ RGN = BGN\r\n" + std::string(600, 'x') + "\r\n" + Job(1, 3, "", ".." + one), {{one, 3}}},
        {"an empty order", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(card + "/MISC/AUTPLAY0.MRK", "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = x\r\n" + c.body);
        list.slides.clear();
        list.missing.clear();
        EXPECT_TRUE(Show().ReadAutoPlayFile(card));
        std::vector<std::pair<std::string, int>> expected;
        for (const auto& [p, d] : c.slides)
            expected.emplace_back(card + p, d);
        EXPECT_EQ(list.Listed(), expected);
        for (const auto& m : list.missing)
            EXPECT_EQ(m.rfind(card + "/", 0), 0u) << m << " is not on the card";
    }
    EXPECT_TRUE(Texts().empty());
}

TEST_F(CardShow, PicturesOfTheCardSlideFolderStayThroughTwoSavesAndTheOthersGo) {
    const std::string card = MakeCard("CARD");
    const std::string slideFolder = card + "/PRIVATE/TOVA_DSC/SLIDE1";
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    const std::string i1 = Put(slideFolder + "/IMAGE001.JPG", "one");
    Put(slideFolder + "/IMAGE002.JPG", "two");
    const std::string i3 = Put(slideFolder + "/IMAGE003.JPG", "three");
    Put(slideFolder + "/NOTES.TXT", "kept");
    list.Add(i3, 4);
    list.Add(a, 5);
    list.Add(i1, 6);
    // A folder named like the old fixed work folder is none of this program's business.
    Put(tmp / "SlideTmp/IMAGE001.JPG", "stale");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::string> during;
        mode_t mode = 0;
        CDpofShow show = Show();
        show.SetJobObserver([&](int index, HWND) {
            if (index)
                return;
            for (const auto& n : WorkFolders())
                if (n.rfind("SlideTmp.", 0) == 0) {
                    during.push_back(n);
                    struct stat st{};
                    stat((tmp / n).c_str(), &st);
                    mode = st.st_mode & 0777;
                    // The second save finds the folder as the first left it.
                    EXPECT_EQ(Names(tmp / n),
                              round == 0 ? (std::vector<std::string>{"IMAGE001.JPG", "IMAGE002.JPG", "IMAGE003.JPG"})
                                         : (std::vector<std::string>{"IMAGE001.JPG", "IMAGE003.JPG"}));
                }
        });
        show.SaveShowToCard();
        EXPECT_TRUE(Texts().empty()) << Texts()[0];
        EXPECT_EQ(during.size(), 1u) << "one private work folder per save";
        EXPECT_EQ(mode, 0700u);
        EXPECT_EQ(Names(slideFolder), (std::vector<std::string>{"IMAGE001.JPG", "IMAGE003.JPG", "NOTES.TXT"}));
        EXPECT_EQ(ReadAll(i1), "one");
        EXPECT_EQ(ReadAll(i3), "three");
        EXPECT_EQ(Order(card), std::string(kHeader) +
                                   Job(1, 4, "EXIF2 -J", "../PRIVATE/TOVA_DSC/SLIDE1/IMAGE003.JPG") +
                                   Job(2, 5, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0001.JPG") +
                                   Job(3, 6, "EXIF2 -J", "../PRIVATE/TOVA_DSC/SLIDE1/IMAGE001.JPG"));
        EXPECT_EQ(WorkFolders(), (std::vector<std::string>{"SlideTmp"}));
        EXPECT_EQ(ReadAll(tmp / "SlideTmp/IMAGE001.JPG"), "stale");
    }
}

TEST_F(CardShow, SlidesThatFailACheckStopTheSaveBeforeAnythingIsWritten) {
    const std::string card = MakeCard("CARD", {"IM01ABCD/"});
    const std::string other = MakeCard("OTHER");
    const std::string good = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    Put(card + "/PRIVATE/TOVA_DSC/SLIDE1/IMAGE009.JPG");
    Put(card + "/MISC/AUTPLAY0.MRK", "previous");
    TempFolder disk;
    struct Case {
        const char* name;
        std::string path;
        std::string text; // "" when the save goes through
    };
    const std::vector<Case> cases = {
        {"not on a card", disk.Write("ABCD0001.JPG"), Text(217)},
        {"on another card", Put(other + "/DCIM/100ABCDE/ABCD0002.JPG"), Text(217)},
        {"not a JPEG", Put(card + "/DCIM/100ABCDE/ABCD0003.BMP"), "[ " + card + "/DCIM/100ABCDE/ABCD0003.BMP ]" + Text(220)},
        {"a long name", Put(card + "/DCIM/100ABCDE/ABCD00004.JPG"), "[ " + card + "/DCIM/100ABCDE/ABCD00004.JPG ]" + Text(223)},
        {"a blank in the path", Put(card + "/DCIM/100ABCDE/AB D0005.JPG"), "[ " + card + "/DCIM/100ABCDE/AB D0005.JPG ]" + Text(219)},
        {"not a DCF name", Put(card + "/DCIM/100ABCDE/ABCDE006.JPG"), "[ ABCDE006.JPG ]" + Text(216)},
        {"not a DCF folder", Put(card + "/DCIM/PICTURES/ABCD0007.JPG"), "[ PICTURES ]" + Text(218)},
        {"not an old-style folder", Put(card + "/PHOTOS/ABCD0008.JPG"), "[ PHOTOS ]" + Text(216)},
        {"an old-style folder", Put(card + "/IM01ABCD/ABCD0009.JPG"), ""},
        {"the card slide-show folder's own name", card + "/PRIVATE/TOVA_DSC/SLIDE1/IMAGE009.JPG", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(card + "/PRIVATE/TOVA_DSC/SLIDE1/IMAGE009.JPG");
        list.slides.clear();
        list.Add(good);
        list.Add(c.path);
        Put(card + "/MISC/AUTPLAY0.MRK", "previous");
        boxes.Clear();
        Show().SaveShowToCard();
        if (c.text.empty()) {
            EXPECT_EQ(boxes.Count(), 0u);
            EXPECT_NE(Order(card), "previous");
        } else {
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.text);
            EXPECT_EQ(boxes.Shown()[0].caption, Text(210));
            EXPECT_EQ(Order(card), "previous");
            EXPECT_FALSE(fs::exists(card + "/MISC/AUTPLAY0.bak"));
        }
        fs::remove(card + "/MISC/AUTPLAY0.bak");
        // A refused save deletes nothing; one that goes through removes what the list
        // does not name.
        EXPECT_EQ(fs::exists(card + "/PRIVATE/TOVA_DSC/SLIDE1/IMAGE009.JPG"),
                  !c.text.empty() || c.path.find("SLIDE1") != std::string::npos);
    }

    // Nothing to save, and no card.
    list.slides.clear();
    boxes.Clear();
    Show().SaveShowToCard();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"画像が登録されていません。"}));
    list.Add(good);
    volumes.Remove("CARD");
    volumes.Remove("OTHER");
    boxes.Clear();
    Show().SaveShowToCard();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"メモリカードがありません。"}));
}

TEST_F(CardShow, MoreThan999SlidesAreSavedAsTheFirst999WhenTheUserAgrees) {
    const std::string card = MakeCard("CARD");
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    for (int i = 0; i < 1200; ++i)
        list.Add(a, 1);
    boxes.QueueAnswer(IDNO);
    Show().SaveShowToCard();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(213)}));
    EXPECT_EQ(boxes.Shown()[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_FALSE(fs::exists(card + "/MISC/AUTPLAY0.MRK"));

    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    Show().SaveShowToCard();
    const std::string order = Order(card);
    EXPECT_NE(order.find("PLY PID = 999\r\n"), std::string::npos);
    EXPECT_EQ(order.find("PLY PID = 1000"), std::string::npos);
    size_t jobs = 0;
    for (size_t at = order.find("[JOB]"); at != std::string::npos; at = order.find("[JOB]", at + 1))
        ++jobs;
    EXPECT_EQ(jobs, 999u);
}

TEST_F(CardShow, CancellingTheWriteKeepsThePreviousOrderAndTheFolder) {
    const std::string card = MakeCard("CARD");
    const std::string slideFolder = card + "/PRIVATE/TOVA_DSC/SLIDE1";
    Put(slideFolder + "/IMAGE002.JPG", "two");
    for (int i = 1; i <= 3; ++i)
        list.Add(Put(card + "/DCIM/100ABCDE/ABCD000" + std::to_string(i) + ".JPG"), 1);
    struct Case {
        const char* name;
        bool previous;      // an order on the card before
        bool staleBackup;   // a backup of an earlier day beside it
    };
    for (const Case c : {Case{"with an order", true, false}, Case{"with only an old backup", false, true}}) {
        SCOPED_TRACE(c.name);
        fs::remove(card + "/MISC/AUTPLAY0.MRK");
        fs::remove(card + "/MISC/AUTPLAY0.bak");
        if (c.previous)
            Put(card + "/MISC/AUTPLAY0.MRK", "previous");
        if (c.staleBackup)
            Put(card + "/MISC/AUTPLAY0.bak", "old backup");
        CDpofShow show = Show();
        int jobs = 0;
        show.SetJobObserver([&](int, HWND progress) {
            ++jobs;
            ASSERT_NE(progress, nullptr);
            if (jobs == 2) {
                HWND cancel = GetDlgItem(progress, 1023);
                RECT r{};
                GetClientRect(cancel, &r);
                driver.SetAutoRun(false);
                driver.ClickIn(cancel, r.right / 2, r.bottom / 2);
                driver.SetAutoRun(true);
            }
        });
        show.SaveShowToCard();
        EXPECT_EQ(jobs, 2) << "the write stops after the job the click came in";
        EXPECT_EQ(boxes.Count(), 0u);
        if (c.previous) {
            EXPECT_EQ(Order(card), "previous");
            EXPECT_EQ(ReadAll(card + "/MISC/AUTPLAY0.bak"), "previous");
        } else {
            EXPECT_FALSE(fs::exists(card + "/MISC/AUTPLAY0.MRK")) << "an old backup is not this save's";
            EXPECT_EQ(ReadAll(card + "/MISC/AUTPLAY0.bak"), "old backup");
        }
        EXPECT_EQ(Names(slideFolder), (std::vector<std::string>{"IMAGE002.JPG"}));
        EXPECT_EQ(Names(card + "/MISC").size(), size_t(c.previous ? 2 : 1));
        EXPECT_TRUE(WorkFolders().empty());
    }
}

TEST_F(CardShow, ACardThatFillsUpHalfwayKeepsItsPreviousShow) {
    const std::string card = MakeCard("CARD");
    const std::string slideFolder = card + "/PRIVATE/TOVA_DSC/SLIDE1";
    Put(slideFolder + "/IMAGE002.JPG", "two");
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    for (int i = 0; i < 400; ++i)
        list.Add(a, 1);
    Put(card + "/MISC/AUTPLAY0.MRK", "previous");
    {
        FullDisk full(20000); // the order of 400 jobs needs about 40 kB
        Show().SaveShowToCard();
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(212)}));
    EXPECT_EQ(Order(card), "previous");
    EXPECT_EQ(Names(card + "/MISC"), (std::vector<std::string>{"AUTPLAY0.MRK", "AUTPLAY0.bak"}));
    EXPECT_EQ(Names(slideFolder), (std::vector<std::string>{"IMAGE002.JPG"}));
    EXPECT_EQ(ReadAll(slideFolder + "/IMAGE002.JPG"), "two");
}

// A card of its own file system: full for real, and write-protected.
TEST_F(CardShow, ARealVolumeThatIsFullOrWriteProtected) {
    ScratchVolume volume(1);
    if (!volume.ok())
        GTEST_SKIP() << volume.why();
    const std::string card = volume.path();
    fs::create_directories(card + "/DCIM/100ABCDE");
    fs::create_directories(card + "/MISC");
    Put(card + "/TITLE");
    const std::string slideFolder = card + "/PRIVATE/TOVA_DSC/SLIDE1";
    Put(slideFolder + "/IMAGE002.JPG", "two");
    Put(card + "/MISC/AUTPLAY0.MRK", "previous");
    const std::string a = Put(card + "/DCIM/100ABCDE/ABCD0001.JPG");
    TempFolder tables;
    SetVolumeTableFile(tables.Write("table", "removable\t" + card + "\n"));
    // Fill the card but for a few kilobytes.
    {
        std::ofstream filler(card + "/FILLER.BIN", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), std::streamsize(block.size())))
            ;
    }
    fs::resize_file(card + "/FILLER.BIN", fs::file_size(card + "/FILLER.BIN") - 12288);
    for (int i = 0; i < 400; ++i)
        list.Add(a, 1);
    Show().SaveShowToCard();
    // The FUSE server of a FAT image answers a full disk with EPERM, which cannot be told
    // from a protected card.
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(volume.kind() == "vfat" ? 211 : 212)}));
    EXPECT_EQ(Order(card), "previous");
    EXPECT_EQ(ReadAll(slideFolder + "/IMAGE002.JPG"), "two");

    fs::remove(card + "/FILLER.BIN");
    list.slides.resize(2);
    boxes.Clear();
    Show().SaveShowToCard();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Order(card), std::string(kHeader) + Job(1, 1, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0001.JPG") +
                               Job(2, 1, "EXIF2 -J", "../DCIM/100ABCDE/ABCD0001.JPG"));
    const std::string written = Order(card);

    Put(slideFolder + "/IMAGE002.JPG", "two");
    ASSERT_TRUE(volume.MakeReadOnly());
    boxes.Clear();
    list.slides.resize(1);
    Show().SaveShowToCard();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Text(211)}));
    EXPECT_EQ(Order(card), written);
    EXPECT_EQ(ReadAll(slideFolder + "/IMAGE002.JPG"), "two");
    EXPECT_TRUE(WorkFolders().empty());
    SetVolumeTableFile("");
}

TEST_F(CardShow, AnyFailureIsReportedAndPutsTheCardBack) {
    const std::string card = MakeCard("CARD");
    const std::string slideFolder = card + "/PRIVATE/TOVA_DSC/SLIDE1";
    Put(slideFolder + "/IMAGE001.JPG", "one");
    Put(slideFolder + "/IMAGE002.JPG", "two");
    list.Add(Put(card + "/DCIM/100ABCDE/ABCD0001.JPG"), 1);
    list.Add(slideFolder + "/IMAGE001.JPG", 1);

    // The order file cannot be written for a reason that is neither a full nor a
    // protected card: reported, and the folder's pictures come back.
    fs::create_directories(card + "/MISC/AUTPLAY0.MRK");
    Show().SaveShowToCard();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"メモリーカードに書き込めませんでした。"}));
    EXPECT_EQ(Names(slideFolder), (std::vector<std::string>{"IMAGE001.JPG", "IMAGE002.JPG"}));
    EXPECT_EQ(ReadAll(slideFolder + "/IMAGE002.JPG"), "two");
    EXPECT_TRUE(WorkFolders().empty());
    fs::remove(card + "/MISC/AUTPLAY0.MRK");

    // The work folder cannot be made: the save stops before a card file is deleted.
    Put(card + "/MISC/AUTPLAY0.MRK", "previous");
    setenv("TMPDIR", (tmp / "missing").c_str(), 1);
    boxes.Clear();
    Show().SaveShowToCard();
    setenv("TMPDIR", tmp.path().c_str(), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"作業フォルダにファイルをコピーできませんでした。"}));
    EXPECT_EQ(Names(slideFolder), (std::vector<std::string>{"IMAGE001.JPG", "IMAGE002.JPG"}));
    EXPECT_EQ(Order(card), "previous");

    // The card copy paths are cleared after every save, good or bad.
    for (const auto& s : list.slides)
        EXPECT_TRUE(s->cardCopyPath.empty());
}

TEST(DcfFileName, TheFirstFourAreLettersDigitsOrUnderscoreAndTheNextFourDigits) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"ABCD0001.JPG", true}, {"ab_d1234.jpg", true},  {"_9Z_0000.XYZ", true}, {"ABCD001.JPG", false},
        {"ABCD00001.JPG", false}, {"ABC-0001.JPG", false}, {"ABCDX001.JPG", false}, {"IMAGE001.JPG", false},
        {"", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ(CDpofShow::IsDcfFileName(name), ok) << name;
    EXPECT_STREQ(CDpofShow::FormatText(6), "JFIF");
    EXPECT_STREQ(CDpofShow::FormatText(7), "JFIF");
    EXPECT_STREQ(CDpofShow::FormatText(8), "EXIF1 -J");
    EXPECT_STREQ(CDpofShow::FormatText(9), "EXIF2 -J");
    EXPECT_STREQ(CDpofShow::FormatText(16), "");
    EXPECT_STREQ(CDpofShow::FormatText(3), "");
}

} // namespace
} // namespace card_test
