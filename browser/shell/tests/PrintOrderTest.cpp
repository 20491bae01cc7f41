#include "browser/shell/PrintOrder.h"

#include "browser/shell/DpofCard.h"
#include "browser/shell/DpofCardSync.h"
#include "browser/shell/DpofSelection.h"
#include "browser/shell/dpof/DpofFile.h"
#include "browser/shell/tests/DpofFixtures.h"

#include <unistd.h>

namespace {

using namespace dpof_test;

const std::string kHeader = "[HDR]\r\n"
                            "GEN REV = 01.10\r\n"
                            "GEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n"
                            "\r\n";

// One job as the file carries it, quantity before or after the picture lines.
std::string Job(int number, int quantity, const std::string& format, const std::string& source,
                bool quantityLast = false) {
    char pid[32], qty[32];
    std::snprintf(pid, sizeof pid, "PRT PID = %03d\r\n", number);
    std::snprintf(qty, sizeof qty, "PRT QTY = %03d\r\n", quantity);
    std::string s = "[JOB]\r\n";
    s += pid;
    s += "PRT TYP = STD\r\n";
    if (!quantityLast)
        s += qty;
    s += "IMG FMT = " + format + "\r\n";
    s += "<IMG SRC = \"../" + source + "\">\r\n";
    if (quantityLast)
        s += qty;
    s += "\r\n";
    return s;
}

struct Got {
    int32_t quantity;
    std::string cardPath;
    DpofPlace place;
    bool operator==(const Got&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Got& g) {
    return o << g.quantity << " " << g.cardPath << " " << int(g.place);
}

std::vector<Got> Entries(const CPrintOrder& order) {
    std::vector<Got> out;
    for (const CDpofEntry& e : order.GetEntries())
        out.push_back({e.quantity, e.cardPath, e.place});
    return out;
}

class PrintOrderTest : public WithTexts {
  protected:
    void SetUp() override {
        WithTexts::SetUp();
        card.Add("DCIM/100ABCDE/IM000001.JPG", Jfif());
        card.Add("DCIM/100ABCDE/IM000002.JPG", Exif2());
        card.Add("DCIM/101abcde/im000003.jpg", "not a picture");
        card.folder.Mkdir("MISC");
        outside.Write("ELSEWHERE/X.JPG", Jfif());
        outside.Write("Y.JPG", Jfif());
        std::filesystem::create_directory_symlink(outside / "ELSEWHERE", card.folder / "DCIM/LINKED");
        std::filesystem::create_symlink(outside / "Y.JPG", card.folder / "DCIM/100ABCDE/IMLINK01.JPG");
    }
    // The card's order as the reader takes it.
    CPrintOrder Read(bool expectRead = true) {
        CPrintOrder order;
        RecordingReporter r;
        EXPECT_EQ(order.Read(card.root(), &r), expectRead ? TRUE : FALSE);
        if (expectRead) {
            EXPECT_TRUE(r.notices.empty());
        }
        return order;
    }
    Card card;
    TempFolder outside;
};

// The file this program writes, byte for byte: the header, then per picture the job with
// its number and quantity in three digits, the format the probe finds and the picture's
// path from the card root, upper-cased, every line ended by CR LF.
TEST_F(PrintOrderTest, WriterBytesMatchTheReference) {
    CPrintOrder order;
    ASSERT_TRUE(order.Read(card.root(), nullptr));
    CDpofSelection pictures;
    ASSERT_EQ(pictures.Build({"IM000002.JPG", "IM000001.JPG"}, card.folder / "DCIM/100ABCDE", order, nullptr),
              2u);
    pictures.Select(0);
    pictures.SetQuantity(2); // IM000001 (sorted first)
    pictures.Select(1);
    pictures.SetPrint();
    CDpofSelection more;
    ASSERT_EQ(more.Build({"im000003.jpg"}, card.folder / "DCIM/101abcde", order, nullptr), 1u);
    more.SetQuantity(12);
    order.MergeIntoOrder(pictures.GetEntries());
    order.MergeIntoOrder(more.GetEntries());

    RecordingReporter r;
    ASSERT_EQ(order.Write(texts(), &r), DpofWriteResult::Written);
    EXPECT_TRUE(r.notices.empty());
    const std::string reference = kHeader + Job(1, 2, "JFIF", "DCIM/100ABCDE/IM000001.JPG") +
                                  Job(2, 1, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG") +
                                  Job(3, 12, "", "DCIM/101ABCDE/IM000003.JPG");
    EXPECT_EQ(card.Order(), reference);
    std::string formatted;
    ASSERT_TRUE(order.Format(texts(), formatted));
    EXPECT_EQ(formatted, reference);

    // A card whose jobs had the quantity last is written back that way.
    card.SetOrder(kHeader + Job(1, 3, "JFIF", "DCIM/100ABCDE/IM000001.JPG", true));
    CPrintOrder last = Read();
    EXPECT_EQ(last.GetQuantityLast(), 1);
    ASSERT_EQ(last.Write(texts(), nullptr), DpofWriteResult::Written);
    EXPECT_EQ(card.Order(), kHeader + Job(1, 3, "JFIF", "DCIM/100ABCDE/IM000001.JPG", true));
}

TEST_F(PrintOrderTest, FormatNamesOfTheProbeCodes) {
    struct Case {
        WORD code;
        const char* name;
    } cases[] = {{6, "JFIF"},      {7, "JFIF"},      {8, "EXIF1 -J"}, {9, "EXIF2 -J"},
                 {16, "EXIF2 -T"}, {17, "EXIF2 -T"}, {1, ""},         {2, ""},
                 {3, ""},          {4, ""},          {18, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(DpofFormatName(c.code), c.name) << c.code;
}

// What other writers leave is read too; lines that do not belong to the format are passed
// over without harm.
TEST_F(PrintOrderTest, ReaderTable) {
    const std::string pic1 = "/DCIM/100ABCDE/IM000001.JPG", pic2 = "/DCIM/100ABCDE/IM000002.JPG",
                      pic3 = "/DCIM/101abcde/im000003.jpg";
    const auto on = DpofPlace::OnCard, gone = DpofPlace::Missing, off = DpofPlace::OffCard;
    const std::string src1 = "<IMG SRC = \"../DCIM/100ABCDE/IM000001.JPG\">";
    const std::string longLine = src1 + std::string(256 - src1.size(), ' ');
    const std::string line255 = src1 + std::string(255 - src1.size(), ' ');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Got> want;
        int quantityLast = 0;
    } cases[] = {
        {"empty file", "", {}},
        {"header only", kHeader, {}},
        {"own file",
         kHeader + Job(1, 2, "JFIF", "DCIM/100ABCDE/IM000001.JPG") +
             Job(2, 1, "", "DCIM/100ABCDE/IM000002.JPG"),
         {{2, pic1, on}, {1, pic2, on}}},
        {"LF line ends",
         "[HDR]\nGEN REV = 01.10\nGEN CRT = \"x\"\n\n[JOB]\nPRT PID = 001\nPRT TYP = STD\nPRT QTY = 004\nIMG "
         "FMT = "
         "JFIF\n<IMG SRC = \"../DCIM/100ABCDE/IM000001.JPG\">\n\n[JOB]\nPRT PID = 002\nPRT QTY = 001\n<IMG "
         "SRC = "
         "\"../DCIM/100ABCDE/IM000002.JPG\">\n",
         {{4, pic1, on}, {1, pic2, on}}},
        {"'=' without blanks",
         "[JOB]\r\nPRT PID=001\r\nPRT QTY=3\r\n<IMG SRC=\"../DCIM/100ABCDE/IM000001.JPG\">\r\n[JOB]\r\nPRT "
         "PID =2\r\nPRT "
         "QTY= 7\r\nIMG SRC =\"../DCIM/100ABCDE/IM000002.JPG\"\r\n",
         {{3, pic1, on}, {7, pic2, on}}},
        {"quantities with and without zeros, clamped",
         "PRT PID = 1\nPRT QTY = 002\n" + src1 + "\nPRT PID = 2\nPRT QTY = 2\n" + src1 +
             "\nPRT PID = 3\nPRT QTY = 1000\n" + src1 + "\nPRT PID = 4\nPRT QTY = -4\n" + src1 +
             "\nPRT PID = 5\nPRT QTY = 99999999999999999999\n" + src1 + "\nPRT PID = 6\nPRT QTY = abc\n" +
             src1 + "\nPRT PID = 7\nPRT QTY = +9x\n" + src1 + "\n",
         {{2, pic1, on},
          {2, pic1, on},
          {999, pic1, on},
          {0, pic1, on},
          {999, pic1, on},
          {0, pic1, on},
          {9, pic1, on}}},
        {"a job without a quantity", "[JOB]\r\nPRT PID = 001\r\n" + src1 + "\r\n", {{0, pic1, on}}},
        {"vendor region and unknown lines",
         kHeader +
             "GEN DTM = 2003:01:01:00:00:00\r\nUSR NAM = \"x\"\r\n[JOB]\r\nPRT PID = 001\r\nPRT QTY = "
             "001\r\nVUQ RGN = "
             "BGN\r\nVUQ VNM = \"Other\"\r\nPRT PID = 099\r\nPRT QTY = 050\r\n<IMG SRC = "
             "\"../DCIM/100ABCDE/IM000002.JPG\">\r\nVUQ RGN = END\r\nPRT SIZ = 3.5x5\r\nCFG DSC = "
             "\"text\"\r\n" +
             src1 + "\r\n",
         {{1, pic1, on}}},
        {"sources starting ./, ../ and /",
         "PRT PID = 1\nPRT QTY = 1\n<IMG SRC = \"./DCIM/100ABCDE/IM000001.JPG\">\nPRT PID = 2\nPRT QTY = "
         "2\n<IMG SRC = "
         "\"/DCIM/100ABCDE/IM000002.JPG\">\nPRT PID = 3\nPRT QTY = 3\n<IMG SRC = "
         "\"../DCIM/./100ABCDE/IM000002.JPG\">\n",
         {{1, pic1, on}, {2, pic2, on}, {3, pic2, on}}},
        {"names in any case",
         "PRT PID = 1\nPRT QTY = 1\n<img src = \"../dcim/100abcde/im000001.jpg\">\nprt pid = 2\nprt qty = "
         "5\n<IMG SRC = "
         "\"../DCIM/101ABCDE/IM000003.JPG\">\n",
         {{1, pic1, on}, {5, pic3, on}}},
        {"truncated in a picture line",
         kHeader + "[JOB]\r\nPRT PID = 001\r\nPRT QTY = 002\r\n<IMG SRC = \"../DCIM/100A",
         {}},
        {"truncated after a picture line",
         kHeader + "[JOB]\r\nPRT PID = 001\r\nPRT QTY = 002\r\n" + src1,
         {{2, pic1, on}}},
        {"truncated in the header", "[HDR]\r\nGEN RE", {}},
        {"a line of 256 characters is no line of the format",
         "PRT PID = 1\nPRT QTY = 1\n" + longLine + "\nPRT PID = 2\nPRT QTY = 2\n" + line255 + "\n",
         {{2, pic1, on}}},
        {"malformed lines",
         "PRT QTY = 5\n" + src1 +
             "\nPRT PID = 1\nPRT QTY 4\n<IMG SRC = ../DCIM/100ABCDE/IM000001.JPG>\n<IMG SRC = "
             "\"../DCIM/100ABCDE/IM000001.JPG\n"
             "<IMG SRC \"../DCIM/100ABCDE/IM000001.JPG\">\n<IMG SRC = \"IM000001.JPG\">\n<IMG SRC = "
             "\"\">\nPRT PID = "
             "2\nPRT QTY = 3\n<IMG SRC = \"../DCIM/100ABCDE/IM000002.JPG\">\n",
         {{3, pic2, on}}},
        {"pictures missing or off the card",
         "PRT PID = 1\nPRT QTY = 1\n<IMG SRC = \"../DCIM/100ABCDE/GONE0001.JPG\">\nPRT PID = 2\nPRT QTY = "
         "2\n<IMG SRC = "
         "\"../../X.JPG\">\nPRT PID = 3\nPRT QTY = 3\n<IMG SRC = \"../DCIM/../../etc/passwd\">\nPRT PID = "
         "4\nPRT QTY = "
         "4\n<IMG SRC = \"../DCIM/LINKED/X.JPG\">\nPRT PID = 5\nPRT QTY = 5\n<IMG SRC = "
         "\"../DCIM/100ABCDE/IMLINK01.JPG\">\nPRT PID = 6\nPRT QTY = 6\n<IMG SRC = \"../DCIM/100ABCDE\">\n",
         {{1, "/DCIM/100ABCDE/GONE0001.JPG", gone},
          {2, "/../X.JPG", off},
          {3, "/DCIM/../../etc/passwd", off},
          {4, "/DCIM/LINKED/X.JPG", off},
          {5, "/DCIM/100ABCDE/IMLINK01.JPG", off},
          {6, "/DCIM/100ABCDE", gone}}},
        {"quantity after the picture lines",
         kHeader + Job(1, 3, "JFIF", "DCIM/100ABCDE/IM000001.JPG", true),
         {{3, pic1, on}},
         1},
        {"quantity after the picture, no format line",
         "PRT PID = 1\n" + src1 + "\nPRT QTY = 2\n",
         {{2, pic1, on}},
         1},
        {"quantity first, no format line", "PRT PID = 1\nPRT QTY = 2\n" + src1 + "\n", {{2, pic1, on}}, 0},
        {"a second PRT PID closes the open job",
         "PRT PID = 1\nPRT QTY = 1\n" + src1 +
             "\nPRT PID = 2\nPRT QTY = 2\n<IMG SRC = \"../DCIM/100ABCDE/IM000002.JPG\">\n",
         {{1, pic1, on}, {2, pic2, on}}},
    };
    for (const Case& c : cases) {
        card.SetOrder(c.bytes);
        CPrintOrder order = Read();
        EXPECT_EQ(Entries(order), c.want) << c.what;
        EXPECT_EQ(order.GetQuantityLast(), c.quantityLast) << c.what;
        int32_t total = 0;
        for (const Got& g : c.want)
            total += g.quantity;
        EXPECT_EQ(order.GetTotal(), total) << c.what;
    }
}

TEST_F(PrintOrderTest, NoOrderFileIsAnEmptyOrder) {
    CPrintOrder order = Read();
    EXPECT_TRUE(order.GetEntries().empty());
    std::filesystem::remove_all(card.folder / "MISC");
    order = Read();
    EXPECT_TRUE(order.GetEntries().empty());
    // Found in any case.
    card.folder.Write("misc/autprint.mrk", kHeader + Job(1, 2, "", "DCIM/100ABCDE/IM000001.JPG"));
    EXPECT_EQ(Read().GetEntries().size(), 1u);
}

TEST_F(PrintOrderTest, RoundTrips) {
    const std::string others = "[HDR]\nGEN REV = 01.00\nGEN CRT = \"Camera\" -1.0\nGEN DTM = "
                               "2003:01:01:00:00:00\n\n[JOB]\nPRT PID=001\nPRT "
                               "TYP=STD\nPRT QTY=2\nIMG FMT=EXIF2 -J\n<IMG "
                               "SRC=\"../dcim/100abcde/im000002.jpg\">\n\n[JOB]\nPRT PID=002\nPRT "
                               "TYP=STD\nPRT QTY=1\nIMG FMT=EXIF2 -J\n<IMG "
                               "SRC=\"../DCIM/../../OFF.JPG\">\n\n[JOB]\nPRT PID=003\nPRT QTY=4\n<IMG "
                               "SRC=\"../DCIM/100ABCDE/GONE0001.JPG\">\n";
    for (const std::string& start : {kHeader + Job(1, 2, "JFIF", "DCIM/100ABCDE/IM000001.JPG") +
                                         Job(2, 999, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG"),
                                     kHeader + Job(1, 5, "", "DCIM/101ABCDE/IM000003.JPG", true), others}) {
        card.SetOrder(start);
        CPrintOrder first = Read();
        ASSERT_EQ(first.Write(texts(), nullptr), DpofWriteResult::Written);
        const std::string written = card.Order();
        // The previous file is the backup.
        EXPECT_EQ(ReadAll(card.folder / "MISC/AUTPRINT.bak"), start);
        CPrintOrder second = Read();
        EXPECT_EQ(Entries(second), Entries(first));
        EXPECT_EQ(second.GetQuantityLast(), first.GetQuantityLast());
        ASSERT_EQ(second.Write(texts(), nullptr), DpofWriteResult::Written);
        EXPECT_EQ(card.Order(), written);
    }
    // What another writer left comes back in this program's form.
    EXPECT_EQ(card.Order(), kHeader + Job(1, 2, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG") +
                                Job(2, 1, "", "DCIM/../../OFF.JPG") +
                                Job(3, 4, "", "DCIM/100ABCDE/GONE0001.JPG"));
}

TEST_F(PrintOrderTest, AThousandJobs) {
    std::string bytes = kHeader;
    for (int i = 1; i <= 1000; ++i)
        bytes +=
            Job(i % 1000, i % 7, "JFIF", i % 2 ? "DCIM/100ABCDE/IM000001.JPG" : "DCIM/100ABCDE/IM000002.JPG");
    card.SetOrder(bytes);
    CPrintOrder order = Read();
    ASSERT_EQ(order.GetEntries().size(), 1000u);
    EXPECT_EQ(order.GetEntries()[999].quantity, 1000 % 7);
    CancellingProgress progress;
    ASSERT_EQ(order.Write(texts(), nullptr, &progress), DpofWriteResult::Written);
    EXPECT_EQ(progress.range, 999);
    EXPECT_EQ(progress.text, kDpofWritingText);
    EXPECT_EQ(progress.steps.size(), 999u);
    EXPECT_EQ(progress.steps.back(), 999);
    EXPECT_TRUE(progress.completed);
    // Only the first 999 jobs are written.
    CPrintOrder again = Read();
    EXPECT_EQ(again.GetEntries().size(), 999u);
    const std::string text = card.Order();
    EXPECT_NE(text.find("PRT PID = 999\r\n"), std::string::npos);
    EXPECT_EQ(text.find("PRT PID = 1000"), std::string::npos);
}

// Pictures of the dialog change the order by the whole path, in any case; an entry whose
// path only contains the picture's is another picture.
TEST_F(PrintOrderTest, MergeIntoOrderMatchesWholePaths) {
    card.Add("DCIM/100ABCDE/IMG_1.JPG");
    card.Add("DCIM/100ABCDE/IMG_11.JPG");
    card.SetOrder(kHeader + Job(1, 3, "", "DCIM/100ABCDE/IMG_11.JPG") +
                  Job(2, 2, "", "DCIM/101ABCDE/IM000003.JPG") + Job(3, 4, "", "DCIM/100ABCDE/IM000001.JPG") +
                  Job(4, 1, "", "DCIM/../../OFF.JPG"));
    CPrintOrder order = Read();
    const std::string folder = card.folder / "DCIM/100ABCDE";
    CDpofSelection pictures;
    ASSERT_EQ(pictures.Build({"IMG_1.JPG", "IM000001.JPG", "IM000002.JPG"}, folder, order, nullptr), 3u);
    // Sorted by path: IM000001, IM000002, IMG_1.
    EXPECT_EQ(pictures.GetEntries()[0].quantity, 4);
    EXPECT_EQ(pictures.GetEntries()[2].quantity, 0); // IMG_11's quantity is not IMG_1's
    pictures.Select(0);
    pictures.SetDoNotPrint(); // IM000001 leaves the order
    pictures.Select(1);
    pictures.SetQuantity(6); // IM000002 is new
    pictures.Select(2);
    pictures.SetPrint(); // IMG_1 is new
    order.MergeIntoOrder(pictures.GetEntries());
    EXPECT_EQ(Entries(order), (std::vector<Got>{{3, "/DCIM/100ABCDE/IMG_11.JPG", DpofPlace::OnCard},
                                                {2, "/DCIM/101abcde/im000003.jpg", DpofPlace::OnCard},
                                                {1, "/DCIM/../../OFF.JPG", DpofPlace::OffCard},
                                                {6, "/DCIM/100ABCDE/IM000002.JPG", DpofPlace::OnCard},
                                                {1, "/DCIM/100ABCDE/IMG_1.JPG", DpofPlace::OnCard}}));

    // A path in another case is the same picture.
    CDpofEntry other(9, folder + "/img_11.jpg", "/dcim/100abcde/img_11.JPG");
    order.MergeIntoOrder({other});
    EXPECT_EQ(order.GetEntries()[0].quantity, 9);
    EXPECT_EQ(order.GetEntries().size(), 5u);
}

// After pictures were deleted and moved, their jobs go and the rest are numbered from 001.
TEST_F(PrintOrderTest, SyncAfterDeletesAndMoves) {
    card.Add("DCIM/100ABCDE/IM000004.JPG", Jfif());
    card.SetOrder(kHeader + Job(1, 1, "JFIF", "DCIM/100ABCDE/IM000001.JPG") +
                  Job(2, 2, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG") +
                  Job(3, 3, "", "DCIM/101ABCDE/IM000003.JPG") + Job(4, 4, "", "DCIM/../../OFF.JPG") +
                  Job(5, 5, "JFIF", "DCIM/100ABCDE/IM000004.JPG"));
    const std::string before = card.Order();
    CDpofCardSync sync(texts());
    sync.SetCardLocator([] { return std::string(); });
    EXPECT_EQ(sync.Sync(card.folder / "DCIM/100ABCDE"), DpofSyncResult::InStep);
    EXPECT_EQ(card.Order(), before);

    ASSERT_EQ(unlink((card.folder / "DCIM/100ABCDE/IM000001.JPG").c_str()), 0);
    std::filesystem::rename(card.folder / "DCIM/100ABCDE/IM000004.JPG",
                            card.folder / "DCIM/101abcde/IM000004.JPG");
    EXPECT_EQ(sync.Sync(card.folder / "DCIM/101abcde"), DpofSyncResult::Rewritten);
    EXPECT_EQ(card.Order(), kHeader + Job(1, 2, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG") +
                                Job(2, 3, "", "DCIM/101ABCDE/IM000003.JPG") +
                                Job(3, 4, "", "DCIM/../../OFF.JPG"));
    EXPECT_EQ(ReadAll(card.folder / "MISC/AUTPRINT.bak"), before);

    // A card without an order, and no card at all.
    std::filesystem::remove(card.OrderPath());
    EXPECT_EQ(sync.Sync(card.root()), DpofSyncResult::NoOrder);
    EXPECT_FALSE(PathExists(card.OrderPath()));
    // A folder that was removed stands for the card it was on.
    card.SetOrder(kHeader + Job(1, 2, "", "DCIM/100ABCDE/GONE0001.JPG") +
                  Job(2, 1, "", "DCIM/100ABCDE/IM000002.JPG"));
    EXPECT_EQ(sync.Sync(card.folder / "DCIM/102ABCDE/SUB"), DpofSyncResult::Rewritten);
    EXPECT_EQ(card.Order(), kHeader + Job(1, 1, "EXIF2 -J", "DCIM/100ABCDE/IM000002.JPG"));
    EXPECT_EQ(sync.Sync(""), DpofSyncResult::NoCard);
}

TEST_F(PrintOrderTest, CardRootOfAFolder) {
    EXPECT_EQ(FindCardRoot(card.folder / "DCIM/100ABCDE"), card.root());
    EXPECT_EQ(FindCardRoot(card.folder / "DCIM/100ABCDE/"), card.root());
    EXPECT_EQ(FindCardRoot(card.root()), card.root());
    EXPECT_EQ(PathBelowRoot(card.root(), card.folder / "DCIM/X.JPG"), "/DCIM/X.JPG");
    EXPECT_EQ(PathBelowRoot(card.root(), card.root() + "x/DCIM/X.JPG"), "");
    EXPECT_EQ(PathBelowRoot("/", "/DCIM/X.JPG"), "/DCIM/X.JPG");
    // A card taken out: the folder stands for itself, and reading there says so.
    const std::string gone = card.folder / "gone/DCIM/100ABCDE";
    EXPECT_EQ(FindCardRoot(gone), gone);
    CPrintOrder order;
    RecordingReporter r;
    EXPECT_FALSE(order.Read(FindCardRoot(gone), &r));
    EXPECT_EQ(r.ids(), std::vector<UINT>{kDpofNotReadyText});
}

// A read that fails half-way leaves the order as it was: the jobs after the failure would
// otherwise be lost with the next write.
TEST_F(PrintOrderTest, ReadErrorKeepsTheOrder) {
    card.SetOrder(kHeader + Job(1, 2, "", "DCIM/100ABCDE/IM000001.JPG"));
    CPrintOrder order = Read();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    CDpofFile broken;
    broken.AttachForWriting(fds[1]); // reads fail
    EXPECT_FALSE(order.ReadFrom(broken, card.root()));
    EXPECT_EQ(order.GetEntries().size(), 1u);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
