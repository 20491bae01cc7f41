// The camera-link library over the serial layer. Every exchange is one request frame and
// one answer frame (docs/camera-protocol.md); stale input is dropped before each request,
// and every length and check of an answer is verified before anything is copied out.
#include "outside/include/Caldrovy.h"
#include "outside/include/CaldrovyWire.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace caldrovy_wire;

namespace {

constexpr DWORD kReplyMs = 1000;       // a command or status answer
constexpr DWORD kStillHeaderMs = 3000; // the camera grabs the frame before it answers
constexpr DWORD kBlockMs = 2000;       // each block of a still
constexpr DWORD kWriteMs = 1000;
// The blocks of a whole still, from its header on: twice the time its bytes take on the line
// (blocks and acknowledgements) and a little more. A camera that sends each block just inside
// the block time-out cannot hold the caller for the hundreds of blocks a still may have.
constexpr DWORD kStillSlackMs = 3000;

uint64_t StillDeadlineMs(HCOMM port, uint32_t size) {
    DWORD rate = SerialActualBaudRate(port);
    if (rate == 0)
        rate = 9600;
    return kStillSlackMs + 2 * (uint64_t(size) * 10 * 1000 / rate);
}

int16_t Send(HCOMM port, uint8_t kind, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame = Frame(kind, payload.data(), payload.size());
    long n = WriteCommPort(port, frame.data(), frame.size(), kWriteMs);
    if (n < 0)
        return CALDROVY_LINK_LOST;
    return n == long(frame.size()) ? CALDROVY_OK : CALDROVY_TIMEOUT;
}

// One answer of the given kind. Silence gives a time-out; anything that arrived but is not
// a whole, checked frame of that kind gives a bad reply.
int16_t Receive(HCOMM port, uint8_t wanted, std::vector<uint8_t>& payload, DWORD timeoutMs) {
    // One deadline for the whole answer, so a line that babbles cannot hold the caller.
    // The platform's clock, so that tests run these waits on virtual time.
    const uint64_t deadline = GetTickCount64() + timeoutMs;
    auto left = [&] {
        const uint64_t now = GetTickCount64();
        return DWORD(deadline > now ? deadline - now : 0);
    };
    size_t noise = 0;
    for (;;) {
        uint8_t byte = 0;
        long r = ReadCommPort(port, &byte, 1, left());
        if (r < 0)
            return CALDROVY_LINK_LOST;
        if (r == 0)
            return noise > 0 ? CALDROVY_BAD_REPLY : CALDROVY_TIMEOUT;
        if (byte != kStart) {
            ++noise;
            continue;
        }
        uint8_t header[kHeaderSize];
        header[0] = byte;
        r = ReadCommPort(port, header + 1, kHeaderSize - 1, left());
        if (r < 0)
            return CALDROVY_LINK_LOST;
        if (r < long(kHeaderSize - 1))
            return CALDROVY_BAD_REPLY;
        size_t length = size_t(header[2]) | (size_t(header[3]) << 8);
        if (length > kMaxPayload) {
            noise += kHeaderSize;
            continue;
        }
        std::vector<uint8_t> rest(length + kTrailerSize);
        r = ReadCommPort(port, rest.data(), rest.size(), left());
        if (r < 0)
            return CALDROVY_LINK_LOST;
        if (r < long(rest.size()))
            return CALDROVY_BAD_REPLY;
        uint16_t crc = FrameCheck(header + 1, kHeaderSize - 1);
        crc = FrameCheck(rest.data(), length, crc);
        uint16_t sent = uint16_t(rest[length] | (rest[length + 1] << 8));
        if (crc != sent)
            return CALDROVY_BAD_REPLY;
        if (header[1] != wanted) {
            // A whole frame of another kind is late traffic of an earlier exchange (a block
            // that was on its way when a transfer ended): it is no answer, so wait on.
            noise += kHeaderSize + rest.size();
            continue;
        }
        payload.assign(rest.begin(), rest.begin() + long(length));
        return CALDROVY_OK;
    }
}

int16_t Exchange(HCOMM port, uint8_t kind, const std::vector<uint8_t>& request, uint8_t answerKind,
                 std::vector<uint8_t>& answer, DWORD timeoutMs) {
    // A late answer to an earlier request must not be taken for this one.
    PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR);
    if (int16_t code = Send(port, kind, request); code != CALDROVY_OK)
        return code;
    return Receive(port, answerKind, answer, timeoutMs);
}

