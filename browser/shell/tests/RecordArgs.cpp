// A program the launch tests start: it writes its arguments (after its own name), each
// followed by a zero byte, into the file or pipe that MQ_RECORD_ARGS_TO names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* to = std::getenv("MQ_RECORD_ARGS_TO");
    if (!to)
        return 2;
    FILE* out = std::fopen(to, "wb");
    if (!out)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
    std::fclose(out);
    return 0;
}
