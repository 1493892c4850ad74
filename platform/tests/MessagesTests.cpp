#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/Messages.h"

TEST(Messages, RecordingSinkAnswersFromItsScript) {
    plat::RecordingMessageSink sink;
    plat::ScopedMessageSink scope(&sink);
    sink.QueueAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox("Delete?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Again?", "Cap", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox("Stop", "Cap", MB_ABORTRETRYIGNORE), IDABORT);
    ASSERT_EQ(sink.Messages().size(), 3u);
    EXPECT_EQ(sink.Messages()[1].caption, "Cap");
    EXPECT_EQ(sink.Texts()[0], "Delete?");
}

// A shared library keeps its own hidden copy of the platform; without a sink
// of its own its messages go through the program's.
TEST(Messages, ALibraryWithItsOwnPlatformCopyShowsThroughTheProgramsSink) {
    void* library = dlopen(SINK_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto show = reinterpret_cast<int (*)(const char*)>(dlsym(library, "SinkProbeShow"));
    ASSERT_NE(show, nullptr);
    // Only the entry is exported: the library's platform stays its own.
    EXPECT_EQ(dlsym(library, "AfxMessageBox"), nullptr);

    plat::RecordingMessageSink sink;
    plat::ScopedMessageSink scope(&sink);
    sink.QueueAnswer(IDNO);
    EXPECT_EQ(show("from the library"), IDNO);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_EQ(sink.Messages()[0].caption, "Probe");
    EXPECT_EQ(sink.Texts()[0], "from the library");
}
