/*
 * Implements the main window's outside services on the real desktop: modal dialogs, the colour
 * picker, opening addresses, polling for Esc and a timed wait. The poll works because an
 * application-wide event filter notes the key while Begin and Cancelled let pending events run.
 */
#include "browser/ui/Environment.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>

#include "browser/ui/ServerDiag.h"

namespace mirvane {

bool ModalServerDialog::Run(TServerDiag& dialog) { return dialog.exec() == QDialog::Accepted; }

std::optional<std::uint32_t> DialogColorChooser::Choose(std::uint32_t initial) {
    // Red is the lowest byte: 0x0000FF starts the dialog at pure red.
    QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColor c = QColorDialog::getColor(start);
    if (!c.isValid()) return std::nullopt;
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

bool ModalPopup::Run(QDialog& popup) { return popup.exec() == QDialog::Accepted; }

EscapeKeyPoll::EscapeKeyPoll() { QCoreApplication::instance()->installEventFilter(this); }

void EscapeKeyPoll::Begin() {
    // Events already queued run first, so an Esc pressed before the start is noted and then
    // cleared.
    QCoreApplication::processEvents();
    pressed_ = false;
}

bool EscapeKeyPoll::Cancelled() {
    QCoreApplication::processEvents();
    return pressed_;
}

bool EscapeKeyPoll::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) pressed_ = true;
    return QObject::eventFilter(watched, event);
}

void DesktopUrlOpener::Open(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }

void WaitMs(int ms) {
    if (ms <= 0) return;
    // A nested event loop, so input is handled during the wait too.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace mirvane
