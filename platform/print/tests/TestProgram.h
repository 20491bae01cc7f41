// Runs a program for a test (an argument vector, no shell) and collects what it prints.
#pragma once

#include <string>
#include <vector>

// The exit status, or -1 when the program could not be run. `output` (may be null) gets
// its standard output and error.
int RunTestProgram(const std::vector<std::string>& argv, std::string* output);
