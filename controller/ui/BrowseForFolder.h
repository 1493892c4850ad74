#pragma once
#include <string>

#include "platform/qt/Choosers.h"

class QWidget;

// The folder browser of the pages over the program's folder chooser: a
// title, an owner and a starting folder; the chosen folder is kept only when
// the user chose one.
class CBrowseForFolder {
public:
    CBrowseForFolder(plat::Choosers& choosers, QWidget* owner, const std::string& title = {});
    virtual ~CBrowseForFolder() = 0;

    // No effect while the browser is open.
    void SetOwnerWindow(QWidget* owner);
    void SetTitleText(const std::string& title);
    void SetBrowseFlags(unsigned flags);

    // Modal; true when a folder was chosen (GetChosenFolder then holds it),
    // false on a cancel, the chosen folder left as it was.
    bool BrowseForFolder();
    const std::string& GetChosenFolder() const { return m_strChosenFolder; }
    const std::string& GetTitleText() const { return m_strTitle; }
    bool IsOpen() const { return m_bOpen; }

protected:
    // Where the browser opens; empty: the working folder.
    virtual std::string StartingFolder() const { return {}; }

private:
    plat::Choosers& m_choosers;
    QWidget* m_pOwner;
    std::string m_strTitle;
    unsigned m_nFlags = 0;
    std::string m_strChosenFolder;
    bool m_bOpen = false;
};

// The browser of the simulation output root: opens on the starting folder.
class CSBDestination : public CBrowseForFolder {
public:
    CSBDestination(plat::Choosers& choosers, QWidget* owner, const std::string& title = {})
        : CBrowseForFolder(choosers, owner, title) {}
    ~CSBDestination() override = default;
    void SetInitialSelection(const std::string& folder) { m_strStartingFolder = folder; }

protected:
    std::string StartingFolder() const override { return m_strStartingFolder; }

private:
    std::string m_strStartingFolder;
};
