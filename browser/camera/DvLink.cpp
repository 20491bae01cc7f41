#include "browser/camera/DvLink.h"

#include "browser/camera/DvReplyDecoding.h"
#include "platform/base/Clock.h"
#include "platform/base/Library.h"
#include "platform/base/Memory.h"
#include "platform/base/Settings.h"
#include "platform/ui/system/MessageBox.h"
#include "platform/ui/system/Window.h"

#include <cstring>

namespace {

constexpr DWORD kWaitStepMs = 500;
// A line that answers only garbage is as good as lost: this many garbled answers in a row
// end a wait the way a lost line does, even a wait without a time-out.
constexpr int kGarbledRunEndsWait = 5;

// Counts garbled answers in a row; true once the run is long enough to give up.
bool GarbledRunEnds(SHORT code, int& run) {
    run = code == CALDROVY_BAD_REPLY ? run + 1 : 0;
    return run >= kGarbledRunEndsWait;
}

// Rows of the command table the link sends itself.
enum Row {
    ROW_TRANSPORT_STATE = 0,
    ROW_TRACK_NUMBER = 12,
    ROW_RECORDING_DATE = 13,
    ROW_RECORDING_TIME = 14,
    ROW_LOCATE = 15,
    ROW_CAMERA_MODE = 16,
    ROW_DECK_CONDITION = 18,
    ROW_CAMERA_STATE = 33,
    ROW_SELECT_ONE_BYTE = 34,
    ROW_SELECT_TWO_BYTES = 35,
    ROW_NUMBER_ONE_BYTE = 41,
    ROW_NUMBER_TWO_BYTES = 42,
    ROW_CARD_STATUS = 43,
    ROW_CARD_DATE = 44,
    ROW_CARD_TIME = 45,
    ROW_COUNT_ONE_BYTE = 46,
    ROW_COUNT_TWO_BYTES = 47,
    ROW_MODEL_ID = 53,
    ROW_READY = 54,
    ROW_SPEED_CODE = 78,
};
constexpr int kSpeedCodeIndex = ROW_SPEED_CODE - DV_FIRST_TABLE_ROWS;

struct CancelContext {
    CDvLink* link;
    HWND window;
    IDvCancelSource* source;
};

} // namespace

CDvLink::CDvLink() {
    InitDvCommandTable(m_commands, DV_DEFAULT_COMPANY_ID);
}

CDvLink::~CDvLink() {
    if (m_connectDlg)
        m_connectDlg->Close();
    FreeLinkLibrary();
}

void CDvLink::SetCompanyId(DWORD companyId) {
    InitDvCommandTable(m_commands, companyId & 0xFFFFFF);
}

void CDvLink::LoadLinkSettings(const SettingsStore& settings) {
    SetCompanyId(DWORD(settings.GetInt("DvConfigInfo", "CompanyId", int(DV_DEFAULT_COMPANY_ID))));
}

BOOL CDvLink::LoadLinkLibrary() {
    m_hLibrary = LoadLibrary("Caldrovy");
    if (m_hLibrary == nullptr) {
        MessageBox(nullptr, "Caldrovy.dllがありません。", "DLL読み込みエラー", MB_OK);
        return FALSE;
    }
    auto bind = [this](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(GetProcAddress(m_hLibrary, name));
        return entry != nullptr;
    };
    bool all = bind(m_pNegotiateDvcPc, "NegotiateDvcPc");
    all = bind(m_pCheckConnect, "CheckConnect") && all;
    all = bind(m_pChangeSpeed, "ChangeSpeed") && all;
    all = bind(m_pDvcCommand, "DvcCommand") && all;
    all = bind(m_pGetDVCData, "GetDVCData") && all;
    all = bind(m_pGetDvInfoInData, "GetDvInfoInData") && all;
    all = bind(m_pGetJpegData, "GetJpegData") && all;
    all = bind(m_pGetDVCDataV, "GetDVCDataV") && all;
    all = bind(m_pGetDvInfoInPack, "GetDvInfoInPack") && all;
    all = bind(m_pGetIrAllData, "GetIrAllData") && all;
    all = bind(m_pSetIrAllData, "SetIrAllData") && all;
    if (!all) {
        // A library without every entry is no link at all: nothing may call through a
        // missing entry, so it is let go and the search fails cleanly.
        FreeLinkLibrary();
        return FALSE;
    }
    return TRUE;
}

