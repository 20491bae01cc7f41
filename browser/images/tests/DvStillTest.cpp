#include "browser/images/DvStill.h"
#include "browser/images/Dib.h"
#include "browser/images/tests/CodecTestSupport.h"
#include "tools/dvfixtures/DvFixtures.h"

#include <cstring>

namespace {

using namespace codectest;

class DvStillTest : public CodecTest {
  protected:
    void SetUp() override {
        CodecTest::SetUp();
        SetLibrarySearchFolder(MQ_CODEC_FAKES_DIR);
    }
};

TEST_F(DvStillTest, DecodeOptionsFollowModeOptionAndAspect) {
    DvDecodeRecord none;
    none.cropTop = 9;
    SetDvDecodeOptions(none, nullptr);
    EXPECT_EQ(none.flags, 0x4000121u);
    EXPECT_EQ(none.cropTop, 0);
    EXPECT_EQ(none.cropRight, 0);
    const struct {
        int32_t mode, option, aspect;
        DWORD flags;
    } cases[] = {
        {1, 0, 0, 0x4000120 + 0x20000}, {1, 0, 1, 0x4000120},           {1, 0, 2, 0x4000120 + 0x10000},
        {2, 1, 0, 0x4000180 + 0x10000}, {3, 2, 1, 0x4000140 + 0x20000}, {0, 3, 0, 0x4000110 + 0x80000},
        {5, 3, 1, 0x4000110},           {1, 3, 2, 0x4000120 + 0x40000}, {2, 4, 2, 0x4000180 + 0x40000},
        {3, 5, 0, 0x4000140 + 0x80000}, {1, 6, 0, 0x4000120},           {1, -1, 0, 0x4000120},
        {1, 0, 7, 0x4000120},           {1, 3, -4, 0x4000120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.option << "/" << c.aspect);
        const DvFilterRecord f{c.mode, c.option, c.aspect, {1, -2, 3, 4}};
        DvDecodeRecord r;
        SetDvDecodeOptions(r, &f);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.cropTop, 1);
        EXPECT_EQ(r.cropBottom, -2);
        EXPECT_EQ(r.cropLeft, 3);
        EXPECT_EQ(r.cropRight, 4);
        EXPECT_EQ(r.reserved, 0);
    }
}

TEST_F(DvStillTest, StillLengthIsCappedAndShortFilesRefused) {
    const struct {
        const char* name;
        uint32_t lengthField;
        size_t payload;
        bool ok;
        size_t block, read;
    } cases[] = {
        {"exact", 32 + 100, 100, true, 132, 132},
        {"field larger than the file", 32 + 500, 100, true, 532, 132},
        {"field smaller than the file", 64, 100, true, 64, 64},
        {"field past the largest still", 0xFFFFFFFF, 100, true, kMaxDvStillBytes, 132},
        {"field shorter than the header", 16, 100, false, 0, 0},
        {"header only", 32, 0, true, 32, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = fixtures::MakeDvStill("DVF ", c.lengthField, c.payload);
        DvDecodeBuffers b;
        ASSERT_EQ(ReadDvStillFile(dir.Put("s.dvf", file), b), c.ok);
        if (!c.ok) {
            EXPECT_EQ(b.input, nullptr);
            EXPECT_EQ(b.output, nullptr);
            EXPECT_EQ(b.work, nullptr);
            continue;
        }
        EXPECT_EQ(GlobalSize(b.input), c.block);
        EXPECT_EQ(b.inputLength, c.read);
        EXPECT_EQ(GlobalSize(b.output), DV_OUTPUT_BYTES);
        EXPECT_EQ(GlobalSize(b.work), DV_WORK_BYTES);
        EXPECT_EQ(std::memcmp(b.inputBytes, file.data(), c.read), 0);
        bool zeros = true;
        for (size_t i = c.read; i < c.block; ++i)
            zeros = zeros && b.inputBytes[i] == 0;
        EXPECT_TRUE(zeros) << "the rest of the block stays zero";
        FreeDvDecodeBuffers(b, false);
        EXPECT_EQ(b.output, nullptr);
    }
    for (size_t size : {0, 1, 31}) {
        SCOPED_TRACE(size);
        DvDecodeBuffers b;
        EXPECT_FALSE(ReadDvStillFile(dir.Put("short.dvf", Bytes(size, 'D')), b));
        EXPECT_EQ(b.input, nullptr);
    }
    DvDecodeBuffers b;
    EXPECT_FALSE(ReadDvStillFile(dir.File("missing.dvf"), b));
}

TEST_F(DvStillTest, LoadDvStillFileThroughTheDecoder) {
    HMODULE fake = LoadLibrary("Ulmeric32");
    ASSERT_NE(fake, nullptr);
    auto lastFlags = reinterpret_cast<DWORD (*)()>(GetProcAddress(fake, "FakeLastFlags"));
    auto calls = reinterpret_cast<int (*)()>(GetProcAddress(fake, "FakeCalls"));

    const DvFilterRecord letterbox{2, 1, 0, {0, 0, 0, 0}};
    HGLOBAL dib = LoadDvStillFile(dir.Put("a.dvf", fixtures::MakeDvStill("DVF ", 96, 64)), &letterbox);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(lastFlags(), 0x4000180u + 0x10000u);
    EXPECT_EQ(GlobalLockCount(dib), 0u);
    EXPECT_EQ(GlobalSize(dib), DV_OUTPUT_BYTES);
    EXPECT_TRUE(DibValidateHandle(dib));
    DibFree(dib);

    Bytes broken = fixtures::MakeDvStill("DVF ", 96, 64);
    broken[16] = 0xEE;
    EXPECT_EQ(LoadDvStillFile(dir.Put("b.dvf", broken), nullptr), nullptr);
    EXPECT_EQ(DecodeDvStill(dir.Put("c.dvf", Bytes(10, 0)), nullptr), nullptr);
    EXPECT_EQ(boxes.Count(), 0u);

    const int before = calls();
    EXPECT_EQ(LoadDvStillFile(dir.File("missing.dvf"), nullptr), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kAccessText});
    EXPECT_EQ(calls(), before) << "nothing to decode";
    FreeLibrary(fake);

    NoLibraries();
    boxes.Clear();
    EXPECT_EQ(LoadDvStillFile(dir.Put("d.dvf", fixtures::MakeDvStill("DVF ", 96, 64)), nullptr), nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kUlmericMissingText});
}

} // namespace

namespace {

class DvStillRealDecoderTest : public codectest::CodecTest {};

TEST_F(DvStillRealDecoderTest, DecodesAStillOfTheOtherSystem) {
    const fixtures::Bytes frame =
        dvfixtures::EncodeDvFrame(dvfixtures::TestPicture::ColourBars, dvfixtures::DvSystem::Pal625);
    ASSERT_FALSE(frame.empty());
    const std::string path = dir.Put("bars.dvf", dvfixtures::MakeDvf(frame, dvfixtures::DvSystem::Pal625));
    HGLOBAL dib = LoadDvStillFile(path, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(DibValidateHandle(dib));
    const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(h->biWidth, 640);
    EXPECT_EQ(h->biHeight, 480);
    EXPECT_EQ(h->biBitCount, 24);
    GlobalUnlock(dib);
    DibFree(dib);
    EXPECT_EQ(boxes.Count(), 0u);
}

} // namespace
