// The window that follows the writing of a print order: the progress dialog (template 102
// of the browser's bundle) with the message, its bar, the percentage and a cancel button,
// centred over the window it is shown for. Between jobs it lets the queue run, so that the
// cancel button and painting are served; after a complete write it stays a moment so that
// the user sees it reach the end.
#pragma once

#include "browser/shell/DpofProgress.h"
#include "browser/shell/ProgressDlg.h"

#include <cstdint>

class CDpofWriteProgress : public CProgressDlg, public IDpofProgress {
  public:
    // How long a complete write stays shown.
    static constexpr UINT kStayMs = 500;

    // `owner` keeps the window above it; `over` is the window it is centred on (the owner
    // when none). `texts` holds the template and the message.
    CDpofWriteProgress(HINSTANCE texts, CWnd* owner, CWnd* over = nullptr)
        : m_texts(texts), m_owner(owner), m_over(over ? over : owner) {}

    void Begin(int32_t jobs, UINT textId) override;
    bool Step(int32_t written) override;
    void End(bool completed) override;

  protected:
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

  private:
    void Show(int32_t written);
    void PumpWaiting();

    HINSTANCE m_texts = nullptr;
    CWnd* m_owner = nullptr;
    CWnd* m_over = nullptr;
    int32_t m_jobs = 0;
    bool m_stopped = false; // the program is ending
    bool m_stayed = false;
};
