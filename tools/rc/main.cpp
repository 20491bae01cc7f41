// mqrc: compiles the text sources of one resource bundle into its bundle file.
//   mqrc -o <bundle file> [-I <folder>]... <source>...
#include "tools/rc/ResourceCompiler.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    ResourceCompiler rc;
    std::string output;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else if (!std::strcmp(argv[i], "-I") && i + 1 < argc)
            rc.AddSearchFolder(argv[++i]);
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "mqrc: unknown option %s\n", argv[i]);
            return 2;
        } else
            sources.push_back(argv[i]);
    }
    if (output.empty() || sources.empty()) {
        std::fprintf(stderr, "usage: mqrc -o <bundle file> [-I <folder>]... <source>...\n");
        return 2;
    }
    for (const std::string& s : sources)
        rc.CompileFile(s);
    for (const std::string& e : rc.Errors())
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!rc.Errors().empty()) {
        std::fprintf(stderr, "mqrc: %zu error(s); %s not written\n", rc.Errors().size(), output.c_str());
        return 1;
    }
    std::string error;
    if (!rc.Writer().WriteFile(output, error)) {
        std::fprintf(stderr, "mqrc: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
