/*
 * Loads the built shared library at run time and calls its exports by name, which checks that the
 * names resolve and the calls work from outside. The fixture writes the input files, and the
 * library reads them from the test folder.
 */
#include <dlfcn.h>

#include "ReaderFixture.h"

namespace ostrel::testing {
namespace {

// The library as a host loads it.
class Library {
public:
    // RTLD_NOW resolves every function reference at load, so an unresolved one fails here and not
    // in a later call.
    Library() : handle_(dlopen(OSTREL_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) dlclose(handle_);
    }
    // F must be the export's exact function type, since the cast checks nothing. The pointer is
    // valid only while this object keeps the library open.
    template <typename F>
    F* Get(const char* name) const {
        return reinterpret_cast<F*>(dlsym(handle_, name));
    }
    bool Loaded() const { return handle_ != nullptr; }

private:
    void* handle_;
};

class LoadedLibraryTest : public ReaderTest {
protected:
    Library lib;
};

TEST_F(LoadedLibraryTest, HostCallsByName) {
    // Must stop the test here, because the lookups below need a valid handle.
    ASSERT_TRUE(lib.Loaded()) << dlerror();
    EXPECT_EQ(lib.Get<int(int, int, int, int)>("Osr_GetDayOfWeek")(2011, 1, 1, 1), 7);
    EXPECT_EQ(lib.Get<int(int)>("Osr_VBVexlCommandToNHKID")(86), 2001);

    // The list queries answer from the list the library loaded itself.
    Write("NHRList.txt", resultfiles::ReportListText({{1001001, {1001, 0, 10, 1, 1, 3, 8, 1, 0, 4, 0, 0, 0, 2001}}}));
    EXPECT_EQ(lib.Get<int(const char*)>("Osr_VBLoadNHRList")(folder.c_str()), 0);
    int items = 0, key1 = 0, key2 = 0;
    EXPECT_EQ(lib.Get<int(int, int*, int*, int*)>("Osr_VBGetNumItemsAndKeyIDs")(1001001, &items, &key1, &key2), 1);
    // The items come from the sixth word of the entry, key1 from its last word and key2 from its
    // tenth.
    EXPECT_EQ(items, 3);
    EXPECT_EQ(key1, 2001);
    EXPECT_EQ(key2, 4);

    // The twin of the single hourly export reads with the default filter.
    Write("proj.lin", resultfiles::HourlyFileBytes(2011, {{{"Z", 5001, {1}}}}, resultfiles::SampleValue, 24));
    float one = 0;
    auto hourly = lib.Get<int(const char*, const char*, int, int, int, float*, int, const char*, HourlySeriesKey*)>(
        "Osr_VBGetSingleHourlyResult");
    // The base name "none" has no hourly file, so the call reports it missing; the next call finds
    // proj.lin and fills the one value asked for.
    EXPECT_EQ(hourly(folder.c_str(), (dir / "none").c_str(), 3, 5001, 1, &one, 1, "Z", nullptr), kResultFileMissing);
    EXPECT_EQ(hourly(folder.c_str(), base.c_str(), 3, 5001, 1, &one, 1, "Z", nullptr), 1);
    EXPECT_EQ(one, resultfiles::SampleValue(0, 0));
}

}  // namespace
}  // namespace ostrel::testing
