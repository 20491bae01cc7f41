// Argument vectors for opening a file with an association's command, and the recorder that
// tests put in place of the process start.
#include "platform/base/ProcessStart.h"
#include "platform/base/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

TEST(ProcessStart, TheFileIsAlwaysOneArgumentOfTheCommand) {
    TempFolder folder;
    const std::string program = folder / "my viewer";
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);
    const std::string file = "/cards/a b;$(rm -rf x)'.jpg";
    struct Case {
        const char* what;
        std::string command;
        std::vector<std::string> want;
    } cases[] = {
        {"a desktop entry's file code", "/usr/bin/viewer --new %U", {"/usr/bin/viewer", "--new", file}},
        {"%f and %1 alike", "viewer %f", {"viewer", file}},
        {"the old form", "/opt/x/Hollisard %1", {"/opt/x/Hollisard", file}},
        {"no file code: the file goes last", "/opt/x/Hollisard", {"/opt/x/Hollisard", file}},
        {"other field codes carry nothing", "viewer %i %c %k %F", {"viewer", file}},
        {"only the first file code takes the file", "viewer %f %u", {"viewer", file}},
        {"quoted arguments stay whole",
         "'/opt/a b/viewer' \"--title=x y\" %f",
         {"/opt/a b/viewer", "--title=x y", file}},
        {"an existing program path with a space, whole", program, {program, file}},
        {"nothing to run", "", {}},
        {"a command that cannot be split", "viewer 'unclosed", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildOpenArguments(c.command, file), c.want);
    }
}

TEST(ProcessStart, ARecorderStandsInForTheStartAndAnEmptyVectorStartsNothing) {
    std::vector<std::vector<std::string>> seen;
    std::vector<std::string> folders;
    SetProcessStarter([&](const std::vector<std::string>& argv, const std::string& folder) {
        seen.push_back(argv);
        folders.push_back(folder);
        return true;
    });
    EXPECT_TRUE(StartProcess({"/bin/true", "x y"}, "/tmp"));
    EXPECT_FALSE(StartProcess({}, "/tmp"));
    EXPECT_FALSE(StartProcess({""}, "/tmp"));
    SetProcessStarter({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"/bin/true", "x y"}));
    EXPECT_EQ(folders[0], "/tmp");
    // The real start: a program that is not there starts nothing.
    EXPECT_FALSE(StartProcess({"/nonexistent/program"}, ""));
}

} // namespace
