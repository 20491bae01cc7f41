// The slide show on a memory card: the card's auto-play order MISC/AUTPLAY0.MRK, read into
// the slide list and written from it, and the card slide-show folder
// PRIVATE/TOVA_DSC/SLIDE1, whose pictures that the list no longer names a save removes.
//
// A save changes the card only after every slide has passed its checks, keeps the
// folder's pictures in a work folder of its own until the order is written, and puts the
// card back as it was when anything fails: the order file is replaced only when the new
// one is complete, and the folder's pictures come back from the work folder.
#pragma once

#include "browser/shell/dpof/DpofFile.h"
#include "platform/base/Files.h"
#include "platform/base/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class ISlideList;

// The folder and file names below the card root.
constexpr const char* kAutoPlayFolder = "MISC";
constexpr const char* kAutoPlayName = "AUTPLAY0.MRK";
constexpr const char* kCardSlideFolder = "PRIVATE/TOVA_DSC/SLIDE1";
// Slides a card order holds at most.
constexpr int kMaxCardSlides = 999;
// WriteDpofJobs: the user stopped the write.
constexpr DWORD kDpofWriteCancelled = 0x20000001;

class CDpofShow {
  public:
    // `texts`: the module with the program's strings (210-261 and 21000-21007).
    CDpofShow(ISlideList& list, HINSTANCE texts);

    // The load command: the cards in the machine, a choice among several, then the order
    // of the chosen one.
    void LoadDpofShow();
    // The save command: checks, then the card slide-show folder and the order file.
    void SaveShowToCard();

    // Reads the order of the card whose root is `root` into the list (replacing it).
    BOOL ReadAutoPlayFile(const std::string& root);
    // Writes the list as the order of that card. FALSE, the previous order in place and
    // the reason shown, when it could not.
    BOOL WriteAutoPlayFile(const std::string& root);
    // The job lines of the first 999 slides, with the progress window: 0, the error of a
    // failed write (ERROR_WRITE_PROTECT, ERROR_DISK_FULL, ...), or kDpofWriteCancelled.
    DWORD WriteDpofJobs(CDpofFile& file);
    // One scan for a card: `buffer` in: the previous answer (or empty), out: the next
    // card's picture folder, or "Directory Not Found" (then FALSE).
    BOOL FindNextCard(std::string& buffer);
    // The roots of the cards in the machine, each once, in scan order.
    std::vector<std::string> FindCardRoots();

    // Where the picture format code comes from (tests replace the probe library).
    void SetFormatProbe(std::function<WORD(const std::string&)> probe) { m_probe = std::move(probe); }
    // Called after each job written, with the progress window (tests press its button).
    void SetJobObserver(std::function<void(int index, HWND progress)> observer) {
        m_jobObserver = std::move(observer);
    }

    // The DCF file-name test: 12 characters, the first four letters, digits or '_', the
    // next four digits.
    static bool IsDcfFileName(const std::string& name);
    // The text of a card order's format line for a probe code.
    static const char* FormatText(WORD code);

  private:
    void Message(const std::string& text, const std::string& caption, UINT type = 0x30);
    int MessageId(UINT id, UINT captionId, UINT type = 0x30);
    void NamedMessage(const std::string& name, UINT textId);
    std::string Text(UINT id) const;
    void ReportWriteError(FileError e);
    bool CheckSlides(const std::string& root, const std::string& slideFolder, int count);

    ISlideList& m_list;
    HINSTANCE m_texts;
    std::function<WORD(const std::string&)> m_probe;
    std::function<void(int, HWND)> m_jobObserver;
    std::string m_root; // of the card being written
};
