// dpofprobe, run as a program on a card folder.
#include "platform/base/Paths.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace {

struct ProbeRun {
    int status = -1;
    std::string out;
};

ProbeRun Probe(const std::string& args) {
    ProbeRun r;
    const std::string command = GetExecutableFolder() + "/dpofprobe " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

const std::string kHeader = "[HDR]\r\nGEN REV = 01.10\r\nGEN CRT = \"Tovarex (Marlquin)\" -01.00\r\n\r\n";

TEST(DpofProbe, PrintsTheOrderAndRewritesIt) {
    TempFolder card;
    card.Write("DCIM/100ABCDE/IM000001.JPG");
    card.Write("DCIM/100ABCDE/im000002.jpg");
    card.Write("misc/autprint.mrk",
               "[HDR]\nGEN REV = 01.00\n\n[JOB]\nPRT PID=1\nPRT QTY=02\n<IMG "
               "SRC=\"../DCIM/100ABCDE/IM000001.JPG\">\n[JOB]\nPRT PID=2\nPRT QTY=3\n<IMG "
               "SRC=\"./DCIM/100ABCDE/IM000002.JPG\">\n[JOB]\nPRT PID=3\nPRT QTY=1\n<IMG "
               "SRC=\"../DCIM/100ABCDE/GONE0001.JPG\">\n[JOB]\nPRT PID=4\nPRT QTY=1\n<IMG "
               "SRC=\"../../OFF.JPG\">\n");
    const std::string before = ReadAll(card / "misc/autprint.mrk");
    // Both forms of the card's root.
    for (const std::string& root : {card.path(), card.path() + "/"}) {
        ProbeRun r = Probe(root);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "2 DCIM/100ABCDE/IM000001.JPG\n3 DCIM/100ABCDE/im000002.jpg\n"
                         "1 DCIM/100ABCDE/GONE0001.JPG (missing)\n1 ../OFF.JPG (off card)\ntotal 7\n");
        EXPECT_EQ(ReadAll(card / "misc/autprint.mrk"), before);
    }

    ProbeRun r = Probe("--rewrite " + card.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2 DCIM/100ABCDE/IM000001.JPG\n3 DCIM/100ABCDE/im000002.jpg\n"
                     "1 DCIM/100ABCDE/GONE0001.JPG (missing)\n1 ../OFF.JPG (off card)\ntotal 7\n");
    EXPECT_EQ(ReadAll(card / "misc/autprint.mrk"),
              kHeader +
                  "[JOB]\r\nPRT PID = 001\r\nPRT TYP = STD\r\nPRT QTY = 002\r\nIMG FMT = \r\n<IMG SRC = "
                  "\"../DCIM/100ABCDE/IM000001.JPG\">\r\n\r\n"
                  "[JOB]\r\nPRT PID = 002\r\nPRT TYP = STD\r\nPRT QTY = 003\r\nIMG FMT = \r\n<IMG SRC = "
                  "\"../DCIM/100ABCDE/IM000002.JPG\">\r\n\r\n"
                  "[JOB]\r\nPRT PID = 003\r\nPRT TYP = STD\r\nPRT QTY = 001\r\nIMG FMT = \r\n<IMG SRC = "
                  "\"../DCIM/100ABCDE/GONE0001.JPG\">\r\n\r\n"
                  "[JOB]\r\nPRT PID = 004\r\nPRT TYP = STD\r\nPRT QTY = 001\r\nIMG FMT = \r\n<IMG SRC = "
                  "\"../../OFF.JPG\">\r\n\r\n");
    EXPECT_EQ(ReadAll(card / "misc/autprint.bak"), before);
}

TEST(DpofProbe, EmptyCardsAndFailures) {
    TempFolder card;
    card.Mkdir("DCIM");
    ProbeRun r = Probe(card.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "total 0\n");

    card.Mkdir("MISC/AUTPRINT.MRK");
    r = Probe(card.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Probe(card.path() + "/nothing-here").status, 1);
    EXPECT_EQ(Probe("").status, 2);
    EXPECT_EQ(Probe("--frobnicate " + card.path()).status, 2);
    EXPECT_EQ(Probe(card.path() + " " + card.path()).status, 2);
}

} // namespace
