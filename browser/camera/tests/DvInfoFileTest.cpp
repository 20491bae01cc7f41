// The still-information file and the camera settings: round trips, the older layout, and
// damaged or foreign files, which keep what could be read and never more.
#include "browser/camera/DvInfoFile.h"
#include "browser/camera/DvErrorMessages.h"
#include "browser/camera/DvSettings.h"

#include "platform/base/Files.h"
#include "platform/base/Settings.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::vector<DvStillRecord> SampleRecords() {
    std::vector<DvStillRecord> r(3);
    r[0] = {1500, 0x02031500, 0x10150000, DV_KIND_DVF, 0x8020, 1, "DV0001", "/cap/DV0001.dvf", 1};
    r[1] = {3, 0x02031600, 0x09300000, DV_KIND_DCF, 0x9010, 3, "DV0002", "/cap/DV0002.dcf", 1};
    r[2] = {70000, 0, 0, DV_KIND_DVF, 0xA000, 2, "画像", "/cap/画像.dvf", 1};
    return r;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    EXPECT_EQ(ReadFileBytes(path, out, 1 << 20), FileError::None);
    return out;
}

TEST(DvInfoFile, RoundTripKeepsEveryField) {
    TempFolder dir;
    const std::string path = dir.path() + "/DvInfo.dvp";
    const auto records = SampleRecords();
    ASSERT_TRUE(WriteDvInfoFile(path, records));
    std::vector<DvStillRecord> back;
    ASSERT_EQ(ReadDvInfoFile(path, back), DvInfoRead::Read);
    ASSERT_EQ(back.size(), records.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].position, records[i].position);
        EXPECT_EQ(back[i].date, records[i].date);
        EXPECT_EQ(back[i].time, records[i].time);
        EXPECT_EQ(back[i].kind, records[i].kind);
        EXPECT_EQ(back[i].flags, records[i].flags);
        EXPECT_EQ(back[i].aspect, records[i].aspect);
        EXPECT_EQ(back[i].name, records[i].name);
        EXPECT_EQ(back[i].path, records[i].path);
        EXPECT_EQ(back[i].state, 0) << "read records count as saved";
    }
    const auto bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "DVPF2.00");
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[12], 3);
}

