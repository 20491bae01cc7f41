// The card backup: copies every camera picture of a memory card into one folder of a
// local disk under a continuous series of names IM000001.jpg, IM000002.jpg... that do not
// collide with files already there. Template 134 of the resource module: 1000 the target
// folder, 1001 browse, 1002 the status line.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <string>
#include <vector>

class IFileOperationUi;

enum class BackupCopyResult { Done, Cancelled, Failed };

class CBackupDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 134;
    static constexpr int kFolderEdit = 1000, kBrowseButton = 1001, kStatusText = 1002;
    static constexpr int kFolderMaxChars = 246;
    static constexpr const char* kCopyingText = "バックアップ中...";

    explicit CBackupDlg(CWnd* parent = nullptr);

    // Any folder on the card (its root, its picture folder...); the backup starts from the
    // card's root.
    void SetCardRoot(const std::string& folder);
    const std::string& GetCardRoot() const { return m_cardRoot; }
    std::string m_folder; // the target folder, set by the caller and read back after OK

    // Fills the two lists from the card for the target folder; true when the card has a
    // picture folder of either layout.
    bool CollectFiles(const std::string& target);
    BackupCopyResult CopyFiles();
    const std::vector<std::string>& Sources() const { return m_sources; }
    const std::vector<std::string>& Targets() const { return m_targets; }
    // Where the copy's questions and errors go (the installed interface when null).
    void SetQuestionUi(IFileOperationUi* ui) { m_questions = ui; }
    // What the last OK came to (Done also when it stayed open for a message).
    BackupCopyResult LastResult() const { return m_lastResult; }
    // For tests: called at each step of the copy with its progress window up.
    void SetStepHook(void (*hook)(class CBackupProgress&, void*), void* context) {
        m_hook = hook;
        m_hookContext = context;
    }

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void RunBackup();
    void BrowseFolder();
    void CollectDcfFiles(const std::string& target);
    void CollectOldStyleFiles(const std::string& target);
    void CollectFolder(const std::string& folder, const std::string& target);
    void EnableControls(BOOL enable);
    void SetStatus(const char* text);
    void ReadBuffer();

  private:
    bool TargetTaken(const std::string& target, const std::string& name) const;

    std::string m_cardRoot;
    std::string m_buffer;
    int m_nextNumber = 1;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_targets;
    IFileOperationUi* m_questions = nullptr;
    BackupCopyResult m_lastResult = BackupCopyResult::Done;
    void (*m_hook)(class CBackupProgress&, void*) = nullptr;
    void* m_hookContext = nullptr;
};
