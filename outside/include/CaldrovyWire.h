// The wire protocol between the camera-link library and a camcorder: message kinds,
// framing and the frame check. Both ends (the library and the simulated camcorder) use
// these definitions; docs/camera-protocol.md describes the exchanges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace caldrovy_wire {

constexpr uint8_t kStart = 0xA5;
constexpr size_t kHeaderSize = 4;  // start, kind, length low, length high
constexpr size_t kTrailerSize = 2; // frame check, low byte first
constexpr size_t kMaxPayload = 1024;
constexpr size_t kStillBlock = 512; // data bytes per still block

// Message kinds. Requests from the computer have bit 7 clear; the camera's answers set it.
enum Kind : uint8_t {
    kHello = 0x10,        // [usb flag]
    kSpeed = 0x11,        // [rate u32][fast flag]
    kCommand = 0x12,      // [command packet]
    kStatus = 0x13,       // []
    kStill = 0x14,        // [flags u32][numbering]
    kStillAck = 0x15,     // [bytes received so far u32]
    kStillCancel = 0x16,  // []
    kHelloReply = 0x90,   // [link byte][capability u32][model u16][company id, 3 bytes]
    kSpeedReply = 0x91,   // [0 = switching, else refused]
    kCommandReply = 0x92, // [reply packet, as long as the command packet]
    kStatusReply = 0x93,  // [status byte]
    kStillHeader = 0x94,  // [0 = ok, else failed][position i32][date u32][time u32][size u32]
    kStillData = 0x95,    // [offset u32][data]
};

// Response codes in byte 3 of a reply packet (the command-type byte of the command).
enum Response : uint8_t {
    kNotImplemented = 0x08,
    kAccepted = 0x09,
    kRejected = 0x0A,
    kInTransition = 0x0B,
    kStable = 0x0C,
    kChanged = 0x0D,
    kInterim = 0x0F,
};

// CRC-16/CCITT (polynomial 0x1021, initial value 0xFFFF) over kind, length and payload.
inline uint16_t FrameCheck(const uint8_t* data, size_t size, uint16_t crc = 0xFFFF) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint16_t(data[i]) << 8;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

// One framed message.
inline std::vector<uint8_t> Frame(uint8_t kind, const uint8_t* payload, size_t size) {
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + size + kTrailerSize);
    out.push_back(kStart);
    out.push_back(kind);
    out.push_back(uint8_t(size & 0xFF));
    out.push_back(uint8_t(size >> 8));
    out.insert(out.end(), payload, payload + size);
    uint16_t crc = FrameCheck(out.data() + 1, out.size() - 1);
    out.push_back(uint8_t(crc & 0xFF));
    out.push_back(uint8_t(crc >> 8));
    return out;
}

// The check byte that ends a command or reply packet: XOR of its bytes from the length
// byte to the last frame byte (the address byte in front stays out of it).
inline uint8_t PacketCheck(const uint8_t* packet, size_t size) {
    uint8_t x = 0;
    for (size_t i = 2; i + 1 < size; ++i)
        x ^= packet[i];
    return x;
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Incremental reader: bytes in, whole frames out. Bytes before a start byte, frames longer
// than kMaxPayload and frames whose check fails are counted as noise and skipped.
class FrameReader {
  public:
    enum Result { kNeedMore, kFrame, kBadFrame };

    // Feeds one byte. kFrame: kind() and payload() hold a checked frame. kBadFrame: a
    // complete frame arrived whose check did not match (it is dropped).
    Result Push(uint8_t byte) {
        if (buffer_.empty()) {
            if (byte != kStart) {
                ++noise_;
                return kNeedMore;
            }
            buffer_.push_back(byte);
            return kNeedMore;
        }
        buffer_.push_back(byte);
        if (buffer_.size() == kHeaderSize && Length() > kMaxPayload) {
            noise_ += buffer_.size();
            buffer_.clear();
            return kNeedMore;
        }
        if (buffer_.size() < kHeaderSize || buffer_.size() < kHeaderSize + Length() + kTrailerSize)
            return kNeedMore;
        size_t n = Length();
        uint16_t want = uint16_t(buffer_[kHeaderSize + n] | (buffer_[kHeaderSize + n + 1] << 8));
        uint16_t got = FrameCheck(buffer_.data() + 1, kHeaderSize - 1 + n);
        if (want != got) {
            noise_ += buffer_.size();
            buffer_.clear();
            return kBadFrame;
        }
        kind_ = buffer_[1];
        payload_.assign(buffer_.begin() + kHeaderSize, buffer_.begin() + long(kHeaderSize + n));
        buffer_.clear();
        return kFrame;
    }

    uint8_t kind() const { return kind_; }
    const std::vector<uint8_t>& payload() const { return payload_; }
    // Bytes skipped since the last Reset.
    size_t noise() const { return noise_; }
    bool inFrame() const { return !buffer_.empty(); }
    void Reset() {
        buffer_.clear();
        noise_ = 0;
    }

  private:
    size_t Length() const { return size_t(buffer_[2]) | (size_t(buffer_[3]) << 8); }

    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> payload_;
    uint8_t kind_ = 0;
    size_t noise_ = 0;
};

} // namespace caldrovy_wire
