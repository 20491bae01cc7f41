#include "platform/base/Trash.h"
#include "platform/base/FileOperation.h"

#include "FileOperationSupport.h"
#include "ScratchVolume.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The user's trash lives in a folder of this test: GLib reads XDG_DATA_HOME once, so it is
// set before anything runs.
TempFolder& DataHome() {
    static TempFolder home;
    return home;
}
const bool kDataHomeSet = [] {
    setenv("XDG_DATA_HOME", DataHome().path().c_str(), 1);
    return true;
}();

// The trashed entry of `name` in a trash folder and its information file's text.
std::string TrashedInfo(const std::string& trash, const std::string& name) {
    return ReadAll(trash + "/info/" + name + ".trashinfo");
}

} // namespace

TEST(Trash, DeleteGoesToTheTrashAndComesBack) {
    ASSERT_TRUE(kDataHomeSet);
    TempFolder dir;
    const std::string picture = dir.Write("IM000001.JPG", RandomBytes(100000, 1));
    dir.Write("DCIM/100ABCDE/IM000002.JPG", "two");
    RecordingFileOperationUi ui;
    const OpRun r = RunOp(FO_DELETE, {picture, dir / "DCIM"}, {}, FOF_MULTIDESTFILES | FOF_ALLOWUNDO, ui,
                          "ファイルを削除しますか？");
    ASSERT_EQ(r.result, 0) << (ui.errors.empty() ? "" : ui.errors[0].text);
    ASSERT_EQ(ui.deleteQuestions.size(), 1u);
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_FALSE(fs::exists(dir / "DCIM"));

    const std::string trash = DataHome() / "Trash";
    ASSERT_TRUE(fs::exists(trash + "/files/IM000001.JPG"));
    EXPECT_NE(TrashedInfo(trash, "IM000001.JPG").find("Path="), std::string::npos);
    EXPECT_NE(TrashedInfo(trash, "DCIM").find("DeletionDate="), std::string::npos);
    // Restored as the desktop restores it: the entry goes back to its path.
    fs::rename(trash + "/files/IM000001.JPG", picture);
    fs::rename(trash + "/files/DCIM", dir / "DCIM");
    EXPECT_EQ(ReadAll(picture), RandomBytes(100000, 1));
    EXPECT_EQ(ReadAll(dir / "DCIM/100ABCDE/IM000002.JPG"), "two");
}

TEST(Trash, CardFilesGoToTheCardsTrashOrStayWhenThereIsNone) {
    ASSERT_TRUE(kDataHomeSet);
    ScratchVolume card(8);
    if (!card.ok())
        GTEST_SKIP() << card.why();
    const std::string picture = card / "IM000001.JPG";
    std::ofstream(picture) << "card picture";
    RecordingFileOperationUi ui;
    const OpRun r = RunOp(FO_DELETE, {picture}, {}, FOF_ALLOWUNDO | FOF_NOCONFIRMATION, ui);
    const std::string cardTrash = card / (".Trash-" + std::to_string(getuid()));
    if (fs::exists(cardTrash + "/files/IM000001.JPG")) {
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(fs::exists(picture));
        fs::rename(cardTrash + "/files/IM000001.JPG", picture);
        EXPECT_EQ(ReadAll(picture), "card picture");
    } else {
        // No trash on this volume: the user is asked, and declining keeps the file.
        std::cout << "[ NOTE ] no trash on the " << card.kind() << " volume\n";
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(ui.permanentDeleteQuestions.size(), 1u);
        EXPECT_EQ(ReadAll(picture), "card picture");
    }
}
