#include "browser/shell/DvThumbAccess.h"

#include "browser/views/ThumbView.h"
#include "platform/base/Files.h"

std::string CDvThumbAccess::CurrentFolder() {
    return m_view ? m_view->GetCurrentFolder() : std::string();
}

void CDvThumbAccess::ShowFolder(const std::string&) {
    // The bar asks for this once, half a second after the frame shows, when it has read its
    // capture folder. The view keeps what the start opened (the card's picture folder, which
    // the folder pane selects a moment later, or the desktop): turning it to the capture
    // folder then would take the card away from the user, or leave the tree and the view
    // showing different folders. The capture folder is in the title; stills go into the
    // folder the view shows.
}

std::vector<std::string> CDvThumbAccess::SelectedFiles() {
    std::vector<std::string> names;
    if (m_view)
        for (auto& [index, name] : m_view->SelectedItems())
            names.push_back(std::move(name));
    return names;
}

void CDvThumbAccess::AddFile(const std::string& path) {
    // Only a file of the folder shown becomes an item; the view may have moved on since.
    if (!m_view)
        return;
    std::string shown = m_view->GetCurrentFolder();
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    if (!shown.empty() && ParentFolder(path) == shown)
        m_view->AddFile(LastComponent(path), TRUE, -1);
}

void CDvThumbAccess::Refresh() {
    if (m_view)
        m_view->ListChanged();
    if (m_changed)
        m_changed();
}
