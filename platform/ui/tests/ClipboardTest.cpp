#include "ProcessPeerRun.h"

#include "platform/base/Memory.h"
#include "platform/ui/system/Clipboard.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/system/Messages.h"
#include "platform/ui/system/Window.h"
#include "platform/ui/backend/headless/HeadlessDesktop.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Bytes(HGLOBAL h) {
    std::string out;
    if (const void* p = h ? GlobalLock(h) : nullptr) {
        out.assign(static_cast<const char*>(p), GlobalSize(h));
        GlobalUnlock(h);
    }
    return out;
}

HGLOBAL Block(const std::string& bytes) {
    HGLOBAL h = GlobalAlloc(GHND, bytes.size());
    memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// A private runtime folder, so the session's clipboard is this test's own.
class Clipboard : public testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mqclip.XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        m_runtime = tmpl;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        (void)!system(("rm -rf '" + m_runtime + "'").c_str());
    }
    HeadlessDesktop desktop;
    std::string m_runtime;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(Clipboard, OpenEmptySetGetAndClose) {
    const UINT privateFormat =
        RegisterClipboardFormat("ZBK3_ThumbnailInfo_45E6A820-3342-11d5-8ED0-004026752F91");
    EXPECT_GE(privateFormat, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("zbk3_thumbnailinfo_45e6a820-3342-11d5-8ed0-004026752f91"),
              privateFormat);
    EXPECT_NE(RegisterClipboardFormat("Shell IDList Array"), privateFormat);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    char name[16];
    EXPECT_EQ(GetClipboardFormatName(privateFormat, name, sizeof name), 15);
    EXPECT_STREQ(name, "ZBK3_ThumbnailI");

    HGLOBAL loose = Block("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, loose), nullptr) << "not open";
    GlobalFree(loose);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL files = MakeDropFilesBlock({"/card/DCIM/100ABCDE/IM000001.JPG", "/tmp/日本語.jpg"});
    EXPECT_EQ(SetClipboardData(CF_HDROP, files), files);
    HGLOBAL privateData = Block("private");
    EXPECT_EQ(SetClipboardData(privateFormat, privateData), privateData);
    EXPECT_EQ(GetClipboardData(privateFormat), privateData);
    EXPECT_EQ(GetClipboardData(CF_HDROP), files) << "while open, the block given";
    ASSERT_TRUE(CloseClipboard());

    struct Case {
        UINT format;
        bool available;
    } cases[] = {{CF_HDROP, true}, {privateFormat, true}, {CF_TEXT, false}, {CF_DIB, false}};
    for (const Case& c : cases)
        EXPECT_EQ(bool(IsClipboardFormatAvailable(c.format)), c.available) << c.format;
    EXPECT_EQ(CountClipboardFormats(), 2);
    EXPECT_EQ(EnumClipboardFormats(0), CF_HDROP);
    EXPECT_EQ(EnumClipboardFormats(CF_HDROP), privateFormat);
    EXPECT_EQ(EnumClipboardFormats(privateFormat), 0u);

    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL got = GetClipboardData(CF_HDROP);
    ASSERT_TRUE(got);
    EXPECT_EQ(DragQueryFile(got, 0xFFFFFFFF, nullptr, 0), 2u);
    char buffer[64];
    EXPECT_EQ(DragQueryFile(got, 1, buffer, sizeof buffer), strlen("/tmp/日本語.jpg"));
    EXPECT_STREQ(buffer, "/tmp/日本語.jpg");
    EXPECT_EQ(Bytes(GetClipboardData(privateFormat)), "private");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST_F(Clipboard, DroppedFileBlocksAreReadWithinTheirSize) {
    auto header = [](uint32_t offset, int32_t wide) {
        std::string h(20, '\0');
        memcpy(h.data(), &offset, 4);
        memcpy(h.data() + 16, &wide, 4);
        return h;
    };
    const std::string wideAb = std::string("a\0\0\0b\0\0\0\0\0", 10); // UTF-16: "a", "b", end
    struct Case {
        const char* what;
        std::string block;
        std::vector<std::string> names;
    } cases[] = {
        {"two names", header(20, 0) + std::string("/a\0/b c\0\0", 9), {"/a", "/b c"}},
        {"empty list", header(20, 0) + std::string("\0\0", 2), {}},
        {"names after a longer header", header(24, 0) + "pad!" + std::string("/x\0\0", 4), {"/x"}},
        {"no final terminator", header(20, 0) + std::string("/a\0/b", 5), {"/a"}},
        {"offset past the end", header(400, 0) + std::string("/a\0\0", 4), {}},
        {"offset inside the header", header(4, 0) + std::string("/a\0\0", 4), {}},
        {"shorter than a header", std::string("\x14\0\0\0", 4), {}},
        {"wide names", header(20, 1) + wideAb, {"a", "b"}},
        {"wide name cut short", header(20, 1) + std::string("a\0b", 3), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDropFilesBlock(c.block.data(), c.block.size()), c.names) << c.what;

    HGLOBAL made = MakeDropFilesBlock({"/one", "", "/two"});
    const std::string bytes = Bytes(made);
    EXPECT_EQ(bytes, header(20, 0) + std::string("/one\0/two\0\0", 11)) << "an empty name would end the list";
    char small[4];
    EXPECT_EQ(DragQueryFile(made, 0, small, sizeof small), 3u);
    EXPECT_STREQ(small, "/on");
    EXPECT_EQ(DragQueryFile(made, 0, nullptr, 0), 4u);
    EXPECT_EQ(DragQueryFile(made, 2, small, sizeof small), 0u);
    GlobalFree(made);
}

TEST_F(Clipboard, TwoHeadlessProcessesShareTheFileList) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, MakeDropFilesBlock({"/pictures/a.jpg", "/pictures/b c.bmp"}));
    CloseClipboard();
    const std::string out = m_runtime + "/list.txt";
    ASSERT_EQ(test::RunPeer({"readfiles", out}), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "/pictures/a.jpg\n/pictures/b c.bmp\n");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << "the reader emptied the clipboard";
    EXPECT_EQ(test::RunPeer({"readfiles", out}), 3) << "nothing left to read";
}

TEST_F(Clipboard, ADamagedSessionStoreIsAnEmptyClipboard) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_HDROP, MakeDropFilesBlock({"/a"}));
    CloseClipboard();
    const std::string store = m_runtime + "/marlquin/clipboard";
    std::string bytes;
    {
        std::ifstream in(store, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    ASSERT_GT(bytes.size(), 20u);
    for (size_t cut : {size_t(5), size_t(12), size_t(16), bytes.size() - 1}) {
        std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP)) << cut;
    }
    // A length field that claims more than the file holds.
    std::string lying = bytes;
    const uint64_t huge = 1ull << 40;
    memcpy(lying.data() + 12 + 4 + 3, &huge, 8); // the first item's length, after its name "#15"
    std::ofstream(store, std::ios::binary | std::ios::trunc) << lying;
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
}

} // namespace

