#include "platform/ui/classlib/AppMessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBox, RecordingSinkRecordsAndAnswers) {
    RecordingMessageBoxSink sink;
    sink.QueueAnswer(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox("second", MB_RETRYCANCEL), IDRETRY);
    auto shown = sink.Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "text");
    EXPECT_EQ(shown[0].caption, "caption");
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[1].text, "second");
}

TEST(MessageBox, FirstButtonOfEachType) {
    struct Case {
        UINT type;
        int first;
    } cases[] = {{MB_OK, IDOK},           {MB_OKCANCEL, IDOK}, {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNOCANCEL, IDYES}, {MB_YESNO, IDYES},   {MB_RETRYCANCEL, IDRETRY}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstButtonOf(c.type | MB_ICONERROR), c.first) << c.type;
}
