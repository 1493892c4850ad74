/*
 * Lets one copy run and has any later copy wake it. The constructor derives the shared name and
 * connects the signal; CheckPreviousInstance then either takes the lock and starts listening, or
 * sends "raise" through the socket. In the running copy OnConnection reads that message from the
 * event loop and lifts the window. The destructor closes the server before it releases the lock,
 * so a successor that gets the lock finds no old listener.
 */
#include "browser/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

QString SingleInstance::NameFor(const QString& programPath) {
    QString canonical = QFileInfo(programPath).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the absolute path still gives a
    // usable name.
    if (canonical.isEmpty()) canonical = QFileInfo(programPath).absoluteFilePath();
    QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256);
    return "MirvaneViewer-" + QString::fromLatin1(hash.toHex().left(24));
}

SingleInstance::SingleInstance(const QString& programPath, const QString& lockFolder)
    : name_(NameFor(programPath)), lock_(std::make_unique<QLockFile>(QDir(lockFolder).filePath(name_ + ".lock"))) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance() {
    server_.close();
    lock_->unlock();
}

bool SingleInstance::CheckPreviousInstance() {
    // A lock left by a copy that was killed is found stale and taken over.
    if (lock_->tryLock(0)) {
        // On Unix a killed copy leaves its socket file, which would make listen fail. Holding the
        // lock means no running copy owns it.
        QLocalServer::removeServer(name_);
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        server_.listen(name_);
        return false;
    }
    // The running copy may still be starting: give its socket a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(200)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            break;
        }
        QThread::msleep(100);
    }
    return true;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->readAll().startsWith("raise")) return;
            // The QPointer is null before SetMainWindow and after the window is destroyed; the
            // signal goes out regardless.
            if (window_) {
                if (window_->isMinimized()) window_->showNormal();
                window_->raise();
                window_->activateWindow();
            }
            emit raiseRequested();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
