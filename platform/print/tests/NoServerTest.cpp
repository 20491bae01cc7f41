#include "platform/print/PrintDestinations.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/tests/PrivatePrintServer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Points the client at a socket that nobody listens on, for one test.
class NoServer : public ::testing::Test {
  protected:
    void SetUp() override {
        missing = (std::filesystem::temp_directory_path() / "mq-no-print-server/cups.sock").string();
        ::setenv("CUPS_SERVER", missing.c_str(), 1);
        cupsSetServer(missing.c_str());
    }
    void TearDown() override {
        ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    std::string missing;
};
} // namespace

TEST_F(NoServer, EveryCallSaysThereIsNoServer) {
    EXPECT_EQ(ProbePrintServer().error, PrintError::NoServer);
    std::vector<PrintDestination> dests;
    PrintResult r = ListPrintDestinations(dests);
    EXPECT_EQ(r.error, PrintError::NoServer);
    EXPECT_NE(r.text.find(missing), std::string::npos) << r.text;
    EXPECT_TRUE(dests.empty());

    PrintDestination d;
    EXPECT_EQ(GetPrintDestination("", d).error, PrintError::NoServer);
    EXPECT_EQ(GetPrintDestination("office", d).error, PrintError::NoServer);

    PrintResult why;
    EXPECT_EQ(CreatePrintDC(PrintSettings{}, &why), nullptr);
    EXPECT_EQ(why.error, PrintError::NoServer);
    EXPECT_FALSE(why.text.empty());
}

TEST_F(NoServer, PreviewStillGetsTheDefaultPage) {
    PrintSettings s;
    s.orientation = PrintOrientation::Landscape;
    PrinterPageSetup page;
    EXPECT_EQ(PrintPageSetupOrDefault(s, page).error, PrintError::NoServer);
    EXPECT_EQ(page.dpi, 300);
    EXPECT_EQ(page.pageWidth, 3508);
    EXPECT_EQ(page.pageHeight, 2480);
}

TEST(PrintDocument, CallsOnOtherContextsAreRefused) {
    HDC info = CreatePrinterInfoDC(DefaultPrintPageSetup());
    ASSERT_NE(info, nullptr);
    DOCINFO di;
    di.lpszDocName = "x";
    EXPECT_EQ(StartDoc(info, &di), SP_ERROR);
    EXPECT_EQ(StartPage(info), SP_ERROR);
    EXPECT_EQ(EndPage(info), SP_ERROR);
    EXPECT_EQ(EndDoc(info), SP_ERROR);
    EXPECT_EQ(AbortDoc(info), SP_ERROR);
    EXPECT_EQ(SetAbortProc(info, nullptr), SP_ERROR);
    EXPECT_EQ(GetPrintResult(info).error, PrintError::NotPrinting);
    DeleteDC(info);
    EXPECT_EQ(StartDoc(nullptr, &di), SP_ERROR);
}