void CDvLink::FreeLinkLibrary() {
    if (m_hLibrary != nullptr)
        FreeLibrary(m_hLibrary);
    m_hLibrary = nullptr;
    m_pNegotiateDvcPc = nullptr;
    m_pCheckConnect = nullptr;
    m_pChangeSpeed = nullptr;
    m_pDvcCommand = nullptr;
    m_pGetDVCData = nullptr;
    m_pGetDvInfoInData = nullptr;
    m_pGetJpegData = nullptr;
    m_pGetDVCDataV = nullptr;
    m_pGetDvInfoInPack = nullptr;
    m_pGetIrAllData = nullptr;
    m_pSetIrAllData = nullptr;
}

BOOL CDvLink::OpenPort(int index) {
    if (index < 0 || index >= DV_PORT_COUNT)
        return FALSE;
    const char* name = SerialPortName(index);
    if (!m_state.portName.empty() && m_state.portName != name)
        return FALSE;
    HCOMM port = OpenCommPort(name);
    if (port == nullptr)
        return FALSE;
    SetupComm(port, 1024, 1024);
    PurgeComm(port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    DCB dcb;
    GetCommState(port, &dcb);
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    if (!SetCommState(port, &dcb)) {
        CloseCommPort(port);
        return FALSE;
    }
    m_state.port = port;
    m_state.settings = dcb;
    m_state.usb = index < 2 ? 1 : 0;
    m_state.portName = name;
    return TRUE;
}

int CDvLink::ClosePort() {
    if (m_state.port == nullptr)
        return 0;
    if (m_state.linkByte != 0)
        ChangeSpeed(9600);
    else if (m_state.secondLinkByte != 0)
        SetBaudRate(9600);
    m_state.settings.fDtrControl = DTR_CONTROL_DISABLE;
    m_state.settings.fRtsControl = RTS_CONTROL_DISABLE;
    SetCommState(m_state.port, &m_state.settings);
    BOOL closed = CloseCommPort(m_state.port);
    // The handle is gone either way: a second close must not close it again.
    m_state.port = nullptr;
    return closed ? 1 : SerialLastError();
}

BOOL CDvLink::SearchCamera(const std::string& name) {
    m_state.portName = name;
    const bool splash = m_splash != nullptr && m_splash->IsSplashEnabled();
    if (!splash && m_connectDlg)
        m_connectDlg->Open();
    BOOL result = FALSE;
    // Without a bound library no port is worth opening.
    for (int index = 0; IsLibraryBound() && index < DV_PORT_COUNT; ++index) {
        if (!splash && m_connectDlg)
            m_connectDlg->ShowPortName(index);
        if (!OpenPort(index))
            continue;
        if (Negotiate(1)) {
            Pause(200);
            ReadModelId();
            SendReady();
            result = TRUE;
            break;
        }
        m_state.portName = name;
        ClosePort();
    }
    if (m_connectDlg)
        m_connectDlg->Close();
    if (splash) {
        m_splash->EnableSplashScreen(0);
        m_splash->CloseSplash();
    }
    if (!result)
        m_state.portName.clear();
    return result;
}

BOOL CDvLink::Negotiate(int keepPort) {
    if (!IsLibraryBound()) {
        m_state.linkByte = m_state.secondLinkByte = 0;
        return FALSE;
    }
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (keepPort == 0) {
        int index = SerialPortIndex(m_state.portName);
        ClosePort();
        Sleep(100);
        if (!OpenPort(index)) {
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            m_state.linkByte = m_state.secondLinkByte = 0;
            return FALSE;
        }
    }
    BYTE link = 0;
    uint32_t capability = 0;
    SHORT code = m_pNegotiateDvcPc(m_state.port, m_state.usb, &m_state.settings, &link, &capability);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (code == 0) {
        m_state.linkByte = link;
        m_state.capability = capability;
        m_state.secondLinkByte = (capability & 4) ? 0xA0 : 0;
        return TRUE;
    }
    ClosePort();
    m_state.linkByte = m_state.secondLinkByte = 0;
    return FALSE;
}

BOOL CDvLink::CheckConnect(BYTE& status) {
    m_reply[3] = 0;
    if (!IsLibraryBound() || m_pCheckConnect(m_state.port, m_state.linkByte, m_reply) != 0)
        return FALSE;
    status = m_reply[3];
    return TRUE;
}

BOOL CDvLink::ChangeSpeed(DWORD baud) {
    if (!IsLibraryBound())
        return FALSE;
    return m_pChangeSpeed(m_state.port, m_state.linkByte, &m_state.settings, baud,
                          (m_state.capability & 4) ? 1 : 0) == 0;
}

SHORT CDvLink::SendRow(int row, BYTE address) {
    if (!IsLibraryBound())
        return DV_LINK_LOST;
    BYTE* packet = m_commands[row];
    packet[DvPacketLength(packet) - 1] = DvCheckByte(packet);
    packet[1] = address; // after the check: the address never enters it
    return m_pDvcCommand(m_state.port, DvPacketLength(packet), packet, m_reply);
}

SHORT CDvLink::SendCommand(int row) {
    if (row < 0 || row >= DV_FIRST_TABLE_ROWS)
        return CALDROVY_BAD_ARGUMENT;
    return SendRow(row, m_state.linkByte);
}

SHORT CDvLink::SendSecondaryCommand(int index) {
    if (index < 0 || index >= DV_SECOND_TABLE_ROWS)
        return CALDROVY_BAD_ARGUMENT;
    return SendRow(DV_FIRST_TABLE_ROWS + index, m_state.secondLinkByte);
}

int32_t CDvLink::StillCancelCheck(void* context) {
    auto* c = static_cast<CancelContext*>(context);
    return c->source != nullptr && c->source->TakeCancelClick(c->window) ? 1 : 0;
}

SHORT CDvLink::GetStillData(const DvStillRequest& request) {
    if (!IsLibraryBound())
        return DV_LINK_LOST;
    DWORD flags = request.flags;
    if ((flags & 2) && !DvUsesOneByteNumbers(m_state.modelId, m_state.capability))
        flags = (flags & 1) | 4;
    CancelContext context{this, request.cancelWindow, m_cancel};
    uint32_t length = 0;
    SHORT code = m_pGetDVCData(m_state.port, m_state.linkByte, int32_t(m_state.capability & 1), flags,
                               &CDvLink::StillCancelCheck, &context, request.info, request.buffer,
                               request.bufferSize, &length, request.progress);
    if (request.length != nullptr)
        *request.length = length;
    return code;
}

SHORT CDvLink::GetStillInfo(HGLOBAL block, int argument) {
    if (!IsLibraryBound())
        return DV_LINK_LOST;
    void* data = GlobalLock(block);
    SHORT code = m_pGetDvInfoInData(data, argument);
    if (data != nullptr)
        GlobalUnlock(block);
    return code;
}

SHORT CDvLink::GetTransportState(DvTransportState& state) {
    SHORT code = SendCommand(ROW_TRANSPORT_STATE);
    state.result = code;
    if (code != 0 && code != DV_TIMEOUT) {
        state.validity = -1;
        return code;
    }
    state.validity = code == DV_TIMEOUT ? 1 : 0;
    WORD raw = WORD(m_reply[5] << 8 | m_reply[6]);
    state.messageId = DvTransportMessageId(raw, state.messageId);
    return code;
}

bool CDvLink::CancelClicked(HWND cancelWindow) {
    return m_cancel != nullptr && m_cancel->TakeCancelClick(cancelWindow);
}

bool CDvLink::TimedOut(uint64_t start, DWORD timeoutMs) const {
    return timeoutMs != 0 && GetTickCount64() > start + timeoutMs;
}

SHORT CDvLink::WaitTransportState(WORD messageId, DWORD timeoutMs, HWND cancelWindow) {
    const uint64_t start = GetTickCount64();
    DvTransportState state;
    int garbled = 0;
    for (;;) {
        Pause(kWaitStepMs);
        if (CancelClicked(cancelWindow))
            return DV_CANCELLED;
        GetTransportState(state);
        if (state.validity == 0 && state.messageId == messageId)
            return state.result;
        if (state.result == DV_LINK_LOST || GarbledRunEnds(state.result, garbled))
            return DV_LINK_LOST;
        if (TimedOut(start, timeoutMs))
            return DV_TIMEOUT;
    }
}

// A date or time read: 0 until answered, -1 on a failed send, left at 0 when reply byte 10
// says the camera has none; else the three BCD bytes from `high` down, unpacked.
SHORT CDvLink::ReadPackedValue(int row, int high, DWORD (*unpack)(BYTE, BYTE, BYTE), DWORD& value) {
    value = 0;
    SHORT code = SendCommand(row);
    if (code != 0)
        value = DWORD(-1);
    else if (m_reply[10] != 0xFF)
        value = unpack(m_reply[high], m_reply[high - 1], m_reply[high - 2]);
    return code;
}

SHORT CDvLink::ReadRecordingDate(DWORD& value) {
    return ReadPackedValue(ROW_RECORDING_DATE, 10, DvUnpackDate, value);
}

SHORT CDvLink::ReadRecordingTime(DWORD& value) {
    return ReadPackedValue(ROW_RECORDING_TIME, 10, DvUnpackTime, value);
}

SHORT CDvLink::ReadCardDate(DWORD& value) {
    return ReadPackedValue(ROW_CARD_DATE, 14, DvUnpackDate, value);
}

SHORT CDvLink::ReadCardTime(DWORD& value) {
    return ReadPackedValue(ROW_CARD_TIME, 14, DvUnpackTime, value);
}

SHORT CDvLink::LocateTrackNumber(DWORD value) {
    BYTE* row = m_commands[ROW_LOCATE];
    for (int i = 0; i < 4; ++i)
        row[7 + i] = BYTE(value >> (8 * i));
    return SendCommand(ROW_LOCATE);
}

SHORT CDvLink::ReadCameraMode(WORD& mode) {
    SHORT code = SendCommand(ROW_CAMERA_MODE);
    mode = m_reply[6];
    return code;
}

SHORT CDvLink::ReadCameraState(BYTE& state) {
    SHORT code = SendCommand(ROW_CAMERA_STATE);
    state = m_reply[11];
    return code;
}

SHORT CDvLink::SendReady() {
    SHORT code = SendCommand(ROW_READY);
    m_state.ready = 1;
    return code;
}

SHORT CDvLink::ReadCardStatus(BYTE& value) {
    SHORT code = SendCommand(ROW_CARD_STATUS);
    value = m_reply[12];
    return code;
}

SHORT CDvLink::ReadTrackNumber(BYTE (&track)[4]) {
    SHORT code = SendCommand(ROW_TRACK_NUMBER);
    std::memcpy(track, m_reply + 7, 4);
    return code;
}

SHORT CDvLink::SelectCardPicture(int number) {
    if (DvUsesOneByteNumbers(m_state.modelId, m_state.capability)) {
        m_commands[ROW_SELECT_ONE_BYTE][11] = BYTE(number);
        return SendCommand(ROW_SELECT_ONE_BYTE);
    }
    m_commands[ROW_SELECT_TWO_BYTES][11] = BYTE(number);
    m_commands[ROW_SELECT_TWO_BYTES][12] = BYTE(number >> 8);
    return SendCommand(ROW_SELECT_TWO_BYTES);
}

SHORT CDvLink::ReadCardPictureNumber(int& number) {
    number = 0;
    if (DvUsesOneByteNumbers(m_state.modelId, m_state.capability)) {
        SHORT code = SendCommand(ROW_NUMBER_ONE_BYTE);
        if (code == 0)
            number = m_reply[11];
        return code;
    }
    SHORT code = SendCommand(ROW_NUMBER_TWO_BYTES);
    if (code == 0)
        number = m_reply[12] * 256 + m_reply[11];
    return code;
}

SHORT CDvLink::ReadCardPictureCount(int& count) {
    count = 0;
    if (DvUsesOneByteNumbers(m_state.modelId, m_state.capability)) {
        SHORT code = SendCommand(ROW_COUNT_ONE_BYTE);
        if (code == 0)
            count = m_reply[12];
        return code;
    }
    SHORT code = SendCommand(ROW_COUNT_TWO_BYTES);
    if (code == 0)
        count = m_reply[12] * 256 + m_reply[11];
    return code;
}

SHORT CDvLink::ReadModelId() {
    m_state.modelId = 0;
    SHORT code = SendCommand(ROW_MODEL_ID);
    if (code == 0)
        m_state.modelId = WORD(m_reply[11] * 256 + m_reply[12]);
    else if (code == DV_UNKNOWN_COMMAND)
        m_state.modelId = 1; // an older camera without the command: still a known camera
    return code;
}

SHORT CDvLink::ReadDeckCondition() {
    SHORT code = SendCommand(ROW_DECK_CONDITION);
    if (code != 0)
        return code;
    return DvDeckConditionCode(SHORT(m_reply[6] << 8 | m_reply[7]));
}

BOOL CDvLink::SetBaudRate(DWORD baud) {
    DvBaudMapping mapping = DvMapBaudRate(baud);
    m_commands[ROW_SPEED_CODE][5] = mapping.code;
    SendSecondaryCommand(kSpeedCodeIndex);
    m_state.settings.BaudRate = mapping.lineRate;
    if (m_state.port != nullptr)
        SetCommState(m_state.port, &m_state.settings);
    return TRUE;
}

void CDvLink::GetLinkState(DvLinkState& state) const {
    state = m_state;
}

SHORT CDvLink::WaitCardStatus(BYTE value, DWORD timeoutMs, HWND cancelWindow) {
    const uint64_t start = GetTickCount64();
    int ends = 0;
    int garbled = 0;
    BYTE status = 0;
    for (;;) {
        Pause(kWaitStepMs);
        if (CancelClicked(cancelWindow))
            return DV_CANCELLED;
        SHORT code = ReadCardStatus(status);
        if (code == 0)
            break;
        if (GarbledRunEnds(code, garbled))
            return DV_LINK_LOST;
        if (code == DV_END) {
            // A busy card refuses four status reads; the fifth refusal ends the wait.
            if (ends > 3)
                return DV_END;
            ++ends;
        } else if (code == DV_LINK_LOST) {
            return DV_LINK_LOST;
        }
        if (TimedOut(start, timeoutMs))
            return DV_TIMEOUT;
    }
    return status != value ? DV_MISMATCH : 0;
}

SHORT CDvLink::WaitCardPicture(int number, DWORD timeoutMs, HWND cancelWindow) {
    const uint64_t start = GetTickCount64();
    int ends = 0;
    int garbled = 0;
    for (;;) {
        Pause(kWaitStepMs);
        if (CancelClicked(cancelWindow))
            return DV_CANCELLED;
        int current = 0;
        SHORT code = ReadCardPictureNumber(current);
        if (code == 0 && current == number)
            break;
        if (GarbledRunEnds(code, garbled))
            return DV_LINK_LOST;
        if (code == DV_END) {
            if (ends > 3)
                return DV_END;
            ++ends;
        } else if (code == DV_LINK_LOST) {
            return DV_LINK_LOST;
        }
        if (TimedOut(start, timeoutMs))
            return DV_TIMEOUT;
    }
    SHORT code = WaitCardStatus(2, 180000, cancelWindow);
    if (code != 0)
        return code;
    int current = 0;
    if (ReadCardPictureNumber(current) != 0 || current != number)
        return DV_MISMATCH;
    return 0;
}

void CDvLink::Pause(DWORD ms) {
    Sleep(0);
    Sleep(ms);
}
