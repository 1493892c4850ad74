#include "controller/ui/BrowseForFolder.h"

CBrowseForFolder::CBrowseForFolder(plat::Choosers& choosers, QWidget* owner, const std::string& title)
    : m_choosers(choosers), m_pOwner(owner), m_strTitle(title) {}

CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::SetOwnerWindow(QWidget* owner) {
    if (!m_bOpen) m_pOwner = owner;
}

void CBrowseForFolder::SetTitleText(const std::string& title) {
    if (!m_bOpen) m_strTitle = title;
}

void CBrowseForFolder::SetBrowseFlags(unsigned flags) {
    if (!m_bOpen) m_nFlags = flags;
}

bool CBrowseForFolder::BrowseForFolder() {
    plat::ChooserRequest request;
    request.caption = m_strTitle;
    request.folder = StartingFolder();
    m_bOpen = true;
    const auto chosen = m_choosers.Folder(m_pOwner, request);
    m_bOpen = false;
    if (!chosen || chosen->empty()) return false;
    m_strChosenFolder = *chosen;
    return true;
}
