// Load-shape blobs: stored through addRecord, read back through every
// getSingleLoadShape form and getMultipleLoadShape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/TestSupport.h"
#include "store/tests/StoreTestSupport.h"

namespace fs = std::filesystem;
using store_testing::Store;
using testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Since 131 is odd, each run of 256 positions takes every byte value once before the first four
// bytes are replaced. With seed 7, byte 4 is (524 + 7) % 256 = 19. Different seeds give different
// blobs, and size must be at least 4 or the replacement would lengthen the text.
std::string Blob(size_t size, unsigned seed) {
    std::string blob(size, '\0');
    for (size_t i = 0; i < size; ++i) blob[i] = static_cast<char>((i * 131 + seed) % 256);
    // These are the bytes most likely to break an SQL literal. The explicit 4 is needed because
    // the leading NUL would otherwise end the string at once.
    blob.replace(0, 4, std::string("\0'\\\"", 4));
    return blob;
}

// The comment "test" is what the fixture deletes by; a row without it would outlive its test.
void AddShape(const std::string& table, const std::string& id, const std::string& impact, std::string blob) {
    FieldMap fields{{"loadshapeid", id}, {"ImpactID", impact}, {"comment", "test"}};
    Store().addRecord(fields, table, blob.data(), static_cast<int64_t>(blob.size()), false);
}

class StoreBlobs : public testing::Test {
protected:
    // Clearing first as well removes rows that an interrupted run left behind, which would change
    // the counts.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        Store().executeSQLStatement("DELETE FROM hourly_sim WHERE comment = 'test'");
        Store().executeSQLStatement("DELETE FROM hourly_wtd WHERE comment = 'test'");
    }
};

}  // namespace

TEST_F(StoreBlobs, A200KBlobComesBackUnchangedThroughEveryForm) {
    const std::string blob = Blob(200 * 1024, 7);
    AddShape("hourly_sim", "LS-200K", "IMP-200K", blob);

    char* buffer = nullptr;
    unsigned int length = 0;
    EXPECT_EQ(1u, Store().getSingleLoadShape("LS-200K", "hourly_sim", &buffer, length));
    // An assertion, because the next line reads length bytes from buffer.
    ASSERT_EQ(blob.size(), length);
    EXPECT_TRUE(blob == std::string(buffer, length));
    // Each successful read into a buffer hands over an array that the caller frees.
    delete[] buffer;

    // Reset so that the freed pointer cannot pass for a new answer.
    buffer = nullptr;
    EXPECT_EQ(1u, Store().getSingleLoadShape("LS-200K", &buffer, length));
    ASSERT_EQ(blob.size(), length);
    EXPECT_TRUE(blob == std::string(buffer, length));
    delete[] buffer;

    TempDir dumps("store-dumps");
    EXPECT_EQ(1u, Store().getSingleLoadShape(dumps / "one.bin", "LS-200K", "hourly_sim"));
    EXPECT_TRUE(blob == ReadFile(dumps / "one.bin"));
    EXPECT_EQ(1u, Store().getSingleLoadShape(dumps / "both.bin", "LS-200K"));
    EXPECT_TRUE(blob == ReadFile(dumps / "both.bin"));
    // The server will not write over a file.
    try {
        // The earlier dump created one.bin, so this second one must be refused.
        Store().getSingleLoadShape(dumps / "one.bin", "LS-200K", "hourly_sim");
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("already exists"));
    }

    FieldMap conditions{{"ImpactID", "IMP-200K"}};
    // The multiple read takes no path: it writes <ImpactID>.zip into the current folder. Declared
    // after dumps, cwd is destroyed before it.
    store_testing::ScopedCurrentFolder cwd(dumps.Path());
    EXPECT_EQ(1ul, Store().getMultipleLoadShape(conditions));
    EXPECT_TRUE(blob == ReadFile(dumps / "IMP-200K.zip"));
}

TEST_F(StoreBlobs, MissingIdsLeaveTheBufferAloneAndTheUnionFindsWeightedShapes) {
    // A known address and the length 77 reveal any write to the outputs when no row is found.
    char marker = 'm';
    char* buffer = &marker;
    unsigned int length = 77;
    EXPECT_EQ(0u, Store().getSingleLoadShape("NO-SUCH", "hourly_sim", &buffer, length));
    EXPECT_EQ(0u, Store().getSingleLoadShape("NO-SUCH", &buffer, length));
    EXPECT_EQ(&marker, buffer);
    EXPECT_EQ(77u, length);

    const std::string small = Blob(3000, 1);
    AddShape("hourly_wtd", "LS-WTD", "IMP-WTD", small);
    // The row is only in hourly_wtd, so a count of 1 proves that the form without a table name
    // looks there too.
    EXPECT_EQ(1u, Store().getSingleLoadShape("LS-WTD", &buffer, length));
    EXPECT_TRUE(small == std::string(buffer, length));
    delete[] buffer;

    TempDir dumps("store-nodump");
    EXPECT_EQ(0u, Store().getSingleLoadShape(dumps / "none.bin", "NO-SUCH", "hourly_sim"));
}

TEST_F(StoreBlobs, MultipleShapesAreWrittenOnlyUnderPlainFileNames) {
    TempDir work("store-multi");
    fs::create_directories(work / "inner");
    AddShape("hourly_sim", "LS-A", "IMP-A", Blob(100, 1));
    // From work/inner this name would lead to work/escape.zip, which is still inside the temporary
    // folder, where the test can look for it.
    AddShape("hourly_wtd", "LS-B", "../escape", Blob(100, 2));
    AddShape("hourly_wtd", "LS-C", "IMP-C", Blob(100, 3));

    store_testing::ScopedCurrentFolder cwd(work / "inner");
    FieldMap tagged{{"comment", "test"}};
    testing::internal::CaptureStdout();
    // The count covers matching rows, not files: the refused name is one of the 3, though only two
    // files are written.
    EXPECT_EQ(3ul, Store().getMultipleLoadShape(tagged));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("../escape is not a plain file name"));
    EXPECT_TRUE(Blob(100, 1) == ReadFile(work / "inner/IMP-A.zip"));
    EXPECT_TRUE(Blob(100, 3) == ReadFile(work / "inner/IMP-C.zip"));
    EXPECT_FALSE(fs::exists(work / "escape.zip"));

    FieldMap nothing{{"ImpactID", "IMP-NONE"}};
    EXPECT_EQ(0ul, Store().getMultipleLoadShape(nothing));
    FieldMap none;
    // An empty condition map is rejected instead of matching every row.
    EXPECT_THROW(Store().getMultipleLoadShape(none), std::invalid_argument);
    // Exactly IMP-A.zip and IMP-C.zip remain, so neither the refused name nor the later calls left
    // a file here.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(work / "inner"), fs::directory_iterator()));
}
