#include "platform/base/Process.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>


// Arguments reach the program one by one, whatever they hold: no shell splits or runs them.
TEST(Process, ArgumentsPassUnsplitAndUnrun) {
    TempFolder dir;
    const std::string out = dir.path() + "/args out.txt";
    const std::string marker = dir.path() + "/ran";
    ASSERT_TRUE(StartProcess("/bin/sh", {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, "/mqn",
                                         "a b; touch " + marker, "$(touch " + marker + ")"}));
    // The child's end is seen through the file it wrote; wait for the process itself.
    int status = 0;
    while (::waitpid(-1, &status, 0) > 0) {
    }
    EXPECT_EQ(ReadAll(out), "/mqn\na b; touch " + marker + "\n$(touch " + marker + ")\n");
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST(Process, RefusesRelativeAndMissingPrograms) {
    EXPECT_FALSE(StartProcess("sh", {"-c", "true"}));
    EXPECT_FALSE(StartProcess("", {}));
    EXPECT_FALSE(StartProcess("/nonexistent/program", {}));
}

TEST(Process, HookTakesTheStart) {
    std::vector<std::string> seen;
    SetProcessStartHook([&](const std::string& p, const std::vector<std::string>& a) {
        seen.push_back(p);
        seen.insert(seen.end(), a.begin(), a.end());
        return true;
    });
    EXPECT_TRUE(StartProcess("relative", {"x"}));
    SetProcessStartHook({});
    EXPECT_EQ(seen, (std::vector<std::string>{"relative", "x"}));
}
