// CDvLink: the only code that talks to a DV camcorder. It binds the camera-link library at
// run time, opens a port of the port table, lets the library negotiate, and sends packets
// of the command table. Everything runs on the user-interface thread; the wait loops sleep
// in steps of 500 ms on the installed clock and look at the queue only for a cancel click.
#pragma once

#include "browser/camera/DvCommandTable.h"
#include "browser/camera/DvLinkHooks.h"
#include "browser/camera/DvQueueCancelSource.h"
#include "outside/include/Caldrovy.h"
#include "platform/base/Serial.h"

#include <memory>

class SettingsStore;
#include <string>

constexpr int DV_PORT_COUNT = SERIAL_PORT_COUNT;

// Result codes the link produces on its own.
constexpr SHORT DV_CANCELLED = -31;
constexpr SHORT DV_TIMEOUT = -28;
constexpr SHORT DV_END = -26;
constexpr SHORT DV_UNKNOWN_COMMAND = -25;
constexpr SHORT DV_LINK_LOST = -20;
constexpr SHORT DV_MISMATCH = -110;

struct DvLinkState {
    std::string portName;
    HCOMM port = nullptr;
    int usb = 0;
    DCB settings;
    BYTE linkByte = 0;
    BYTE secondLinkByte = 0;
    DWORD capability = 0;
    WORD modelId = 0;
    int ready = 0;
};

struct DvTransportState {
    SHORT result = 0;
    LONG validity = -1; // 0 read, 1 the camera did not answer in time, -1 failed
    WORD messageId = 0; // 10002-10018, unchanged when the state has none
};

// A still transfer: the still kind in flags, where the information and the data go, the
// progress callback, and the window whose left click cancels.
struct DvStillRequest {
    DWORD flags = 0;
    CaldrovyStillInfo* info = nullptr;
    BYTE* buffer = nullptr;
    DWORD bufferSize = 0;
    DWORD* length = nullptr;
    CaldrovyProgress progress = nullptr;
    HWND cancelWindow = nullptr;
};

class CDvLink {
  public:
    CDvLink();
    ~CDvLink();
    CDvLink(const CDvLink&) = delete;
    CDvLink& operator=(const CDvLink&) = delete;

    // Windows the link talks to; none of them is required. The cancel click is read from
    // the message queue unless another source is set.
    void SetSplash(IDvSplash* splash) { m_splash = splash; }
    void SetConnectDialog(std::unique_ptr<IDvConnectDialog> dialog) { m_connectDlg = std::move(dialog); }
    void SetCancelSource(IDvCancelSource* source) { m_cancel = source; }
    // The camera maker's company id carried by the vendor-dependent commands; the setting
    // DvConfigInfo/CompanyId when there is one.
    void SetCompanyId(DWORD companyId);
    void LoadLinkSettings(const SettingsStore& settings);

    BOOL LoadLinkLibrary();
    void FreeLinkLibrary();
    bool IsLibraryBound() const { return m_hLibrary != nullptr; }

    BOOL OpenPort(int index);
    int ClosePort();
    BOOL SearchCamera(const std::string& name);
    BOOL Negotiate(int keepPort);
    BOOL CheckConnect(BYTE& status);
    BOOL ChangeSpeed(DWORD baud);
    SHORT SendCommand(int row);
    SHORT SendSecondaryCommand(int index);
    SHORT GetStillData(const DvStillRequest& request);
    SHORT GetStillInfo(HGLOBAL block, int argument);
    SHORT GetTransportState(DvTransportState& state);
    SHORT WaitTransportState(WORD messageId, DWORD timeoutMs, HWND cancelWindow);
    SHORT ReadRecordingDate(DWORD& value);
    SHORT ReadRecordingTime(DWORD& value);
    SHORT LocateTrackNumber(DWORD value);
    SHORT ReadCameraMode(WORD& mode);
    SHORT ReadCameraState(BYTE& state);
    SHORT SendReady();
    SHORT ReadCardStatus(BYTE& value);
    SHORT ReadTrackNumber(BYTE (&track)[4]);
    SHORT SelectCardPicture(int number);
    SHORT ReadCardPictureNumber(int& number);
    SHORT ReadCardPictureCount(int& count);
    SHORT ReadCardDate(DWORD& value);
    SHORT ReadCardTime(DWORD& value);
    SHORT ReadModelId();
    SHORT ReadDeckCondition();
    BOOL SetBaudRate(DWORD baud);
    void GetLinkState(DvLinkState& state) const;
    SHORT WaitCardStatus(BYTE value, DWORD timeoutMs, HWND cancelWindow);
    SHORT WaitCardPicture(int number, DWORD timeoutMs, HWND cancelWindow);
    void Pause(DWORD ms);

    // The packet row as it was last sent (for tests and traces).
    const BYTE* CommandRow(int row) const { return m_commands[row]; }

  private:
    SHORT SendRow(int row, BYTE address);
    SHORT ReadPackedValue(int row, int high, DWORD (*unpack)(BYTE, BYTE, BYTE), DWORD& value);
    bool CancelClicked(HWND cancelWindow);
    bool TimedOut(uint64_t start, DWORD timeoutMs) const;
    static int32_t StillCancelCheck(void* context);

    std::unique_ptr<IDvConnectDialog> m_connectDlg;
    IDvSplash* m_splash = nullptr;
    CDvQueueCancelSource m_queueCancel;
    IDvCancelSource* m_cancel = &m_queueCancel;

    HMODULE m_hLibrary = nullptr;
    NegotiateDvcPcProc m_pNegotiateDvcPc = nullptr;
    CheckConnectProc m_pCheckConnect = nullptr;
    ChangeSpeedProc m_pChangeSpeed = nullptr;
    DvcCommandProc m_pDvcCommand = nullptr;
    GetDVCDataProc m_pGetDVCData = nullptr;
    GetDvInfoInDataProc m_pGetDvInfoInData = nullptr;
    GetJpegDataProc m_pGetJpegData = nullptr;
    GetDVCDataVProc m_pGetDVCDataV = nullptr;
    GetDvInfoInPackProc m_pGetDvInfoInPack = nullptr;
    GetIrAllDataProc m_pGetIrAllData = nullptr;
    SetIrAllDataProc m_pSetIrAllData = nullptr;

    BYTE m_reply[CALDROVY_REPLY_SIZE] = {};
    DvLinkState m_state;
    DvCommandRow m_commands[DV_COMMAND_ROWS];
};
