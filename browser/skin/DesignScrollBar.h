// CDesignScrollBar: the scroll bar drawn from the bundle's pictures (the thumbnail list's
// and the slide list's). It tells its owner what happens with WM_VSCROLL or WM_HSCROLL as a
// standard scroll bar would; its arrows and thumb are buttons of their own.
#pragma once

#include "browser/skin/DesignButton.h"
#include "browser/skin/DesignThumb.h"
#include "platform/ui/classlib/Bitmap.h"

#include <memory>

class CDesignScrollBar : public CWnd {
  public:
    // Messages between the parts (sent).
    static constexpr UINT kThumbDragged = 1725;  // wParam key flags, lParam thumb client point
    static constexpr UINT kThumbReleased = 1726; // the same
    static constexpr UINT kOwnerResized = 1728;  // the owner's WM_SIZE wParam and lParam

    // Style flags of Create.
    static constexpr UINT kVertical = 0x1;
    static constexpr UINT kAttachToOwner = 0x4;

    static constexpr UINT kFirstArrowId = 7001;
    static constexpr UINT kSecondArrowId = 7002;
    static constexpr UINT kThumbId = 7003;
    static constexpr UINT_PTR kRepeatTimer = 150;
    static constexpr UINT kRepeatPeriodMs = 500;

    enum Part { kNone = 0, kTrackBefore = 1, kTrackAfter = 2, kFirstArrow = 3, kSecondArrow = 4 };

    ~CDesignScrollBar() override;

    // A visible child window of `owner`, which receives the notifications.
    BOOL Create(UINT styleFlags, const RECT& rect, CWnd* owner, UINT id);
    // Makes the arrows and the thumb from `module`'s pictures (each set: normal, pressed,
    // hover, disabled), loads the track picture, lays the bar out and starts watching the
    // owner's size. FALSE, with no parts left, when any of it fails.
    BOOL CreateParts(HINSTANCE module, UINT track, const UINT firstArrow[4], const UINT secondArrow[4],
                     const UINT thumb[4]);

    // A maximum below the minimum becomes the minimum.
    void SetRange(int minimum, int maximum, BOOL redraw);
    void GetRange(int* minimum, int* maximum) const;
    int GetPos() const { return m_pos; }
    // Clamped into the range; a negative position changes nothing and is returned as it
    // came. Returns the previous position.
    int SetPos(int position, BOOL redraw);
    void Show(BOOL show);

    // The slide-show program's bar: SetPos repaints where the thumb stood and updates the
    // bar at once, wheel turns go on to the owner, and the thumb highlights on hover.
    void SetSlideShowStyle(bool on);

    BOOL PreTranslateMessage(MSG* msg) override;

    // For tests and the owner's layout.
    int ThumbMin() const { return m_thumbMin; }
    int ThumbMax() const { return m_thumbMax; }
    RECT ThumbRect() const { return m_thumbRect; }
    int PressedPart() const { return m_pressed; }
    bool IsAttached() const { return m_attached; }
    CDesignThumb* Thumb() const { return m_thumb.get(); }
    CDesignButton* FirstArrow() const { return m_first.get(); }
    CDesignButton* SecondArrow() const { return m_second.get(); }

  protected:
    void Layout();
    void PlaceThumb(int along);
    void Notify(int code, int position = 0);
    void NotifyPart(int part);
    bool Vertical() const { return (m_styleFlags & kVertical) != 0; }
    void DestroyParts();

    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnThumbDragged(WPARAM flags, LPARAM point);
    LRESULT OnThumbReleased(WPARAM flags, LPARAM point);
    LRESULT OnOwnerResized(WPARAM type, LPARAM size);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CWnd* m_owner = nullptr;
    CBitmap m_track;
    UINT m_styleFlags = 0;
    std::unique_ptr<CDesignButton> m_first;
    std::unique_ptr<CDesignButton> m_second;
    std::unique_ptr<CDesignThumb> m_thumb;
    bool m_attached = false;
    int m_pos = 0;
    int m_min = 0;
    int m_max = 0;
    int m_thumbMin = 0;
    int m_thumbMax = 0;
    RECT m_thumbRect{};
    RECT m_firstRect{};
    RECT m_secondRect{};
    int m_pressed = kNone;
    int m_repeatTimer = 0;
    bool m_slideShowStyle = false;
    bool m_watching = false;

    DECLARE_MESSAGE_MAP()
};
