/*
 * Tests the Qt choosers against real dialogs on an offscreen screen, and the scripted choosers
 * against their queue. For a real dialog, AnswerNextDialog must be called before the chooser,
 * because the chooser blocks until its dialog closes. The callback then runs inside the dialog's
 * event loop, copies what the dialog shows into a DialogSeen and answers it, and the test compares
 * both the copy and the returned path.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>

#include "platform/qt/Choosers.h"
#include "platform/qt/testing/QtTestSupport.h"
#include "platform/testing/TestSupport.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

struct DialogSeen {
    QString caption, folder, suffix;
    QStringList filters;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
};

// Answers the next file dialog: types the name and accepts, or rejects it
// when the name is empty.
void AnswerNextDialog(const QString& name, DialogSeen& seen) {
    // The callback runs after this function has returned: name is copied, while seen is a
    // reference and must outlive the dialog.
    qt_testing::OnNextModal<QFileDialog>([name, &seen](QFileDialog* dialog) {
        seen.caption = dialog->windowTitle();
        seen.folder = dialog->directory().absolutePath();
        seen.suffix = dialog->defaultSuffix();
        seen.filters = dialog->nameFilters();
        seen.accept = dialog->acceptMode();
        seen.mode = dialog->fileMode();
        qt_testing::Screenshot(dialog, "file-dialog");
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // "fileNameEdit" is the object name of the name field in Qt's own dialog; a native dialog
        // would have no such child.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(QtChoosers, EachKindShowsTheRequestAndReturnsTheChoice) {
    qt_testing::Application();
    TempDir dir;
    // The file must exist, since ExistingFile mode does not accept a missing name.
    WriteFile(dir / "in.csv", "x");
    std::filesystem::create_directory(dir / "sub");
    // The fields are filled by position: the empty string is fileName, and confirmOverwrite keeps
    // its default of true.
    const plat::ChooserRequest request{"Pick one", dir.Path(), "", "CSV files (*.csv)", "csv"};
    plat::QtChoosers choosers;

    DialogSeen seen;
    AnswerNextDialog("in.csv", seen);
    EXPECT_EQ(choosers.OpenFile(nullptr, request), dir / "in.csv");
    EXPECT_EQ(seen.caption, "Pick one");
    EXPECT_EQ(seen.folder, QString::fromStdString(dir.Path()));
    EXPECT_EQ(seen.filters, QStringList{"CSV files (*.csv)"});
    EXPECT_EQ(seen.accept, QFileDialog::AcceptOpen);
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);

    // A saved name without a suffix takes the default one.
    AnswerNextDialog("out", seen);
    EXPECT_EQ(choosers.SaveFile(nullptr, request), dir / "out.csv");
    EXPECT_EQ(seen.accept, QFileDialog::AcceptSave);

    AnswerNextDialog(QString::fromStdString(dir / "sub"), seen);
    EXPECT_EQ(choosers.Folder(nullptr, request), dir / "sub");
    EXPECT_EQ(seen.mode, QFileDialog::Directory);

    // An empty name makes the callback reject the dialog, which the chooser returns as nullopt.
    AnswerNextDialog("", seen);
    EXPECT_EQ(choosers.OpenFile(nullptr, request), std::nullopt);
}

TEST(ScriptedChoosers, AnswersInOrderThenCancelsAndKeepsEveryRequest) {
    const auto titled = [](const std::string& caption) {
        plat::ChooserRequest request;
        request.caption = caption;
        return request;
    };
    plat::ScriptedChoosers choosers;
    choosers.Choose("/a/file.csv");
    choosers.Cancel();
    choosers.Choose("/a/folder");
    using Kind = plat::ScriptedChoosers::Kind;
    // Answers go by order and not by kind: the first one queued serves SaveFile, the cancel
    // OpenFile and the third Folder.
    EXPECT_EQ(choosers.SaveFile(nullptr, {"save", "/a", "file.csv", "", "csv"}), "/a/file.csv");
    EXPECT_EQ(choosers.OpenFile(nullptr, titled("open")), std::nullopt);
    EXPECT_EQ(choosers.Folder(nullptr, titled("folder")), "/a/folder");
    EXPECT_EQ(choosers.Pending(), 0u);
    // The queue is now empty, so this fourth call answers as a cancel.
    EXPECT_EQ(choosers.Folder(nullptr, titled("again")), std::nullopt);

    const auto& asked = choosers.Requests();
    // ASSERT stops the test here on a wrong count, so the indexing below stays in range.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, Kind::SaveFile);
    EXPECT_EQ(asked[0].request.fileName, "file.csv");
    EXPECT_EQ(asked[1].kind, Kind::OpenFile);
    EXPECT_EQ(asked[2].kind, Kind::Folder);
    // The request that found no answer was recorded as well.
    EXPECT_EQ(asked[3].request.caption, "again");
}

}  // namespace
