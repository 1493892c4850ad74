#include "controller/ui/KestrunDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <clocale>

#include "platform/Messages.h"
#include "platform/qt/QtMessageSink.h"

namespace {

const char kAboutItem[] = "&About Kestrun...";

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Kestrun");
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel("Kestrun Version 2.00.10", this));
    texts->addWidget(new QLabel("Tresk measure-analysis controller", this));
    layout->addLayout(texts, 1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignTop);
}

CKestrunDlg::CKestrunDlg(const KestrunSetup& setup) : QDialog(nullptr), m_propSheet("Kes Control", nullptr, 0, setup) {
    setWindowTitle("Kestrun    v2.00.10");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
}

void CKestrunDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    // The About item where a Qt user looks for it: the Help menu.
    auto* menus = new QMenuBar(this);
    QMenu* help = menus->addMenu("&Help");
    m_aboutAction = help->addAction(kAboutItem);
    connect(m_aboutAction, &QAction::triggered, this, &CKestrunDlg::OnAbout);
    layout->setMenuBar(menus);

    m_propSheet.setParent(this);
    layout->addWidget(&m_propSheet, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel Kes Control", this);
    cancel->setObjectName("2");
    cancel->hide();
    auto* exit = new QPushButton("Exit Kes Control", this);
    exit->setObjectName("1");
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &CKestrunDlg::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    m_propSheet.OnInitDialog();

    // As large as the dialog was, but never larger than the screen.
    QSize size(1400, 800);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size.expandedTo(minimumSizeHint()));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CKestrunDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CKestrunDlg::accept() {
    if (m_propSheet.RequestClose()) QDialog::accept();
}

void CKestrunDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CKestrunDlg::reject() {
    if (m_propSheet.RequestClose()) QDialog::reject();
}

bool CKestrunApp::InitInstance(int argc, char** argv, const KestrunSetup& setup) {
    // Qt sees only the program's name: no argument changes anything.
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("Kestrun"), nullptr};
    QApplication application(qtArgc, qtArgv);
    // Qt takes the process locale from the environment; numbers stay in C.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Kestrun");
    plat::SetAppCaption("Kestrun");
    plat::QtMessageSink sink;
    plat::ScopedMessageSink boxes(&sink);

    CKestrunDlg dialog(setup);
    dialog.OnInitDialog();
    dialog.exec();
    return false;
}
