// Writes the fixture keyword definition file: keyword-file <path>
#include <cstdio>
#include <cstring>

#include "tools/keyword-file/KeywordFile.h"

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs("usage: keyword-file <output path>\n", stdout);
        return 0;
    }
    // An option where the path belongs is never taken for a path.
    if (argc != 2 || argv[1][0] == '-') {
        if (argc >= 2 && argv[1][0] == '-') std::fprintf(stderr, "keyword-file: unknown option %s\n", argv[1]);
        std::fputs("usage: keyword-file <output path>\n", stderr);
        return 2;
    }
    if (!keyfile::WriteKeyFile(argv[1], keyfile::FixtureVocabulary())) {
        std::fprintf(stderr, "keyword-file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
