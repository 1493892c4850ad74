/*
 * Puts real Qt message boxes on screen through the sink and checks both what the box shows and
 * which ID the caller gets back. Show does not return until its box is answered, so a test first
 * registers a handler for the next modal box and calls Show afterwards. The handler runs from the
 * event loop while the box is up, records what it sees and presses a button or key. The last test
 * makes the call from a worker thread, with the GUI thread running its own loop meanwhile.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/qt/QtMessageSink.h"
#include "platform/qt/testing/QtTestSupport.h"

namespace {

// Answers the next message box by clicking the given button, or with the
// Escape key (NoButton); records what the box showed.
struct BoxSeen {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
};

// The handler keeps a reference to seen and fills it only when the box appears, so seen must
// outlive the following Show call. Everything is recorded before the click, because the click
// closes the box.
void AnswerNextBox(QMessageBox::StandardButton answer, BoxSeen& seen) {
    qt_testing::OnNextModal<QMessageBox>([answer, &seen](QMessageBox* box) {
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        qt_testing::Screenshot(box, "message-box");
        for (QAbstractButton* button : box->buttons()) seen.buttons.append(box->standardButton(button));
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(answer)->click();
    });
}

TEST(QtMessageSink, ShowsTheButtonSetAndAnswersWithTheButtonsID) {
    // Qt needs its QApplication before the first widget, so this call comes before any box is
    // asked for.
    qt_testing::Application();
    using B = QMessageBox;
    // One row is one box: type holds the flags passed to Show, and clicked the button to press. In
    // the second row clicked is NoButton, so Escape is sent and must come back as IDCANCEL.
    struct Case {
        unsigned type;
        std::vector<B::StandardButton> buttons;
        B::StandardButton clicked;
        int answer;
        B::Icon icon;
    } const cases[] = {
        {MB_OK, {B::Ok}, B::Ok, IDOK, B::NoIcon},
        {MB_OKCANCEL | MB_ICONQUESTION, {B::Ok, B::Cancel}, B::NoButton, IDCANCEL, B::Question},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, {B::Abort, B::Retry, B::Ignore}, B::Ignore, IDIGNORE, B::Critical},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, {B::Abort, B::Retry, B::Ignore}, B::Abort, IDABORT, B::Critical},
        {MB_ABORTIGNORE | MB_ICONERROR, {B::Abort, B::Ignore}, B::Ignore, IDIGNORE, B::Critical},
        {MB_YESNOCANCEL | MB_ICONWARNING, {B::Yes, B::No, B::Cancel}, B::No, IDNO, B::Warning},
        {MB_YESNO | MB_ICONINFORMATION, {B::Yes, B::No}, B::Yes, IDYES, B::Information},
        {MB_RETRYCANCEL, {B::Retry, B::Cancel}, B::Retry, IDRETRY, B::NoIcon},
    };
    plat::QtMessageSink sink;
    for (const auto& c : cases) {
        // A fresh record for each row, since the handler appends to buttons and a shared one would
        // still hold the previous row's.
        BoxSeen seen;
        AnswerNextBox(c.clicked, seen);
        EXPECT_EQ(sink.Show("the text", "the caption", c.type), c.answer) << c.type;
        EXPECT_EQ(seen.caption, "the caption");
        EXPECT_EQ(seen.text, "the text");
        EXPECT_EQ(seen.icon, c.icon) << c.type;
        // Only the set of buttons is checked, not their order on screen, so both lists are sorted
        // before they are compared.
        std::vector<B::StandardButton> buttons(seen.buttons.begin(), seen.buttons.end());
        std::sort(buttons.begin(), buttons.end());
        auto expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.type;
    }
}

// Enter takes the default button; Abort, which ends a program, is never it.
TEST(QtMessageSink, EnterAnswersTheFirstButtonButNeverAbort) {
    qt_testing::Application();
    // With Abort, Retry and Ignore the default has to be Retry, and with only Abort and Ignore it
    // has to be Ignore. In the other rows it is the first button.
    const std::pair<unsigned, int> cases[] = {
        {MB_OK, IDOK},           {MB_OKCANCEL, IDOK},      {MB_ABORTRETRYIGNORE | MB_ICONERROR, IDRETRY},
        {MB_ABORTIGNORE | MB_ICONERROR, IDIGNORE}, {MB_YESNOCANCEL, IDYES}, {MB_YESNO, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
    };
    plat::QtMessageSink sink;
    for (const auto& [type, answer] : cases) {
        // The key goes where a user's would: to the box's focus.
        qt_testing::OnNextModal<QMessageBox>([](QMessageBox* box) {
            // focusWidget() is null when nothing in the box has the focus; the box itself then
            // gets the key.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        EXPECT_EQ(sink.Show("the text", "the caption", type), answer) << type;
    }
}

TEST(QtMessageSink, ABoxWithoutCaptionTakesTheApplications) {
    qt_testing::Application();
    // The title expected on the box is this one, so it is set before Show is called.
    plat::SetAppCaption("Tresk Ruvi Zezov Azeredavu");
    plat::QtMessageSink sink;
    BoxSeen seen;
    AnswerNextBox(QMessageBox::Ok, seen);
    EXPECT_EQ(sink.Show("text", "", MB_OK), IDOK);
    EXPECT_EQ(seen.caption, "Tresk Ruvi Zezov Azeredavu");
}

TEST(QtMessageSink, ABoxAskedForOnAnotherThreadIsShownOnTheGuiThreadAndAnswered) {
    QApplication& app = qt_testing::Application();
    plat::QtMessageSink sink;
    // shownOn and seen are written by the handler on the GUI thread and read there later, so they
    // need no lock. The worker writes answer and done, which are therefore atomic.
    QThread* shownOn = nullptr;
    BoxSeen seen;
    qt_testing::OnNextModal<QMessageBox>([&](QMessageBox* box) {
        shownOn = QThread::currentThread();
        EXPECT_EQ(box->thread(), app.thread());
        seen.text = box->text();
        qt_testing::Screenshot(box, "message-box-from-worker");
        box->button(QMessageBox::Retry)->click();
    });
    std::atomic<int> answer{0};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The answer is stored before done is set, so whoever sees done also finds the answer.
        answer = sink.Show("asked for by a worker", "Worker", MB_RETRYCANCEL | MB_ICONWARNING);
        done = true;
    });
    // The GUI thread keeps its event loop running while the worker waits.
    QEventLoop loop;
    // Joining the worker right away would deadlock: it waits for a box that this thread has to
    // show. Polling done from a timer also covers a worker that finishes before exec() starts,
    // where a direct quit() would be lost.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) loop.quit();
    });
    poll.start(5);
    loop.exec();
    worker.join();
    EXPECT_EQ(answer, IDRETRY);
    EXPECT_EQ(shownOn, app.thread());
    EXPECT_EQ(seen.text, "asked for by a worker");
}

}  // namespace
