#include "outside/include/Wistrane.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/base/Memory.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace dvfixtures;
namespace fs = std::filesystem;

namespace {

class AsfThumbnail : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    static Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder temp_;
    std::string dir_ = temp_.path();
};

struct Thumb {
    int result = -1;
    HGLOBAL bitmap = nullptr;
    BITMAPINFOHEADER header{};
    double seconds = 0;

    ~Thumb() {
        if (bitmap)
            GlobalFree(bitmap);
    }
};

std::unique_ptr<Thumb> Grab(const std::string& path) {
    auto t = std::make_unique<Thumb>();
    const auto start = std::chrono::steady_clock::now();
    t->result = _GetASFThumbnail(path.c_str(), &t->bitmap);
    t->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (t->bitmap) {
        std::memcpy(&t->header, GlobalLock(t->bitmap), 40);
        GlobalUnlock(t->bitmap);
    }
    return t;
}

} // namespace

TEST_F(AsfThumbnail, FirstFrameOfAClipShowsTheBars) {
    struct Case {
        int width, height, leading;
    } cases[] = {{160, 120, 0}, {176, 144, 50}};
    for (const Case& c : cases) {
        const std::string path = Path("clip.asf");
        std::string error;
        ASSERT_TRUE(WriteAsfClip(path, c.width, c.height, 5, c.leading, &error)) << error;
        auto t = Grab(path);
        EXPECT_EQ(t->result, 0);
        ASSERT_NE(t->bitmap, nullptr);
        EXPECT_EQ(t->header.biWidth, c.width);
        EXPECT_EQ(t->header.biHeight, c.height);
        EXPECT_EQ(t->header.biBitCount, 24);
        const int stride = ((c.width * 24 + 31) / 32) * 4;
        EXPECT_EQ(t->header.biSizeImage, DWORD(stride * c.height));
        EXPECT_EQ(GlobalSize(t->bitmap), size_t(40 + stride * c.height));
        auto* p = static_cast<const BYTE*>(GlobalLock(t->bitmap));
        for (int bar = 0; bar < 8; ++bar) {
            const int x = bar * c.width / 8 + c.width / 16;
            const BYTE* px = p + 40 + size_t(c.height / 2) * stride + x * 3;
            EXPECT_NEAR(px[2], kBarColours[bar].r, 40) << "bar " << bar;
            EXPECT_NEAR(px[1], kBarColours[bar].g, 40) << "bar " << bar;
            EXPECT_NEAR(px[0], kBarColours[bar].b, 40) << "bar " << bar;
        }
        GlobalUnlock(t->bitmap);
    }
}

TEST_F(AsfThumbnail, GivesUpOnAClipWhosePictureLiesFarBehind) {
    const std::string path = Path("stall.asf");
    std::string error;
    ASSERT_TRUE(WriteAsfClip(path, 160, 120, 2, 20000, &error)) << error;
    auto t = Grab(path);
    EXPECT_NE(t->result, 0);
    EXPECT_EQ(t->bitmap, nullptr);
    EXPECT_LT(t->seconds, 3.5);
}

TEST_F(AsfThumbnail, RefusesPicturesTooLargeToHold) {
    struct Case {
        int width, height;
        bool made;
    } cases[] = {{2048, 16, true}, {2064, 16, false}, {16, 2064, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::string path = Path("wide.asf");
        ASSERT_TRUE(WriteAsfClip(path, c.width, c.height, 1, 0));
        auto t = Grab(path);
        EXPECT_EQ(t->result == 0, c.made);
        EXPECT_EQ(t->bitmap != nullptr, c.made);
    }
}

TEST_F(AsfThumbnail, DamagedAndForeignFilesFailCleanly) {
    const std::string good = Path("good.asf");
    ASSERT_TRUE(WriteAsfClip(good, 160, 120, 3, 0));
    const Bytes clip = Read(good);
    ASSERT_GT(clip.size(), 1000u);
    // Cuts: inside the header, right after it, in the middle of the data.
    for (size_t cut : {size_t(0), size_t(16), size_t(100), size_t(400), clip.size() / 3, clip.size() / 2}) {
        const std::string path = Path("cut.asf");
        ASSERT_TRUE(WriteFile(path, Bytes(clip.begin(), clip.begin() + long(cut))));
        auto t = Grab(path);
        EXPECT_EQ(t->result == 0, t->bitmap != nullptr) << cut;
    }
    std::mt19937 random(3);
    for (int round = 0; round < 8; ++round) {
        Bytes damaged = clip;
        for (int k = 0; k < 20 * (round + 1); ++k)
            damaged[random() % damaged.size()] = uint8_t(random());
        const std::string path = Path("noise.asf");
        ASSERT_TRUE(WriteFile(path, damaged));
        auto t = Grab(path);
        EXPECT_EQ(t->result == 0, t->bitmap != nullptr) << round;
        EXPECT_LT(t->seconds, 3.5);
    }
    // Not a clip at all, a folder, a FIFO (which must not block), and nothing.
    ASSERT_TRUE(WriteFile(Path("text.asf"), Bytes(5000, 'a')));
    fs::create_directory(Path("folder.asf"));
    ASSERT_EQ(mkfifo(Path("fifo.asf").c_str(), 0600), 0);
    for (const char* name : {"text.asf", "folder.asf", "fifo.asf", "missing.asf"}) {
        auto t = Grab(Path(name));
        EXPECT_NE(t->result, 0) << name;
        EXPECT_EQ(t->bitmap, nullptr) << name;
        EXPECT_LT(t->seconds, 1.0) << name;
    }
    HGLOBAL out = reinterpret_cast<HGLOBAL>(1);
    EXPECT_NE(_GetASFThumbnail(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(_GetASFThumbnail(good.c_str(), nullptr), 0);
}