// Edits cut, copy and paste through the clipboard, as NUL-ended UTF-8 text that other
// programs read too; a pasted text keeps its first line only, as a one-line edit does.
TEST_F(Clipboard, EditsCutCopyAndPasteThroughTheClipboard) {
    InitCommonControls();
    HWND parent = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND source = CreateWindowEx(0, WC_EDIT, "IMG_0001名前.JPG", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, parent,
                                 nullptr, nullptr, nullptr);
    HWND target = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 0, 30, 200, 20, parent, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    auto textOf = [](HWND w) {
        char buffer[256] = {};
        GetWindowText(w, buffer, sizeof buffer);
        return std::string(buffer);
    };

    SendMessage(source, EM_SETSEL, 0, -1);
    SendMessage(source, WM_COPY, 0, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), std::string("IMG_0001名前.JPG", sizeof "IMG_0001名前.JPG"));
    CloseClipboard();

    SendMessage(target, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(target), "IMG_0001名前.JPG");

    SendMessage(source, EM_SETSEL, 0, 9);
    SendMessage(source, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(source), "名前.JPG");

    // Text another program put there, with a line break and no NUL at the end.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_TEXT, Block("a\r\nb")), nullptr);
    CloseClipboard();
    SendMessage(target, EM_SETSEL, 0, -1);
    SendMessage(target, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(target), "a");
    DestroyWindow(parent);
}
