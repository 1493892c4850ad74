/*
 * Shows start-up messages in a frameless window centred on the primary screen. AddLine appends a
 * message and paints it at once, so it appears even while the caller keeps the main thread busy;
 * Lines gives the text back.
 */
#include "browser/ui/SplashScreen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplashScreen::TSplashScreen(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("SplashScreen");
    setWindowTitle("SplashScreen");
    resize(513, 248);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    auto* tl = new QVBoxLayout(top);
    auto* name = new QLabel("Pelinor", top);
    QFont big = name->font();
    big.setPointSize(24);
    big.setBold(true);
    name->setFont(big);
    tl->addWidget(name, 0, Qt::AlignHCenter);
    tl->addWidget(new QLabel("Pelinor", top), 0, Qt::AlignHCenter);
    layout->addWidget(top);
    memStatus = new QPlainTextEdit(this);
    memStatus->setReadOnly(true);
    memStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memStatus, 1);
    layout->addWidget(new QLabel("A utility for viewing the Quorval's database of Ex-Ante energy measure data ", this));
    // rect() starts at 0,0, so its centre is half the window size, here 256,123. On a 1920 by 1080
    // screen the window lands at 703,416.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void TSplashScreen::AddLine(const std::string& line) {
    memStatus->appendPlainText(QString::fromStdString(line));
    memStatus->repaint();
    QApplication::processEvents();
}

// With no message yet this is a list of one empty string, not an empty list.
QStringList TSplashScreen::Lines() const { return memStatus->toPlainText().split('\n'); }
