#pragma once
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <functional>

namespace qt_test {

// One application for the whole test program, on the offscreen platform
// unless the caller chose another.
inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* app = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return app;
    }();
    return *application;
}

// Runs act on the next modal window of type W once it is up.
template <class W>
void OnNextModal(std::function<void(W*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!window) return;
        timer->stop();
        timer->deleteLater();
        act(window);
    });
    timer->start(10);
}

// Keeps a picture of a window the tests opened, under the build folder.
inline void Screenshot(QWidget* window, const QString& name) {
    const QString folder = QStringLiteral(TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    window->grab().save(folder + "/" + name + ".png");
}

}  // namespace qt_test
