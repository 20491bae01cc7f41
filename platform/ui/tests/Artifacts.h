// Where tests leave the pictures they take: test-artifacts/ under the folder the test runs
// in (under CTest, the test's own build folder: build-test/platform/ui/tests).
#pragma once

#include <string>
#include <sys/stat.h>

namespace test {

inline std::string ArtifactPath(const std::string& name) {
    mkdir("test-artifacts", 0755);
    return "test-artifacts/" + name;
}

} // namespace test
