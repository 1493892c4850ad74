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
