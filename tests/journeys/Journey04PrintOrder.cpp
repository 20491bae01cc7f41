// Two pictures get a print order: selected in the thumbnail list, given their quantities in
// the print-order dialog (File menu, "プリント指定"), written by OK into the card's
// MISC/AUTPRINT.MRK in the DPOF text form, and shown again when the dialog opens once more.
#include "tests/journeys/BrowserPlaces.h"
#include "tests/journeys/Journey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace journey;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Job {
    int pid = 0;
    int quantity = -1;
    std::string format, source;
    bool operator==(const Job& o) const {
        return pid == o.pid && quantity == o.quantity && format == o.format && source == o.source;
    }
};

std::ostream& operator<<(std::ostream& out, const Job& j) {
    return out << "{" << j.pid << ", " << j.quantity << ", " << j.format << ", " << j.source << "}";
}

// The value after "KEY = " when the line is exactly that key's line.
bool Value(const std::string& line, const std::string& key, std::string& value) {
    if (line.rfind(key + " = ", 0) != 0)
        return false;
    value = line.substr(key.size() + 3);
    return true;
}

// A three-digit decimal field ("%03u").
int ThreeDigits(const std::string& text) {
    if (text.size() != 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

// Reads an order file as the DPOF text form has it: every line ended by CR LF, the header
// section and an empty line, then jobs of [JOB], PRT PID, PRT TYP, PRT QTY, IMG FMT and the
// source line, each followed by an empty line. Anything else fails the test.
std::vector<Job> ParseOrder(const std::string& bytes, std::vector<std::string>& header) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the file does not end with CR LF";
            return {};
        }
        const std::string line = bytes.substr(at, end - at);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << line;
        lines.push_back(line);
        at = end + 2;
    }
    std::vector<Job> jobs;
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty())
        header.push_back(lines[i++]);
    EXPECT_LT(i, lines.size()) << "no empty line after the header";
    ++i;
    while (i < lines.size()) {
        if (lines.size() - i < 7) {
            ADD_FAILURE() << "a job of fewer than seven lines at line " << i;
            break;
        }
        Job j;
        std::string v;
        EXPECT_EQ(lines[i], "[JOB]");
        EXPECT_TRUE(Value(lines[i + 1], "PRT PID", v)) << lines[i + 1];
        j.pid = ThreeDigits(v);
        EXPECT_EQ(lines[i + 2], "PRT TYP = STD");
        EXPECT_TRUE(Value(lines[i + 3], "PRT QTY", v)) << lines[i + 3];
        j.quantity = ThreeDigits(v);
        EXPECT_TRUE(Value(lines[i + 4], "IMG FMT", j.format)) << lines[i + 4];
        const std::string& src = lines[i + 5];
        const std::string open = "<IMG SRC = \"", close = "\">";
        if (src.rfind(open, 0) == 0 && src.size() > open.size() + close.size() &&
            src.compare(src.size() - close.size(), close.size(), close) == 0)
            j.source = src.substr(open.size(), src.size() - open.size() - close.size());
        else
            ADD_FAILURE() << "not a source line: " << src;
        EXPECT_EQ(lines[i + 6], "") << "no empty line after job " << j.pid;
        jobs.push_back(j);
        i += 7;
    }
    return jobs;
}

} // namespace

