// The manual the help bar opens: made by the build beside the programs, a PDF with pages,
// its Japanese text readable (a Japanese font embedded, the headings found as text) and
// every picture of the guide in it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string ManualPath() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string bin = n > 0 ? std::string(self, size_t(n)) : std::string();
    bin = bin.substr(0, bin.rfind('/'));
    return bin + "/Manual/PDF説明書.pdf";
}

// Output of a poppler tool run on the manual (the path is quoted; it holds no quote);
// `after` follows the path ("-" for the tools that write to a file otherwise).
std::string RunTool(const std::string& tool, const std::string& path, const std::string& after = "") {
    std::string out;
    if (path.find('\'') != std::string::npos)
        return out;
    FILE* p = popen((tool + " '" + path + "' " + after + " 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, got);
    pclose(p);
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Manual, IsAPdfWithTheGuidesTextFontsAndPictures) {
    const std::string manual = ManualPath();
    const std::string head = ReadText(manual).substr(0, 5);
    ASSERT_EQ(head, "%PDF-") << manual;

    std::smatch m;
    const std::string info = RunTool("pdfinfo", manual);
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Pages:\\s+([0-9]+)"))) << info;
    EXPECT_GE(std::stoi(m[1]), 5) << "the guide fills several pages";

    // The Japanese text is set in a Japanese font that travels with the file.
    const std::string fonts = RunTool("pdffonts", manual);
    EXPECT_TRUE(std::regex_search(fonts, std::regex("IPA\\S*Gothic\\S*\\s+\\S+.*\\byes\\b"))) << fonts;

    // Each heading of the guide is found as text in the PDF.
    const std::string guide = ReadText(MQ_GUIDE_SOURCE);
    const std::string text = RunTool("pdftotext -enc UTF-8 -nopgbrk", manual, "-");
    std::istringstream lines(guide);
    int headings = 0, pictures = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("## ", 0) == 0) {
            ++headings;
            EXPECT_NE(text.find(line.substr(3)), std::string::npos) << line;
        }
        for (size_t at = line.find("!["); at != std::string::npos; at = line.find("![", at + 2))
            ++pictures;
    }
    EXPECT_GE(headings, 5);

    // Every picture of the guide is in the PDF (one image per picture at least).
    const std::string images = RunTool("pdfimages -list", manual);
    int listed = 0;
    std::istringstream rows(images);
    for (std::string row; std::getline(rows, row);)
        listed += std::regex_search(row, std::regex("^\\s*[0-9]+\\s+[0-9]+\\s+image\\b"));
    EXPECT_GE(pictures, 10);
    EXPECT_GE(listed, pictures) << images;
}

} // namespace