TEST(DvInfoFile, DamagedAndForeignFilesKeepOnlyWhatWasWhole) {
    TempFolder dir;
    const std::string good = dir.path() + "/good.dvp";
    ASSERT_TRUE(WriteDvInfoFile(good, SampleRecords()));
    const auto whole = ReadBytes(good);
    // Where the second record starts: header + first record.
    const size_t second = 16 + 20 + 4 + 6 + 4 + 15;
    auto patched = [&](auto edit) {
        auto b = whole;
        edit(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DvInfoRead result;
        size_t records;
    } cases[] = {
        {"cut inside the second record",
         std::vector<uint8_t>(whole.begin(), whole.begin() + long(second + 10)), DvInfoRead::Read, 1},
        {"cut inside the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 10),
         DvInfoRead::Foreign, 0},
        {"empty", {}, DvInfoRead::Foreign, 0},
        {"another magic", patched([](auto& b) { b[0] = 'X'; }), DvInfoRead::Foreign, 0},
        {"another version", patched([](auto& b) { b[7] = '1'; }), DvInfoRead::Foreign, 0},
        {"no records", patched([](auto& b) { b[12] = 0; }), DvInfoRead::Foreign, 0},
        {"a count far beyond the records",
         patched([](auto& b) { b[12] = 0xFF, b[13] = 0xFF, b[14] = 0xFF, b[15] = 0x7F; }), DvInfoRead::Read,
         3},
        {"a name length beyond the file", patched([](auto& b) { b[second + 20 + 3] = 0x40; }),
         DvInfoRead::Read, 1},
        {"a path length of 4 GB", patched([](auto& b) { b[16 + 20 + 4 + 6 + 3] = 0xFF; }), DvInfoRead::Read,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path() + "/case.dvp";
        WriteBytes(path, c.bytes);
        std::vector<DvStillRecord> out;
        EXPECT_EQ(ReadDvInfoFile(path, out), c.result);
        EXPECT_EQ(out.size(), c.records);
        if (!out.empty())
            EXPECT_EQ(out[0].path, "/cap/DV0001.dvf");
    }
    std::vector<DvStillRecord> none;
    EXPECT_EQ(ReadDvInfoFile(dir.path() + "/missing.dvp", none), DvInfoRead::Missing);
}

TEST(DvInfoFile, OlderFilesAreReadWithPositionsCutTo8Bits) {
    TempFolder dir;
    const std::string path = dir.path() + "/DvInfo.dvp";
    auto records = SampleRecords();
    records.resize(1);
    records[0].flags = 0x0020; // bit 15 clear: the older layout
    records[0].position = 0x1234;
    ASSERT_TRUE(WriteDvInfoFile(path, records));
    auto bytes = ReadBytes(path);
    const uint8_t older[8] = {'P', 'X', 'W', 'L', 0x1A, 0x04, 0, 0}; // version number 1050
    std::copy(std::begin(older), std::end(older), bytes.begin());
    WriteBytes(path, bytes);
    std::vector<DvStillRecord> out;
    ASSERT_EQ(ReadDvInfoFile(path, out), DvInfoRead::Read);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, 0x34);
}

TEST(DvInfoFile, AtMost1024RecordsAreRead) {
    TempFolder dir;
    const std::string path = dir.path() + "/DvInfo.dvp";
    std::vector<DvStillRecord> many(1100, SampleRecords()[0]);
    ASSERT_TRUE(WriteDvInfoFile(path, many));
    std::vector<DvStillRecord> out;
    ASSERT_EQ(ReadDvInfoFile(path, out), DvInfoRead::Read);
    EXPECT_EQ(out.size(), DV_INFO_MAX_RECORDS);
}

TEST(DvSettings, DefaultsAndRoundTrip) {
    TempFolder dir;
    SettingsStore store(dir.path() + "/settings.ini");
    DvSettings d = LoadDvSettings(store);
    EXPECT_EQ(d.commName, "COM1") << "one default port";
    EXPECT_EQ(d.sound, 1);
    EXPECT_EQ(d.intervalTimeVTR, 10000);
    EXPECT_EQ(d.intervalTimeEE, 60000);
    EXPECT_EQ(d.defaultFolder, "");
    EXPECT_EQ(d.barWidth, 258);
    EXPECT_EQ(d.barHeight, 155);
    DvSettings s;
    s.commName = "COM7";
    s.sound = 0;
    s.captureType = 2;
    s.autoCapForm = 3;
    s.intervalTimeVTR = 30000;
    s.intervalTimeEE = 600000;
    s.defaultFolder = "/home/a/写真";
    s.barWidth = 300;
    SaveDvSettings(store, s);
    DvSettings r = LoadDvSettings(store);
    EXPECT_EQ(r.commName, "COM7");
    EXPECT_EQ(r.sound, 0);
    EXPECT_EQ(r.captureType, 2) << "a deck's still kind is kept";
    EXPECT_EQ(r.autoCapForm, 3);
    EXPECT_EQ(r.intervalTimeVTR, 30000);
    EXPECT_EQ(r.intervalTimeEE, 600000);
    EXPECT_EQ(r.defaultFolder, "/home/a/写真");
    EXPECT_EQ(r.barWidth, 300);
}

TEST(DvErrorMessages, CodesMapToTheirMessages) {
    struct Case {
        int code;
        UINT ok, question;
        int okResult;
    } cases[] = {
        {-20, 20101, 0, -20},       {-21, 20101, 0, -21},   {-28, 20101, 0, -28},
        {-10, 20254, 0, -10},       {-11, 20257, 0, 7},     {-30, 20252, 20253, -30},
        {-110, 20260, 20261, -110}, {-114, 20268, 0, -114}, {-145, 20258, 0, 7},
        {-29, 20103, 0, -29},       {-999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DvMessageIds ids = DvMessageFor(c.code);
        EXPECT_EQ(ids.ok, c.ok);
        EXPECT_EQ(ids.question, c.question);
        if (c.ok)
            EXPECT_EQ(ids.okResult, c.okResult);
    }
}

} // namespace
