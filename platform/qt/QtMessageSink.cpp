#include "platform/qt/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <utility>
#include <vector>

namespace plat {
namespace {

using Button = QMessageBox::StandardButton;

// The buttons of a button set in their order, each with its answer.
std::vector<std::pair<Button, int>> ButtonsOf(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        case MB_ABORTIGNORE:
            return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

// Enter answers the first button, except that it never ends the program
// unasked: Abort loses the work on show, so a set with another button
// defaults to the first of those.
Button DefaultButtonOf(const std::vector<std::pair<Button, int>>& buttons) {
    for (const auto& [button, answer] : buttons)
        if (answer != IDABORT) return button;
    return buttons.front().first;
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Builds, runs and answers the box; on the GUI thread only.
int ShowOnGuiThread(const std::string& text, const std::string& caption, unsigned type) {
    const auto buttons = ButtonsOf(type);
    QMessageBox box(IconOf(type), QString::fromStdString(caption.empty() ? AppCaption() : caption),
                    QString::fromStdString(text), QMessageBox::NoButton, QApplication::activeWindow());
    for (const auto& [button, answer] : buttons) box.addButton(button);
    box.setDefaultButton(DefaultButtonOf(buttons));
    // Closing the box answers Cancel where the set has it (or its only
    // button); other sets cannot be closed unanswered.
    for (const auto& [button, answer] : buttons)
        if (answer == IDCANCEL || buttons.size() == 1) box.setEscapeButton(button);
    box.exec();
    // A box closed without a click answers as its escape button.
    QAbstractButton* chosen = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    const auto clicked = box.standardButton(chosen);
    for (const auto& [button, answer] : buttons)
        if (button == clicked) return answer;
    return DefaultAnswer(type);
}

}  // namespace

int QtMessageSink::Show(const std::string& text, const std::string& caption, unsigned type) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(application) || QCoreApplication::closingDown()) return DefaultAnswer(type);
    if (QThread::currentThread() == application->thread()) return ShowOnGuiThread(text, caption, type);
    // Widgets live on the GUI thread only: a box asked for elsewhere is shown
    // there, and this thread waits for its answer.
    int answer = DefaultAnswer(type);
    QMetaObject::invokeMethod(
        application, [&] { answer = ShowOnGuiThread(text, caption, type); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace plat
