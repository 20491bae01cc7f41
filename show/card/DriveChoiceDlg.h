// The card choice (template 135 of the program's module): which of several cards to read
// (or, in save mode, to write), listed by their card roots.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <string>
#include <vector>

class CDriveChoiceDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 135;
    static constexpr int kDrivesId = 1013;
    static constexpr int kQuestionId = 1016;
    static constexpr UINT kSaveCaption = 260;
    static constexpr UINT kSaveQuestion = 261;

    // `texts`: the module with strings 260 and 261 (the resource module when null).
    CDriveChoiceDlg(std::vector<std::string> drives, int loadMode, HINSTANCE texts = nullptr,
                    CWnd* parent = nullptr)
        : CDialog(kTemplateId, parent), m_drives(std::move(drives)), m_nLoadMode(loadMode), m_texts(texts) {}

    // After OK: the chosen entry of the list.
    const std::string& GetChosen() const { return m_chosen; }

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

  private:
    std::vector<std::string> m_drives;
    int m_nLoadMode = 1;
    HINSTANCE m_texts = nullptr;
    std::string m_chosen;
};
