// The choose-folder dialog: the user picks a writable folder of the file system in a
// folder tree, or types one. The caller sets m_path, runs the dialog and reads m_path back:
// the chosen folder after OK, the starting folder shortened to its nearest existing
// folder after Cancel.
#pragma once

#include "browser/shell/FolderTree.h"
#include "platform/ui/classlib/Dialog.h"

#include <memory>
#include <string>

constexpr UINT kFolderSelectTemplate = 133;
constexpr int kFolderPathEdit = 1015;
constexpr int kFolderTreePlace = 1010;
constexpr int kNewFolderButton = 3;
constexpr UINT kFolderSelectTimer = 31;
constexpr UINT kFolderSelectDelayMs = 500;
constexpr int kFolderPathMaxChars = 255;
constexpr UINT kFolderRefusedText = 20032;
constexpr UINT kFolderRefusedCaption = 21011;

class CFolderSelectDlg : public CDialog {
  public:
    explicit CFolderSelectDlg(CWnd* parent = nullptr);
    ~CFolderSelectDlg() override;

    BOOL DestroyWindow() override;
    CFolderTree* GetTree() const { return m_tree.get(); }
    BOOL IsReady() const { return m_ready != 0; }

    std::string m_path;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNewFolder();
    void OnTimer(UINT_PTR id);
    void OnParentNotify(UINT message, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

  private:
    void DeleteTree();
    static bool IsWritableFolder(const std::string& path);
    std::unique_ptr<CFolderTree> m_tree;
    int m_ready = 0;
    std::string m_initialPath;
};