TEST(Journey, TwoPicturesGetAPrintOrderThatReadsBackInTheDialog) {
    Session s;
    const std::string card = s.MakeCard();
    ASSERT_FALSE(card.empty());
    const std::string order = card + "/MISC/AUTPRINT.MRK";
    const std::string before = ReadAll(order);
    ASSERT_FALSE(before.empty()) << "the sample card comes with a print order";
    std::map<std::string, std::string> untouched = TreeSums(card);
    untouched.erase("MISC/AUTPRINT.MRK");

    const pid_t browser = s.StartBrowser();
    ASSERT_GT(browser, 0);
    ASSERT_TRUE(s.WaitBrowserReady(browser)) << "the browser did not come up";
    ASSERT_TRUE(WaitCardFolderInTree(s, browser)) << "the folder pane did not select the card's folder";
    const std::optional<Win> list = WaitThumbList(s, browser);
    ASSERT_TRUE(list) << "the browser shows no thumbnail list";
    const ThumbGrid grid{list->rect, 128};
    ASSERT_TRUE(WaitThumbnails(s, *list, 3)) << "the card's first pictures have no thumbnails";

    // IM000001.JPG and IM000003.JPG (the first and third cells; the card's order holds
    // IM000002 and IM000007 already).
    s.Click(grid.PictureX(0), grid.PictureY(0));
    s.ClickWith("ctrl", grid.PictureX(2), grid.PictureY(2));
    s.WaitSettled();

    // File menu, "プリント指定(&D)...".
    OpenBrowserMenu(s, browser, 0);
    ASSERT_TRUE(s.WaitWindow([&](const Win& w) { return w.pid == browser && w.parent == 0 && w.cls == "MqMenuPopup"; },
                             5000))
        << "the File menu did not open\n" << TopLevels(s);
    s.Key("d");
    std::optional<Win> dialog = WaitTopLevel(s, browser, "プリント指定");
    ASSERT_TRUE(dialog) << "the print-order dialog did not open\n" << TopLevels(s);
    s.WaitSettled();
    auto control = [&](int id) {
        std::optional<Win> w = ChildOf(s, *dialog, id);
        EXPECT_TRUE(w) << "no control " << id << " in the dialog";
        return w.value_or(Win{});
    };
    auto text = [&](int id) { return control(id).text; };
    constexpr int kPictureSpin = 1071, kPrint = 1072, kQuantity = 1074, kQuantitySpin = 1075, kTotal = 1076;
    // The first picture is not in the order: quantity 0; the total is the card's whole
    // order (1 + 2).
    EXPECT_EQ(text(kQuantity), "0");
    EXPECT_EQ(text(kTotal), "3");

    // IM000001: print it, twice (the spin's upper half adds one).
    s.Click(control(kPrint));
    ASSERT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "1"; }, 5000)) << text(kQuantity);
    ClickSpin(s, control(kQuantitySpin), true);
    ASSERT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "2"; }, 5000)) << text(kQuantity);
    // The next picture, IM000003: print it, and type its quantity, 3.
    ClickSpin(s, control(kPictureSpin), true);
    ASSERT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "0"; }, 5000)) << text(kQuantity);
    s.Click(control(kPrint));
    ASSERT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "1"; }, 5000)) << text(kQuantity);
    s.Click(control(kQuantity));
    s.Key("End BackSpace BackSpace BackSpace");
    s.Type("3");
    ASSERT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "3" && text(kTotal) == "8"; }, 5000))
        << text(kQuantity) << " " << text(kTotal);
    s.SaveArtifact(s.Shot(), "journey04-print-order-set");

    s.Click(control(1)); // OK
    ASSERT_TRUE(s.WaitUntil([&] { return !WaitTopLevel(s, browser, "プリント指定", 0); }, 15000))
        << "the dialog stayed open";
    ASSERT_TRUE(s.WaitUntil([&] { return ReadAll(order) != before; }, 5000)) << "the order was not written";

    // The order file: the card's two jobs where they were, the two new ones after them,
    // numbered on, with their quantities; the previous file kept as the backup.
    std::vector<std::string> header;
    const std::vector<Job> jobs = ParseOrder(ReadAll(order), header);
    EXPECT_EQ(header, (std::vector<std::string>{"[HDR]", "GEN REV = 01.10", "GEN CRT = \"Tovarex (Marlquin)\" -01.00"}));
    EXPECT_EQ(jobs, (std::vector<Job>{{1, 1, "EXIF2 -J", "../DCIM/100MARLQ/IM000002.JPG"},
                                      {2, 2, "EXIF2 -J", "../DCIM/100MARLQ/IM000007.JPG"},
                                      {3, 2, "EXIF2 -J", "../DCIM/100MARLQ/IM000001.JPG"},
                                      {4, 3, "EXIF2 -J", "../DCIM/100MARLQ/IM000003.JPG"}}));
    EXPECT_EQ(ReadAll(card + "/MISC/AUTPRINT.bak"), before);
    std::map<std::string, std::string> now = TreeSums(card);
    now.erase("MISC/AUTPRINT.MRK");
    now.erase("MISC/AUTPRINT.bak");
    EXPECT_EQ(now, untouched) << "no other file of the card changed";

    // The dialog again, on the same selection: the order as written reads back.
    const std::string written = ReadAll(order);
    OpenBrowserMenu(s, browser, 0);
    ASSERT_TRUE(s.WaitWindow([&](const Win& w) { return w.pid == browser && w.parent == 0 && w.cls == "MqMenuPopup"; },
                             5000));
    s.Key("d");
    dialog = WaitTopLevel(s, browser, "プリント指定");
    ASSERT_TRUE(dialog) << "the print-order dialog did not open again";
    s.WaitSettled();
    EXPECT_EQ(text(kQuantity), "2") << "IM000001.JPG";
    EXPECT_EQ(text(kTotal), "8");
    ClickSpin(s, control(kPictureSpin), true);
    EXPECT_TRUE(s.WaitUntil([&] { return text(kQuantity) == "3"; }, 5000)) << "IM000003.JPG: " << text(kQuantity);
    s.SaveArtifact(s.Shot(), "journey04-print-order");
    // Cancel writes nothing.
    s.Click(control(2));
    EXPECT_TRUE(s.WaitUntil([&] { return !WaitTopLevel(s, browser, "プリント指定", 0); }, 10000));
    EXPECT_EQ(ReadAll(order), written);
}
