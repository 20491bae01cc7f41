// Every bitmap button and skinned control in each of its states on real windows (GTK on
// a private X server): the gallery picture lands in test-artifacts/skinned-gallery.png,
// and each button is checked against its picture in the bundle.
#include "browser/skin/DesignComboBox.h"
#include "browser/skin/DesignScrollBar.h"
#include "browser/skin/HoverButton.h"
#include "browser/skin/PictureModule.h"
#include "browser/skin/StateIconButton.h"

#include "platform/gfx/Gdi.h"
#include "platform/resources/Resources.h"
#include "platform/ui/backend/gtk/tests/GtkFixture.h"
#include "platform/ui/classlib/FrameWnd.h"
#include "platform/ui/classlib/PaintDC.h"
#include "platform/ui/classlib/WinApp.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT kNormal = 280, kPressed = 285, kHover = 290, kDisabled = 295;
constexpr UINT kTrack = 431;
constexpr UINT kUp[4] = {432, 433, 434, 435};
constexpr UINT kDown[4] = {436, 437, 438, 439};
constexpr UINT kThumb[4] = {440, 441, 442, 443};

class CPlain : public CWnd {
  protected:
    void OnPaint() {
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        HBRUSH b = CreateSolidBrush(RGB(40, 44, 52));
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPlain, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class SkinnedGallery : public test::GtkBackend {};

TEST_F(SkinnedGallery, EveryControlInEveryState) {
    CWinApp app("SkinnedGallery");
    HINSTANCE module = LoadResourceLibrary("Mossgrave.dll");
    ASSERT_NE(module, nullptr);
    SetPictureModule(module);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 300)));
    app.m_pMainWnd = frame;

    // Bitmap buttons: normal, hover (the focused picture), pressed, disabled; an icon button.
    std::vector<std::unique_ptr<CHoverButton>> buttons;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_unique<CHoverButton>();
        ASSERT_TRUE(b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10 + 70 * i, 10, 70 + 70 * i, 30),
                              frame, UINT(100 + i)));
        ASSERT_TRUE(b->LoadBitmaps(kNormal, kPressed, kHover, kDisabled));
        buttons.push_back(std::move(b));
    }
    buttons[1]->SendMessage(WM_SETFOCUS);
    buttons[2]->SendMessage(BM_SETSTATE, TRUE);
    buttons[3]->EnableWindow(FALSE);
    CStateIconButton iconButton;
    ASSERT_TRUE(iconButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(290, 10, 350, 62), frame, 110));
    ASSERT_TRUE(iconButton.LoadBitmaps(kNormal, kPressed, kHover, kDisabled));
    std::vector<uint32_t> pixels(32 * 32, 0xFF2E7D32);
    iconButton.SetIcon(CreateIconFromArgb(32, 32, pixels.data()));

    // Scroll bars at the start, the middle and the end, attached to owners of their own.
    std::vector<std::unique_ptr<CPlain>> owners;
    std::vector<std::unique_ptr<CDesignScrollBar>> bars;
    for (int i = 0; i < 3; ++i) {
        auto owner = std::make_unique<CPlain>();
        ASSERT_TRUE(owner->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10 + 40 * i, 80, 40 + 40 * i, 280),
                                  frame, UINT(200 + i)));
        auto bar = std::make_unique<CDesignScrollBar>();
        ASSERT_TRUE(bar->Create(CDesignScrollBar::kVertical | CDesignScrollBar::kAttachToOwner, CRect(0, 0, 10, 10),
                                owner.get(), 1155));
        ASSERT_TRUE(bar->CreateParts(module, kTrack, kUp, kDown, kThumb));
        bar->SetRange(0, 100, TRUE);
        bar->SetPos(50 * i, TRUE);
        owners.push_back(std::move(owner));
        bars.push_back(std::move(bar));
    }

    // The size box, its list rolled down.
    CDesignComboBox box;
    ASSERT_TRUE(box.Create("128×128", WS_CHILD | WS_VISIBLE, CRect(200, 90, 318, 112), frame, 1145));
    ASSERT_TRUE(box.SetBitmaps(module, 385, 386, 387, 388, 389));
    for (const char* s : {"64×64", "96×96", "128×128", "160×160", "200×200"})
        box.GetList()->AddString(s);
    box.SetSelection(2);
    RECT boxRect{};
    box.GetWindowRect(&boxRect);
    box.GetList()->ShowDropDown(&box, boxRect.left, boxRect.bottom);
    ASSERT_TRUE(PumpUntil([&] { return !box.GetList()->IsRolling(); }));
    Pump(200);

    GdkPixbuf* shot = Screen();
    Save(shot, "skinned-gallery.png");
    // Each button shows its state's picture from the bundle.
    const UINT expected[4] = {kNormal, kHover, kPressed, kDisabled};
    for (int i = 0; i < 4; ++i) {
        CBitmap picture;
        ASSERT_TRUE(picture.LoadBitmap(module, expected[i]));
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(memory, picture.GetSafeHandle());
        RECT r{};
        buttons[size_t(i)]->GetWindowRect(&r);
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                wrong += (GetPixel(memory, x, y) & 0xFFFFFF) != Pixel(shot, r.left + x, r.top + y);
        SelectObject(memory, old);
        DeleteDC(memory);
        EXPECT_EQ(wrong, 0) << "button " << i;
    }
    // The list stands open below the box.
    RECT popup{};
    ::GetWindowRect(box.GetPopup(), &popup);
    EXPECT_EQ(popup.top, boxRect.bottom);
    EXPECT_EQ(Pixel(shot, popup.right - 6, popup.bottom - 4), RGB(0x47, 0x47, 0x47));
    g_object_unref(shot);

    box.GetList()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(-500, -500));
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new test::XvfbSession);
    return RUN_ALL_TESTS();
}
