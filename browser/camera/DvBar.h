// CDvBar: the docking bar that shows a connected DV camcorder and drives it: the state of
// the tape, camera or card in its status area, the button group of the camera's mode, the
// capture buttons, and the stills it took (DvInfo.dvp in the capture folder).
#pragma once

#include "browser/camera/DvBarHosts.h"
#include "browser/camera/DvChildWnd.h"
#include "browser/camera/DvLink.h"
#include "browser/camera/DvSettings.h"
#include "browser/camera/DvStillRecord.h"
#include "browser/skin/HoverButton.h"
#include "platform/ui/classlib/ControlBar.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class SettingsStore;
class CDvStandInProgress;

class CDvBar : public CControlBar {
  public:
    static constexpr UINT kFirstButton = 1100;
    static constexpr int kButtonCount = 22;
    static constexpr UINT kCaptionButton = 1122;
    static constexpr UINT kButtonTable = 150, kPictureTable = 151;
    static constexpr UINT_PTR kStartTimer = 1, kPollTimer = 2;
    static constexpr UINT kStartPeriodMs = 500, kPollPeriodMs = 500, kFirstPollMs = 100;
    static constexpr DWORD kStillBufferSize = 144000;
    static constexpr UINT kTitleString = 21009;
    // Where the program that opens ".dvf" files is kept (key ".dvf").
    static constexpr const char* kAssociationSection = "Associations";
    // Camera modes.
    static constexpr WORD kModeNone = 0, kModeTape = 1, kModeCamera = 2, kModeCard = 4;

    CDvBar();
    ~CDvBar() override;

    // The windows around the bar; each may be absent.
    void SetThumbHost(IDvThumbHost* host) { m_thumb = host; }
    void SetFrameHost(IDvFrameHost* host) { m_frame = host; }
    // The progress dialog of captures and searches (a plain one until one is set).
    void SetProgress(IDvProgress* progress) { m_progress = progress; }
    // Reads the settings from `store` (the application's when none is given) and writes
    // them back there when the window goes.
    void UseSettings(SettingsStore* store);

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND ToolTip() const { return m_toolTip; }

    void Connect();
    void Disconnect();
    void UpdateButtons();
    int HasDcfStill() const;
    void RedrawStatus();
    void SetStatus(UINT id);

    // Still records.
    void LoadDvInfo();
    bool SaveDvInfo();
    void FreeDvInfo();
    // The record of exactly this path; -1 when there is none.
    int FindRecord(const std::string& path) const;
    // Command 32774: the view's folder becomes the capture folder.
    void OnChangeFolder();

    SHORT TransferStill(int index, bool fromCard);
    int ReportDvError(int context, int code);
    SHORT CheckDeck(int needStill);
    // The arguments the preview program gets for a still: its decode settings and the
    // record's aspect; none when the still has no record.
    std::vector<std::string> BuildPreviewArguments(const std::string& path) const;
    std::string PreviewProgram() const;

    // Command 32815: the link speed, or a new connection.
    void OnChooseSpeed();
    // The commands of the buttons 1100-1121.
    void OnDvCommand(UINT id);

    CDvLink& Link() { return m_link; }
    DvSettings& Settings() { return m_settings; }
    const std::vector<DvStillRecord>& Records() const { return m_records; }
    CHoverButton& Button(int index) { return m_buttons[size_t(index)]; }
    bool IsConnected() const { return m_connected; }
    WORD CameraMode() const { return m_mode; }
    UINT StatusId() const { return m_statusId; }
    bool IsDeck() const { return m_deck; }
    std::string CaptureFolder() const { return m_settings.defaultFolder; }
    RECT StatusRect() const { return m_statusRect; }

  protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnCommandRange(UINT id);

    void ShowModeButtons(WORD mode);
    void DisableAllButtons();
    void StartPoll(UINT ms);
    void PollTransport();
    void PollMode();
    void PollReady();
    void Recover();
    void Beep();
    void BeginBusy();
    void EndBusy(int code);
    bool CaptureFileSelected(int mask, std::string* first = nullptr);
    std::string NewCaptureName() const;
    bool InsideCaptureFolder(const std::string& path) const;
    HWND CancelWindow();
    void ShowTitle();

    // Commands.
    void QuickCapture();
    // Brings the camera to a still picture (start) or back to the live one; -108 when it
    // does not get there in time.
    SHORT WaitCameraStill(int start);
    SHORT WaitCameraState(BYTE state);
    void AutomaticCapture();
    int CardLoop();
    int TapeLoop();
    int CameraLoop();
    void OpenSelected();
    SHORT RefetchStill(int index);
    SHORT SearchCardPicture(const DvStillRecord& record);
    SHORT SearchTapePicture(const DvStillRecord& record);
    void SearchStill();

    DvSettings m_settings;
    SettingsStore* m_store = nullptr;
    CDvLink m_link;
    std::array<CHoverButton, kButtonCount> m_buttons;
    CHoverButton m_captionButton;
    HWND m_toolTip = nullptr; // a child of the bar: goes with it
    RECT m_statusRect{0, 0, 0, 0};
    bool m_created = false;
    bool m_deck = false;
    WORD m_mode = kModeNone;
    int m_errorContext = 0;
    bool m_connected = false;
    bool m_pollToggle = false;
    bool m_waitingReady = false;
    UINT m_statusId = 10001;
    int m_noCassetteRepeats = 0;
    std::vector<DvStillRecord> m_records;
    IDvThumbHost* m_thumb = nullptr;
    IDvFrameHost* m_frame = nullptr;
    IDvProgress* m_progress = nullptr;
    std::unique_ptr<CDvStandInProgress> m_standInProgress;
    CDvChildWnd m_childWnd;

    DECLARE_MESSAGE_MAP()
};
