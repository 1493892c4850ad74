// Writes the fixture keyword definition file: keyword-file <path>
#include <cstdio>

#include "tools/keyword-file/KeywordFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyword-file <output path>\n");
        return 2;
    }
    if (!keyfile::WriteKeyFile(argv[1], keyfile::FixtureVocabulary())) {
        std::fprintf(stderr, "keyword-file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
