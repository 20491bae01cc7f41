// What the card code and the dialogs need of the slide list and of the program's frame.
// The slide-list view gives it; tests give a small list of their own.
#pragma once

#include "show/ShowSettings.h"
#include "show/SlideRecord.h"

#include <string>

class CWnd;

// The file a card order names for a slide: the copy a save made on the card, else the
// slide's own picture.
inline const std::string& PicturePathOf(const SlideRecord& slide) {
    return slide.cardCopyPath.empty() ? slide.path : slide.cardCopyPath;
}

class ISlideList {
  public:
    virtual ~ISlideList() = default;

    virtual int GetSlideCount() const = 0;
    virtual SlideRecord& GetSlide(int index) = 0;
    // Loads the picture and appends a slide (a negative duration gives 5); a missing or
    // unreadable picture is reported by the list and adds nothing.
    virtual void AddSlide(const std::string& path, int duration) = 0;
    // Frees every slide; the cut buffer and the undo record.
    virtual void ClearSlides() = 0;
    virtual void DiscardUndo() = 0;
    // Shows the list from its first slide and repaints it.
    virtual void ScrollToFirst() = 0;
    virtual void Repaint() = 0;
    // Repaints the slots after durations changed.
    virtual void RedrawStrip() = 0;

    virtual ShowSettings& GetShowSettings() = 0;
    // The view window (owner of the dialogs and of the card scan) and the main frame
    // (parent of the progress window, whose title a loaded show names).
    virtual CWnd* GetViewWnd() = 0;
    virtual CWnd* GetFrameWnd() = 0;
    virtual void SetFrameTitle(const std::string& title) = 0;
};
