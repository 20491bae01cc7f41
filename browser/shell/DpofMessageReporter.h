// The print-order code's messages as message boxes: the text and caption from the browser's
// bundle, a warning or an error icon, an OK button.
#pragma once

#include "browser/shell/DpofReporter.h"
#include "platform/base/WinTypes.h"

#include <functional>

class CDpofMessageReporter : public IDpofReporter {
  public:
    // The window each box belongs to, asked for at the time of the box (the dialog may
    // not be shown yet when it reports).
    using OwnerSource = std::function<HWND()>;

    CDpofMessageReporter(HINSTANCE texts, OwnerSource owner) : m_texts(texts), m_owner(std::move(owner)) {}

    void Report(const DpofNotice& notice) override;

    void SetTexts(HINSTANCE texts) { m_texts = texts; }

  private:
    HINSTANCE m_texts = nullptr;
    OwnerSource m_owner;
};
