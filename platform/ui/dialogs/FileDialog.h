// The open-file dialog of our own: a folder's subfolders and the files that match the
// chosen filter, a name field, and OK only for a file that exists (OFN_FILEMUSTEXIST).
// Filters are written as "Text|pattern;pattern|Text|pattern||".
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <string>
#include <utility>
#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog : public CDialog {
  public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY, const char* filter = nullptr, CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;
    // The folder the dialog opens in (the current folder when empty).
    std::string m_initialDir;
    // Lists folders only and chooses a folder (the selected one, else the one shown).
    bool m_foldersOnly = false;
    std::string m_title;
    DWORD m_flags = 0;

    // Parses a filter text into (text, patterns) pairs.
    static std::vector<std::pair<std::string, std::string>> ParseFilter(const char* filter);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  private:
    void Fill();
    void Enter(const std::string& folder);

    BOOL m_open = TRUE;
    std::string m_defaultExt;
    std::string m_path;
    std::string m_folder;
    std::vector<std::pair<std::string, std::string>> m_filters;
    std::vector<std::pair<bool, std::string>> m_entries; // folder?, name
    DialogTemplate m_frame;
};

// A folder chooser on the same dialog: true with the chosen folder, false when cancelled.
bool ChooseFolder(CWnd* owner, const char* title, const std::string& startFolder, std::string& chosen);
