// A small program the process-runner tests start: it records its arguments
// and working folder, then exits or sleeps as asked.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    // child <record-file|-> <exit-code> <sleep-ms> [args...]
    if (argc < 4) return 2;
    if (std::strcmp(argv[1], "-") != 0) {
        FILE* f = std::fopen(argv[1], "w");
        if (!f) return 3;
        char cwd[4096];
        std::fprintf(f, "cwd=%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        for (int i = 4; i < argc; ++i) std::fprintf(f, "arg=[%s]\n", argv[i]);
        std::fclose(f);
    }
    int ms = std::atoi(argv[3]);
    if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);
    return std::atoi(argv[2]);
}
