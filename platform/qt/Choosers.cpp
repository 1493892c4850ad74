/*
 * Turns a ChooserRequest into a chosen path or nothing, by a modal Qt dialog or from a queue of
 * prepared answers. The Qt choosers differ only in the modes they pass to Run, which sets up the
 * dialog and blocks until it closes. The scripted ones all end in Answer.
 */
#include "platform/qt/Choosers.h"

#include <QFileDialog>

namespace plat {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// One dialog for every kind, so the request means the same to each.
std::optional<std::string> Run(QWidget* parent, const ChooserRequest& request, QFileDialog::AcceptMode accept,
                               QFileDialog::FileMode mode) {
    QFileDialog dialog(parent, Q(request.caption), Q(request.folder));
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.filter.empty()) dialog.setNameFilter(Q(request.filter));
    if (!request.defaultSuffix.empty()) dialog.setDefaultSuffix(Q(request.defaultSuffix));
    if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
    // The option is the negative of the request's flag, hence the "!".
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::optional<std::string> QtChoosers::OpenFile(QWidget* parent, const ChooserRequest& request) {
    return Run(parent, request, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<std::string> QtChoosers::SaveFile(QWidget* parent, const ChooserRequest& request) {
    return Run(parent, request, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<std::string> QtChoosers::Folder(QWidget* parent, const ChooserRequest& request) {
    return Run(parent, request, QFileDialog::AcceptOpen, QFileDialog::Directory);
}

std::optional<std::string> ScriptedChoosers::Answer(Kind kind, const ChooserRequest& request) {
    // Logged before the queue is checked, so a request that finds no answer is kept too.
    asked_.push_back({kind, request});
    if (answers_.empty()) return std::nullopt;
    // Copied because pop_front destroys the element. A queued nullopt comes back as a cancel.
    auto answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace plat
