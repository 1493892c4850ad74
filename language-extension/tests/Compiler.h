#pragma once
#include <string>

#include "keyword-reader/Pallit.h"
#include "outside/cantrel/CantrelStandIn.h"
#include "platform/testing/TestSupport.h"
#include "tools/keyword-file/KeywordFile.h"

// The compiler stand-in loaded with the fixture vocabulary and a building,
// the keyword reader with the same key file.
struct LoadedCompiler {
    explicit LoadedCompiler(const std::string& building = TEST_SOURCE_DIR "/building.txt",
                            const keyfile::Vocabulary& vocabulary = keyfile::FixtureVocabulary()) {
        if (!keyfile::WriteKeyFile(keyFile, vocabulary) || !CantrelStandIn_Load(keyFile.c_str(), building.c_str()))
            throw std::runtime_error(std::string("compiler data: ") + CantrelStandIn_LastError());
        LoadVexlKeyFile(keyFile.c_str(), "fixture", (dir / "vexl.cache").c_str());
    }
    ~LoadedCompiler() { CantrelStandIn_Unload(); }
    testing_support::TempDir dir{"cantrel"};
    std::string keyFile = dir / "vexl.bin";
};
