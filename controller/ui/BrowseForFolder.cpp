/*
 * Lets the user pick a folder, either through a modal Qt window with a directory tree or through a
 * scripted chooser that answers in its place. BrowseForFolder puts the window on its stack and
 * keeps m_pBrowseWnd pointing at it while it runs; that pointer decides whether setters are
 * ignored and whether status and selection calls have a target. The window's signals go through
 * BrowseCallback to the virtual hooks, and CSBDestination uses these to preselect a folder and
 * echo the selection.
 */
#include "controller/ui/BrowseForFolder.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

CFolderBrowserDlg::CFolderBrowserDlg(QWidget* owner, const std::string& title, const std::string& root,
                                     unsigned flags)
    : QDialog(owner) {
    setWindowTitle("Browse For Folder");
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QString::fromStdString(title), this);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setWordWrap(true);
    // Flags 5 & 4 gives 4, so the line shows; flags 1 & 4 gives 0 and it stays hidden, though
    // SetStatusText still stores text in it.
    m_status->setVisible(flags & kBrowseStatusText);
    layout->addWidget(m_status);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    const QString rootPath = QString::fromStdString(root.empty() ? std::string("/") : root);
    m_model->setRootPath(rootPath);
    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    m_tree->setRootIndex(m_model->index(rootPath));
    // Column 0 holds the folder's name; the size, type and date columns after it are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column) m_tree->hideColumn(column);
    m_tree->header()->hide();
    layout->addWidget(m_tree, 1);
    // The selection model exists only once setModel has run, so this connection has to follow it;
    // another setModel would bring a new selection model without the connection.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { emit selectionChanged(current); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 480);
}

// Qt can send a show event more than once in a window's life. The flag is set before the signal,
// so a repeated or nested show cannot start the initialization again.
void CFolderBrowserDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bInitialized) return;
    m_bInitialized = true;
    emit initialized();
}

void CFolderBrowserDlg::SetStatusText(const std::string& text) { m_status->setText(QString::fromStdString(text)); }

bool CFolderBrowserDlg::SelectPath(const std::string& path) {
    const QModelIndex item = path.empty() ? QModelIndex() : m_model->index(QString::fromStdString(path));
    if (!item.isValid()) return false;
    // This emits selectionChanged when the current item changes, so the owner's OnBrowseSelChange
    // runs before SelectPath returns.
    m_tree->setCurrentIndex(item);
    m_tree->scrollTo(item);
    return true;
}

std::string CFolderBrowserDlg::PathOf(const QModelIndex& item) const {
    return item.isValid() ? QDir::cleanPath(m_model->filePath(item)).toStdString() : std::string();
}

QModelIndex CFolderBrowserDlg::CurrentItem() const { return m_tree->currentIndex(); }

CBrowseForFolder::CBrowseForFolder(plat::Choosers* scripted, QWidget* owner, const std::string& title)
    : m_pScripted(scripted), m_pOwner(owner), m_strTitle(title) {}

// The destructor is pure in the class, yet needs this body because the derived destructors call
// it.
CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::SetOwnerWindow(QWidget* owner) {
    if (!IsOpen()) m_pOwner = owner;
}

void CBrowseForFolder::SetRootFolder(const std::string& root) {
    if (!IsOpen()) m_strRoot = root;
}

void CBrowseForFolder::SetTitleText(const std::string& title) {
    if (!IsOpen()) m_strTitle = title;
}

void CBrowseForFolder::SetBrowseFlags(unsigned flags) {
    if (!IsOpen()) m_nFlags = flags;
}

void CBrowseForFolder::ShowStatusText(const std::string& text) {
    if (m_pBrowseWnd) m_pBrowseWnd->SetStatusText(text);
}

void CBrowseForFolder::SelectFolderByPath(const std::string& path) {
    if (m_pBrowseWnd) m_pBrowseWnd->SelectPath(path);
}

std::string CBrowseForFolder::ItemPath(const QModelIndex& item) const {
    return m_pBrowseWnd ? m_pBrowseWnd->PathOf(item) : std::string();
}

int CBrowseForFolder::BrowseCallback(CFolderBrowserDlg* window, BrowseEvent event, const QModelIndex& item,
                                     void* data) {
    auto* self = static_cast<CBrowseForFolder*>(data);
    // Set before the hooks run, since they reach the window through this pointer.
    self->m_pBrowseWnd = window;
    if (event == kInitialized) self->OnBrowseInit();
    if (event == kSelChanged) self->OnBrowseSelChange(item);
    return 0;
}

bool CBrowseForFolder::BrowseForFolder() {
    // The scripted answer opens no window: IsOpen stays false, neither hook runs, and the root
    // folder and flags are not used. An empty answer counts as a cancel.
    if (m_pScripted) {
        plat::ChooserRequest request;
        request.caption = m_strTitle;
        request.folder = StartingFolder();
        const auto chosen = m_pScripted->Folder(m_pOwner, request);
        if (!chosen || chosen->empty()) return false;
        m_strChosenFolder = *chosen;
        return true;
    }
    CFolderBrowserDlg browser(m_pOwner, m_strTitle, m_strRoot, m_nFlags);
    m_pBrowseWnd = &browser;
    QObject::connect(&browser, &CFolderBrowserDlg::initialized,
                     [this, &browser] { BrowseCallback(&browser, kInitialized, {}, this); });
    QObject::connect(&browser, &CFolderBrowserDlg::selectionChanged,
                     [this, &browser](const QModelIndex& item) { BrowseCallback(&browser, kSelChanged, item, this); });
    bool result = false;
    if (browser.exec() == QDialog::Accepted) {
        // An item without a file-system path is no choice.
        const std::string path = browser.PathOf(browser.CurrentItem());
        if (!path.empty()) {
            m_strChosenFolder = path;
            result = true;
        }
    }
    // Cleared on OK and cancel alike before browser leaves the stack; a leftover pointer would
    // dangle and keep the setters blocked.
    m_pBrowseWnd = nullptr;
    return result;
}

void CSBDestination::OnBrowseInit() {
    // Selecting first matters, because the selection change writes the cleaned path to the status
    // line and the next call replaces it. For "/out/" the line goes from "/out" to "/out/"; a
    // folder the tree lacks is still shown as text.
    SelectFolderByPath(m_strStartingFolder);
    ShowStatusText(m_strStartingFolder);
}

void CSBDestination::OnBrowseSelChange(const QModelIndex& item) { ShowStatusText(ItemPath(item)); }
