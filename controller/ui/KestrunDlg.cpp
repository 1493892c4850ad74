/*
 * Sets up the Qt application, runs the main window around the property sheet and ends when that
 * window closes. InitInstance creates the application object before any widget, then calls
 * OnInitDialog to build the contents and exec to run them. Both ways of closing, accept and
 * reject, first ask the sheet, which can refuse while work is in progress.
 */
#include "controller/ui/KestrunDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/Messages.h"
#include "platform/TextFile.h"
#include "platform/qt/QtMessageSink.h"

namespace {

const char kAboutItem[] = "&About Kestrun...";

// The window's title, its page and the entries selected in each list of
// the Selections page, one line each.
void WriteStateReport(CKestrunDlg& dialog, const std::string& path) {
    // Builds one "key=value" line per item. Selected entries A and C in list 1002 give "1002=A,C";
    // a list that is not found or has no selection still gets its line, with nothing after the
    // equals sign.
    std::string text = "window=" + dialog.windowTitle().toStdString() + "\n";
    text += "shown=" + std::string(dialog.isVisible() ? "yes" : "no") + "\n";
    text += "page=" + dialog.m_propSheet.tabText(dialog.m_propSheet.currentIndex()).toStdString() + "\n";
    for (const char* id : {"1002", "1004", "1003", "1005", "1006", "1007", "1008", "1014"}) {
        text += std::string(id) + "=";
        if (auto* list = dialog.m_propSheet.findChild<QListWidget*>(id)) {
            std::string selected;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->isSelected())
                    selected += (selected.empty() ? "" : ",") + list->item(i)->text().toStdString();
            text += selected;
        }
        text += "\n";
    }
    plat::WriteFileBytesAtomic(path, text);
}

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
    // setWindowFlags replaces the whole set, so each wanted title bar button has to be named.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
}

// Call once, after construction and before exec.
void CKestrunDlg::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    // The About item where a Qt user looks for it: the Help menu.
    auto* menus = new QMenuBar(this);
    QMenu* help = menus->addMenu("&Help");
    m_aboutAction = help->addAction(kAboutItem);
    connect(m_aboutAction, &QAction::triggered, this, &CKestrunDlg::OnAbout);
    layout->setMenuBar(menus);

    // The sheet is a member as well as a Qt child. It is destroyed before the QDialog base and
    // then leaves its parent's child list, so Qt does not delete it a second time. The parent is
    // set before the sheet's OnInitDialog, so that its MainWindow already finds this dialog.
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
    // Width and height are cut separately: with 1366 by 728 available, 1400 by 800 becomes 1366 by
    // 728.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    // The layout's minimum is applied last and wins over the size worked out above.
    resize(size.expandedTo(minimumSizeHint()));
    // Needs the final size, so it follows resize. On a free area of 1920 by 1040 at the origin, a
    // 1400 by 800 window moves to 959 - 699 = 260 and 519 - 399 = 120.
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

// QDialog would turn Escape into reject, so the key is consumed here; other keys, such as Enter
// for the default button, keep their usual handling.
void CKestrunDlg::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box arrives here through QDialog's close handling, which keeps the window open if it
// is still visible afterwards.
void CKestrunDlg::reject() {
    if (m_propSheet.RequestClose()) QDialog::reject();
}

bool CKestrunApp::InitInstance(int argc, char** argv, const KestrunSetup& setup) {
    // Qt sees only the program's name: no argument changes anything.
    int qtArgc = 1;
    // QApplication keeps references to these two variables, so they are declared before it and
    // outlive it.
    char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("Kestrun"), nullptr};
    QApplication application(qtArgc, qtArgv);
    // Qt takes the process locale from the environment; numbers stay in C.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Kestrun");
    plat::SetAppCaption("Kestrun");
    // Declaration order sets lifetime: the dialog goes first, then boxes, then the sink that boxes
    // points to.
    plat::QtMessageSink sink;
    plat::ScopedMessageSink boxes(&sink);

    CKestrunDlg dialog(setup);
    dialog.OnInitDialog();
    // For the test that starts the built program: once the window is up,
    // what it shows goes to the file named, and the program ends.
    if (const char* report = std::getenv("KESTRUN_STATE_REPORT"); report && *report) {
        const std::string path = report;
        // The zero timer fires once exec runs the event loop, when the dialog has been shown. The
        // path is captured by value, while the dialog outlives the loop.
        QTimer::singleShot(0, &dialog, [&dialog, path] {
            WriteStateReport(dialog, path);
            dialog.accept();
        });
    }
    dialog.exec();
    return false;
}
