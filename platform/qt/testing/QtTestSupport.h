#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// What widget tests of every Qt program share; header-only, compiled into
// the test executable (TEST_BINARY_DIR comes from tresk_folder_tests).
namespace qt_testing {

// One application for the whole test program, on the offscreen platform
// unless the caller chose another; numbers stay in the C locale.
inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "tresk_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* app = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
        return app;
    }();
    return *application;
}

// Runs act on the next modal window of type W once it is up (from the
// event loop of whatever opened it).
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

// Where pictures of the windows a test opened are kept for a person to look
// at: the test's build folder.
inline std::string ScreenshotFolder() {
    const std::string folder = std::string(TEST_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

inline bool Screenshot(QWidget* window, const std::string& name) {
    return window->grab().save(QString::fromStdString(ScreenshotFolder() + "/" + name + ".png"));
}

}  // namespace qt_testing
