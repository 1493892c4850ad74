#pragma once
#include <QDialog>
#include <QModelIndex>
#include <string>

#include "platform/qt/Choosers.h"

class QFileSystemModel;
class QLabel;
class QTreeView;
class QWidget;

// The folder browser's window: the title, the folder tree of the file
// system, a status line (browse flag 4) and OK/Cancel. It tells its owner
// when it is up and each time the selection changes.
class CFolderBrowserDlg : public QDialog {
    Q_OBJECT
public:
    CFolderBrowserDlg(QWidget* owner, const std::string& title, const std::string& root, unsigned flags);

    void SetStatusText(const std::string& text);
    // Selects the folder (and shows it); false when the tree holds no such folder.
    bool SelectPath(const std::string& path);
    // The folder's path; empty for an item without one.
    std::string PathOf(const QModelIndex& item) const;
    QModelIndex CurrentItem() const;

    QLabel* m_title;
    QTreeView* m_tree;
    QLabel* m_status;

signals:
    void initialized();
    void selectionChanged(const QModelIndex& item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileSystemModel* m_model;
    bool m_bInitialized = false;
};

// Browse flags of the browser record.
constexpr unsigned kBrowseFileSystemOnly = 1;
constexpr unsigned kBrowseStatusText = 4;

// The folder browser of the pages: a title, an owner, a root folder and
// browse flags; the chosen folder is kept only when the user chose one that
// has a file-system path. Subclasses fill the browser through OnBrowseInit
// and follow its selection through OnBrowseSelChange. With scripted choosers
// (tests) the script answers in place of the window.
class CBrowseForFolder {
public:
    CBrowseForFolder(plat::Choosers* scripted, QWidget* owner, const std::string& title = {});
    virtual ~CBrowseForFolder() = 0;

    // No effect while the browser is open.
    void SetOwnerWindow(QWidget* owner);
    void SetRootFolder(const std::string& root);
    void SetTitleText(const std::string& title);
    void SetBrowseFlags(unsigned flags);

    // Modal; true when a folder was chosen (GetChosenFolder then holds it),
    // false on a cancel or an item without a path, the chosen folder left as
    // it was.
    bool BrowseForFolder();
    const std::string& GetChosenFolder() const { return m_strChosenFolder; }
    const std::string& GetTitleText() const { return m_strTitle; }
    bool IsOpen() const { return m_pBrowseWnd != nullptr; }

    // While the browser is open: its status line and its selection.
    void ShowStatusText(const std::string& text);
    void SelectFolderByPath(const std::string& path);

    enum BrowseEvent { kInitialized = 1, kSelChanged = 2 };
    // The browser's events reach the object named by data.
    static int BrowseCallback(CFolderBrowserDlg* window, BrowseEvent event, const QModelIndex& item, void* data);

protected:
    virtual void OnBrowseInit() {}
    virtual void OnBrowseSelChange(const QModelIndex&) {}
    // The item's file-system path while the browser is open; empty for none.
    std::string ItemPath(const QModelIndex& item) const;
    // Where the scripted choosers are asked to open; empty: the working folder.
    virtual std::string StartingFolder() const { return {}; }

private:
    plat::Choosers* m_pScripted;
    QWidget* m_pOwner;
    std::string m_strRoot;
    std::string m_strTitle;
    unsigned m_nFlags = 0;
    std::string m_strChosenFolder;
    CFolderBrowserDlg* m_pBrowseWnd = nullptr;
};

// The browser of the simulation output root: opens on the starting folder
// and shows the selected folder's path in its status line.
class CSBDestination : public CBrowseForFolder {
public:
    CSBDestination(plat::Choosers* scripted, QWidget* owner, const std::string& title = {})
        : CBrowseForFolder(scripted, owner, title) {}
    ~CSBDestination() override = default;
    void SetInitialSelection(const std::string& folder) { m_strStartingFolder = folder; }

protected:
    void OnBrowseInit() override;
    void OnBrowseSelChange(const QModelIndex& item) override;
    std::string StartingFolder() const override { return m_strStartingFolder; }

private:
    std::string m_strStartingFolder;
};