int16_t ResponseCode(uint8_t response) {
    switch (response) {
    case kAccepted:
    case kStable:
    case kChanged:
        return CALDROVY_OK;
    case kNotImplemented:
        return CALDROVY_UNKNOWN;
    case kRejected:
        return CALDROVY_REJECTED;
    case kInterim:
    case kInTransition:
        return CALDROVY_INTERIM;
    default:
        return CALDROVY_BAD_REPLY;
    }
}

void CancelStill(HCOMM port) {
    Send(port, kStillCancel, {});
    // Let a block already on its way arrive, then drop it.
    uint8_t sink[256];
    for (int i = 0; i < 20 && ReadCommPort(port, sink, sizeof sink, 50) > 0; ++i) {
    }
    PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR);
}

} // namespace

extern "C" {

int16_t NegotiateDvcPc(HCOMM port, int32_t usb, DCB* settings, uint8_t* linkByte, uint32_t* capability) {
    if (port == nullptr)
        return CALDROVY_LINK_LOST;
    if (linkByte == nullptr || capability == nullptr)
        return CALDROVY_BAD_ARGUMENT;
    if (settings != nullptr && !SetCommState(port, settings))
        return CALDROVY_LINK_LOST;
    std::vector<uint8_t> answer;
    int16_t code = Exchange(port, kHello, {uint8_t(usb != 0)}, kHelloReply, answer, kReplyMs);
    if (code != CALDROVY_OK)
        return code;
    if (answer.size() != 10 || answer[0] == 0)
        return CALDROVY_BAD_REPLY;
    *linkByte = answer[0];
    *capability = GetU32(&answer[1]);
    return CALDROVY_OK;
}

int16_t CheckConnect(HCOMM port, uint8_t linkByte, uint8_t* reply) {
    if (port == nullptr)
        return CALDROVY_LINK_LOST;
    if (reply == nullptr)
        return CALDROVY_BAD_ARGUMENT;
    std::vector<uint8_t> answer;
    int16_t code = Exchange(port, kStatus, {}, kStatusReply, answer, kReplyMs);
    if (code != CALDROVY_OK)
        return code;
    if (answer.size() != 1)
        return CALDROVY_BAD_REPLY;
    std::memset(reply, 0, CALDROVY_REPLY_SIZE);
    reply[0] = 0x01;
    reply[1] = linkByte;
    reply[3] = answer[0];
    return CALDROVY_OK;
}

int16_t ChangeSpeed(HCOMM port, uint8_t, DCB* settings, uint32_t baudRate, int32_t fast) {
    if (port == nullptr)
        return CALDROVY_LINK_LOST;
    if (settings == nullptr || baudRate == 0)
        return CALDROVY_BAD_ARGUMENT;
    std::vector<uint8_t> request;
    PutU32(request, baudRate);
    request.push_back(uint8_t(fast != 0));
    std::vector<uint8_t> answer;
    int16_t code = Exchange(port, kSpeed, request, kSpeedReply, answer, kReplyMs);
    if (code != CALDROVY_OK)
        return code;
    if (answer.size() != 1)
        return CALDROVY_BAD_REPLY;
    if (answer[0] != 0)
        return CALDROVY_REJECTED;
    // The camera switches once its answer is out; so do we, once the request has left.
    DrainCommPort(port);
    DCB next = *settings;
    next.BaudRate = baudRate;
    if (!SetCommState(port, &next))
        return CALDROVY_LINK_LOST;
    *settings = next;
    return CALDROVY_OK;
}

int16_t DvcCommand(HCOMM port, int32_t length, const uint8_t* packet, uint8_t* reply) {
    if (port == nullptr)
        return CALDROVY_LINK_LOST;
    if (packet == nullptr || reply == nullptr || length < 5 || length > CALDROVY_MAX_PACKET ||
        packet[2] + 5 != length)
        return CALDROVY_BAD_ARGUMENT;
    std::vector<uint8_t> request(packet, packet + length);
    std::vector<uint8_t> answer;
    int16_t code = Exchange(port, kCommand, request, kCommandReply, answer, kReplyMs);
    if (code != CALDROVY_OK)
        return code;
    // The answer has the command's shape: same length, address and length byte, its own
    // check byte, the response code in place of the command type.
    if (answer.size() != size_t(length) || answer[0] != packet[0] || answer[1] != packet[1] ||
        answer[2] != packet[2] || answer.back() != PacketCheck(answer.data(), answer.size()))
        return CALDROVY_BAD_REPLY;
    std::memset(reply, 0, CALDROVY_REPLY_SIZE);
    std::memcpy(reply, answer.data(), answer.size());
    return ResponseCode(answer[3]);
}

int16_t GetDVCData(HCOMM port, uint8_t, int32_t numbering, uint32_t flags, CaldrovyCancelCheck cancel,
                   void* cancelContext, CaldrovyStillInfo* info, uint8_t* buffer, uint32_t bufferSize,
                   uint32_t* length, CaldrovyProgress progress) {
    if (port == nullptr)
        return CALDROVY_LINK_LOST;
    if (info == nullptr || buffer == nullptr || length == nullptr || bufferSize == 0)
        return CALDROVY_BAD_ARGUMENT;
    *length = 0;
    const uint32_t limit = std::min(bufferSize, CALDROVY_MAX_STILL);
    std::vector<uint8_t> request;
    PutU32(request, flags);
    request.push_back(uint8_t(numbering != 0));
    std::vector<uint8_t> answer;
    int16_t code = Exchange(port, kStill, request, kStillHeader, answer, kStillHeaderMs);
    if (code != CALDROVY_OK)
        return code;
    if (answer.size() != 17)
        return CALDROVY_BAD_REPLY;
    const uint32_t size = GetU32(&answer[13]);
    if (answer[0] != 0 || size == 0 || size > limit) {
        // Nothing to send, or more than the caller's buffer holds: nothing is written.
        if (answer[0] == 0)
            CancelStill(port);
        return CALDROVY_CAPTURE_FAILED;
    }
    CaldrovyStillInfo got;
    got.position = int32_t(GetU32(&answer[1]));
    got.date = GetU32(&answer[5]);
    got.time = GetU32(&answer[9]);
    if (progress != nullptr)
        progress(0, 100);
    const uint64_t deadline = GetTickCount64() + StillDeadlineMs(port, size);
    uint32_t received = 0;
    while (received < size) {
        const uint64_t now = GetTickCount64();
        code = now < deadline ? Receive(port, kStillData, answer, DWORD(std::min<uint64_t>(deadline - now, kBlockMs)))
                              : CALDROVY_TIMEOUT;
        if (code == CALDROVY_OK && (answer.size() <= 4 || answer.size() - 4 > kStillBlock ||
                                    GetU32(answer.data()) != received || answer.size() - 4 > size - received))
            code = CALDROVY_BAD_REPLY;
        if (code != CALDROVY_OK) {
            if (code != CALDROVY_LINK_LOST)
                CancelStill(port);
            return code;
        }
        std::memcpy(buffer + received, answer.data() + 4, answer.size() - 4);
        received += uint32_t(answer.size() - 4);
        if (progress != nullptr)
            progress(int32_t(uint64_t(received) * 100 / size), 100);
        if (cancel != nullptr && cancel(cancelContext) != 0) {
            CancelStill(port);
            return CALDROVY_CANCELLED;
        }
        std::vector<uint8_t> ack;
        PutU32(ack, received);
        if ((code = Send(port, kStillAck, ack)) != CALDROVY_OK)
            return code;
    }
    *info = got;
    *length = received;
    return CALDROVY_OK;
}

// Not used by the browser; this link offers no such data.
int16_t GetDvInfoInData(void* data, int32_t) {
    return data == nullptr ? CALDROVY_BAD_ARGUMENT : CALDROVY_UNKNOWN;
}
int16_t GetJpegData(HCOMM, uint8_t, uint8_t*, uint32_t, uint32_t* length) {
    if (length != nullptr)
        *length = 0;
    return CALDROVY_UNKNOWN;
}
int16_t GetDVCDataV(HCOMM, uint8_t, uint8_t*, uint32_t, uint32_t* length) {
    if (length != nullptr)
        *length = 0;
    return CALDROVY_UNKNOWN;
}
int16_t GetDvInfoInPack(void* data, int32_t) {
    return data == nullptr ? CALDROVY_BAD_ARGUMENT : CALDROVY_UNKNOWN;
}
int16_t GetIrAllData(HCOMM, uint8_t*, uint32_t) {
    return CALDROVY_UNKNOWN;
}
int16_t SetIrAllData(HCOMM, const uint8_t*, uint32_t) {
    return CALDROVY_UNKNOWN;
}

} // extern "C"
