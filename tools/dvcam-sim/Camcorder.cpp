#include "tools/dvcam-sim/Camcorder.h"

#include "outside/include/CaldrovyWire.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <unistd.h>

namespace dvcam {

using namespace caldrovy_wire;

namespace {

constexpr int kAckWaitMs = 3000; // a computer that stops acknowledging ends the transfer

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint8_t PacketCheck(const std::vector<uint8_t>& p) {
    return caldrovy_wire::PacketCheck(p.data(), p.size());
}

bool TargetMatches(FaultTarget set, FaultTarget what) {
    return set == FaultTarget::Any || set == what;
}

} // namespace

Camcorder::Camcorder(Scenario scenario) : s_(std::move(scenario)) {
    position_ = s_.position;
    last_ = readyAt_ = pendingAt_ = Now();
    if (!s_.cassette)
        s_.state = 0xC160;
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

Camcorder::~Camcorder() {
    Stop();
    for (int fd : wake_)
        if (fd >= 0)
            close(fd);
}

void Camcorder::SetTimeSource(TimeSource now) {
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
    last_ = readyAt_ = pendingAt_ = Now();
}

Camcorder::Clock::time_point Camcorder::Now() const {
    return now_ ? now_() : Clock::now();
}

void Camcorder::Start(int fd, std::function<void()> hangUp) {
    thread_ = std::thread([this, fd, hangUp = std::move(hangUp)]() mutable { Serve(fd, std::move(hangUp)); });
}

void Camcorder::Stop() {
    stop_ = true;
    if (wake_[1] >= 0) {
        char c = 1;
        (void)!write(wake_[1], &c, 1);
    }
    if (thread_.joinable())
        thread_.join();
}

Scenario Camcorder::Snapshot() {
    std::lock_guard lock(mutex_);
    Advance();
    Scenario out = s_;
    out.position = int32_t(position_);
    return out;
}

void Camcorder::SetFault(Fault fault, FaultTarget target, int afterBlocks) {
    std::lock_guard lock(mutex_);
    s_.fault = fault;
    s_.faultTarget = target;
    s_.faultAfterBlocks = afterBlocks;
}

void Camcorder::SetMode(int mode) {
    std::lock_guard lock(mutex_);
    s_.mode = mode;
}

void Camcorder::SetRecording(bool recording) {
    std::lock_guard lock(mutex_);
    s_.recording = recording;
}

std::vector<std::vector<uint8_t>> Camcorder::Packets() {
    std::lock_guard lock(mutex_);
    return packets_;
}

std::vector<uint8_t> Camcorder::Kinds() {
    std::lock_guard lock(mutex_);
    return kinds_;
}

uint32_t Camcorder::lineRate() {
    std::lock_guard lock(mutex_);
    return rate_;
}

void Camcorder::Serve(int fd, std::function<void()> hangUp) {
    fd_ = fd;
    hangUp_ = std::move(hangUp);
    int flags = fcntl(fd_, F_GETFL);
    fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    while (!stop_) {
        uint8_t kind = 0;
        std::vector<uint8_t> payload;
        if (!ReadFrame(kind, payload, 100)) {
            if (fd_ < 0)
                break;
            continue;
        }
        if (!Handle(kind, payload))
            break;
    }
}

// Sleeps up to ms; false when told to stop.
bool Camcorder::Wait(int ms) {
    pollfd p{wake_[0], POLLIN, 0};
    poll(&p, 1, ms);
    return !stop_;
}

bool Camcorder::WaitOnTimeSource(int ms) {
    TimeSource source;
    {
        std::lock_guard lock(mutex_);
        source = now_;
    }
    const auto now = [&] { return source ? source() : Clock::now(); };
    const auto until = now() + std::chrono::milliseconds(ms);
    while (!stop_ && now() < until) {
        pollfd p{wake_[0], POLLIN, 0};
        if (poll(&p, 1, 2) > 0)
            break;
    }
    return !stop_;
}

bool Camcorder::ReadFrame(uint8_t& kind, std::vector<uint8_t>& payload, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        while (!pending_.empty()) {
            uint8_t b = pending_.front();
            pending_.erase(pending_.begin());
            if (reader_.Push(b) == FrameReader::kFrame) {
                kind = reader_.kind();
                payload = reader_.payload();
                return true;
            }
        }
        if (stop_ || fd_ < 0)
            return false;
        int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0)
            return false;
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(p, 2, left) <= 0)
            continue;
        if (p[1].revents != 0)
            return false;
        uint8_t buf[1024];
        ssize_t r = read(fd_, buf, sizeof buf);
        if (r > 0)
            pending_.insert(pending_.end(), buf, buf + r);
        else if (r == 0 || (errno != EAGAIN && errno != EINTR))
            Wait(20); // nobody on the other end yet
    }
}

bool Camcorder::Write(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size() && !stop_) {
        ssize_t r = write(fd_, bytes.data() + done, bytes.size() - done);
        if (r > 0) {
            done += size_t(r);
        } else if (r < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (r < 0 && errno != EINTR) {
            return false;
        }
    }
    return done == bytes.size();
}

bool Camcorder::FaultFor(FaultTarget target) const {
    return s_.fault != Fault::None && TargetMatches(s_.faultTarget, target);
}

bool Camcorder::Reply(FaultTarget target, uint8_t kind, std::vector<uint8_t> payload) {
    Fault fault;
    {
        std::lock_guard lock(mutex_);
        fault = FaultFor(target) ? s_.fault : Fault::None;
    }
    std::vector<uint8_t> frame;
    switch (fault) {
    case Fault::Silence:
        return true;
    case Fault::Garbage: {
        std::vector<uint8_t> noise;
        for (int i = 0; i < 24; ++i)
            noise.push_back(uint8_t(0x11 * i + 3) == kStart ? 0x5A : uint8_t(0x11 * i + 3));
        return Write(noise);
    }
    case Fault::Checksum:
        frame = Frame(kind, payload.data(), payload.size());
        frame.back() ^= 0x5A;
        return Write(frame);
    case Fault::Short:
        payload.resize(payload.size() >= 2 ? payload.size() - 2 : 0);
        break;
    case Fault::Lost:
        hangUp_();
        fd_ = -1;
        return false;
    case Fault::Slow:
        if (!Wait(kind == kStillHeader ? kSlowStillReplyMs : kSlowReplyMs))
            return false;
        break;
    case Fault::Dribble: // only the still blocks are late
    case Fault::None:
        break;
    }
    return Write(Frame(kind, payload.data(), payload.size()));
}

bool Camcorder::Handle(uint8_t kind, const std::vector<uint8_t>& payload) {
    {
        std::lock_guard lock(mutex_);
        kinds_.push_back(kind);
        Advance();
    }
    switch (kind) {
    case kHello: {
        std::vector<uint8_t> out;
        {
            std::lock_guard lock(mutex_);
            out.push_back(s_.linkByte);
            PutU32(out, s_.capability);
            uint16_t model = s_.modelId < 0 ? 0 : uint16_t(s_.modelId);
            out.push_back(uint8_t(model & 0xFF));
            out.push_back(uint8_t(model >> 8));
            out.push_back(uint8_t(s_.companyId >> 16));
            out.push_back(uint8_t(s_.companyId >> 8));
            out.push_back(uint8_t(s_.companyId));
        }
        return Reply(FaultTarget::Hello, kHelloReply, out);
    }
    case kSpeed: {
        uint8_t refused = 1;
        if (payload.size() == 5) {
            uint32_t rate = GetU32(payload.data());
            for (uint32_t ok : {9600u, 19200u, 38400u, 56000u, 57600u, 115200u})
                if (rate == ok)
                    refused = 0;
            if (!refused) {
                std::lock_guard lock(mutex_);
                rate_ = rate;
            }
        }
        return Reply(FaultTarget::Speed, kSpeedReply, {refused});
    }
    case kCommand: {
        std::vector<uint8_t> reply;
        {
            std::lock_guard lock(mutex_);
            packets_.push_back(payload);
            reply = Command(payload);
        }
        if (reply.empty())
            return true;
        return Reply(FaultTarget::Command, kCommandReply, reply);
    }
    case kStatus: {
        uint8_t status;
        {
            std::lock_guard lock(mutex_);
            switch (search_) {
            case Search::Locating:
                status = 0;
                break;
            case Search::Found:
                status = 9;
                break;
            case Search::End:
                status = 10;
                break;
            default:
                status = Now() < readyAt_ ? 0 : 1;
            }
        }
        return Reply(FaultTarget::Status, kStatusReply, {status});
    }
    case kStill:
        return SendStill(payload.size() == 5 ? GetU32(payload.data()) : 0);
    default:
        return true; // acknowledgements outside a transfer and unknown kinds are ignored
    }
}

uint32_t Camcorder::DateAt(int32_t track, uint32_t& time) const {
    for (const auto& r : s_.recordings) {
        if (track < r.first || track > r.last)
            continue;
        // Time of day at this track: the recording's start plus the tracks played since.
        auto bcd = [](uint32_t v) { return (v >> 4) * 10 + (v & 0xF); };
        uint32_t start = bcd(r.time >> 16 & 0xFF) * 3600 + bcd(r.time >> 8 & 0xFF) * 60 + bcd(r.time & 0xFF);
        uint32_t t = (start + uint32_t(track - r.first) / uint32_t(s_.fps)) % 86400;
        auto tobcd = [](uint32_t v) { return ((v / 10) << 4) | (v % 10); };
        time = tobcd(t / 3600) << 16 | tobcd(t / 60 % 60) << 8 | tobcd(t % 60);
        return r.date;
    }
    time = 0xFFFFFFFF;
    return 0xFFFFFFFF;
}

void Camcorder::Settle(int delayMs) {
    readyAt_ = Now() + std::chrono::milliseconds(delayMs);
}

void Camcorder::Advance() {
    auto now = Now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (pendingAt_ <= now) {
        if (pendingCardStatus_ >= 0)
            s_.cardStatus = uint8_t(pendingCardStatus_);
        if (pendingCamera_ >= 0)
            s_.cameraState = uint8_t(pendingCamera_);
        pendingCardStatus_ = pendingCamera_ = -1;
    }
    if (!s_.cassette)
        return;
    uint8_t op = uint8_t(s_.state >> 8), operand = uint8_t(s_.state);
    double rate = 0;
    if (op == 0xC3) {
        if (operand == 0x75)
            rate = s_.fps;
        else if (operand == 0x65)
            rate = -s_.fps;
        else if (operand >= 0x31 && operand <= 0x37)
            rate = s_.fps / 4.0;
        else if (operand >= 0x39 && operand <= 0x3F)
            rate = s_.fps * 5.0;
        else if (operand >= 0x41 && operand <= 0x47)
            rate = -s_.fps / 4.0;
        else if (operand >= 0x49 && operand <= 0x4F)
            rate = -s_.fps * 5.0;
    } else if (op == 0xC4) {
        if (operand == 0x75)
            rate = s_.windRate;
        else if (operand == 0x65)
            rate = -s_.windRate;
    }
    double next = position_ + rate * dt;
    if (search_ == Search::Locating &&
        ((rate > 0 && next >= target_) || (rate < 0 && next <= target_) || rate == 0)) {
        if (target_ <= s_.tapeLength) {
            position_ = target_;
            s_.state = 0xC37D;
            search_ = Search::Found;
        } else {
            position_ = s_.tapeLength;
            s_.state = 0xC460;
            search_ = Search::End;
        }
        return;
    }
    if (next >= s_.tapeLength) {
        next = s_.tapeLength;
        s_.state = 0xC460;
        if (search_ == Search::Locating)
            search_ = Search::End;
    } else if (next <= 0 && rate < 0) {
        next = 0;
        s_.state = 0xC460;
        if (search_ == Search::Locating)
            search_ = Search::End;
    }
    position_ = next;
}

// The camera's answer to one command packet: the packet itself with the response code in
// byte 3, the asked-for values in place of the 7F/FF placeholders, a fresh check byte.
std::vector<uint8_t> Camcorder::Command(const std::vector<uint8_t>& p) {
    if (p.size() < 5 || p[0] != 0x01 || size_t(p[2]) + 5 != p.size())
        return {};
    std::vector<uint8_t> r = p;
    auto answer = [&](uint8_t code) {
        r[3] = code;
        r.back() = PacketCheck(r);
        return r;
    };
    uint8_t second = (s_.capability & 4) ? 0xA0 : 0;
    if (p.back() != PacketCheck(p) || (p[1] != s_.linkByte && (second == 0 || p[1] != second)))
        return answer(kRejected);
    const uint8_t ctype = p[3], subunit = p[4], opcode = p[5];
    const size_t n = p.size();
    const bool control = (ctype & 0x0F) == 0x00;
    const bool tapeMode = s_.mode == 1;

    if (opcode == 0x00 && n >= 12 && ctype != 0x40) {
        // Vendor-dependent: the camera answers only its own maker's company id.
        uint32_t company = uint32_t(p[6]) << 16 | uint32_t(p[7]) << 8 | p[8];
        if (company != s_.companyId)
            return answer(kRejected);
        const uint8_t op = p[10];
        if (subunit == 0xFF && op == 0x48) {
            if (s_.modelId < 0)
                return answer(kNotImplemented);
            r[11] = uint8_t(s_.modelId >> 8);
            r[12] = uint8_t(s_.modelId);
            return answer(kStable);
        }
        if (subunit == 0x20 && op == 0x42)
            return answer(kAccepted);
        if (subunit == 0x38 && op == 0xC0) {
            if (!control) {
                r[11] = s_.cameraState;
                return answer(kStable);
            }
            if (s_.mode != 2)
                return answer(kRejected);
            uint8_t from = pendingCamera_ >= 0 ? uint8_t(pendingCamera_) : s_.cameraState;
            uint8_t to = from;
            if (p[11] == 0x70) // forward: 65 -> 60 -> 70
                to = from == 0x65 ? 0x60 : 0x70;
            else if (p[11] == 0x60 && from == 0x70) // back to the live picture
                to = 0x65;
            pendingCamera_ = to;
            pendingAt_ = Now() + std::chrono::milliseconds(s_.delayMs);
            return answer(kAccepted);
        }
        if (subunit == 0xE0) {
            const int count = int(s_.card.size());
            auto picture = [&]() -> const CardPicture* {
                return s_.cardCurrent >= 1 && s_.cardCurrent <= count ? &s_.card[size_t(s_.cardCurrent - 1)]
                                                                      : nullptr;
            };
            auto busy = [&](int then) {
                s_.cardStatus = 3;
                pendingCardStatus_ = then;
                pendingAt_ = Now() + std::chrono::milliseconds(s_.delayMs);
            };
            if (!control) {
                switch (op) {
                case 0x80:
                    r[11] = uint8_t(s_.cardCurrent);
                    return answer(kStable);
                case 0x89:
                    r[11] = uint8_t(s_.cardCurrent);
                    r[12] = uint8_t(s_.cardCurrent >> 8);
                    return answer(kStable);
                case 0x86:
                    if (p[11] == 0x02)
                        r[12] = s_.cardStatus;
                    else
                        r[12] = uint8_t(count);
                    return answer(kStable);
                case 0x8B:
                    r[11] = uint8_t(count);
                    r[12] = uint8_t(count >> 8);
                    return answer(kStable);
                case 0x87:
                case 0x88: {
                    const CardPicture* pic = picture();
                    uint32_t v = pic == nullptr ? 0xFFFFFFFF : (op == 0x87 ? pic->date : pic->time);
                    if (v == 0xFFFFFFFF) {
                        r[10] = 0xFF; // no date here
                        return answer(kStable);
                    }
                    r[14] = uint8_t(v >> 16);
                    r[13] = uint8_t(v >> 8);
                    r[12] = uint8_t(v);
                    return answer(kStable);
                }
                default:
                    return answer(kNotImplemented);
                }
            }
            if (s_.mode != 4)
                return answer(kRejected);
            switch (op) {
            case 0x80:
            case 0x89: {
                int number = op == 0x80 ? p[11] : (p[11] | p[12] << 8);
                if (number < 1 || number > count)
                    return answer(kRejected);
                s_.cardCurrent = number;
                busy(2);
                return answer(kAccepted);
            }
            case 0x81: {
                if (count == 0)
                    return answer(kRejected);
                bool back = (p[11] & 0x01) != 0;
                s_.cardCurrent = std::clamp(s_.cardCurrent + (back ? -1 : 1), 1, count);
                busy((p[11] & 0x80) ? 3 : 2);
                return answer(kAccepted);
            }
            case 0x82:
                if (count == 0)
                    return answer(kRejected);
                busy(2);
                return answer(kAccepted);
            default:
                return answer(kNotImplemented);
            }
        }
        return answer(kNotImplemented);
    }

    if (ctype == 0x40) // search start and end, speed code
        return answer(kAccepted);

    if (subunit == 0x20) {
        if (opcode == 0xD0 && n == 8 && !control) { // transport state
            if (s_.mode == 2 && s_.recording) {
                r[5] = 0xC2;
                r[6] = 0x75;
            } else if (!s_.cassette) {
                r[5] = 0xC1;
                r[6] = 0x60;
            } else {
                r[5] = uint8_t(s_.state >> 8);
                r[6] = uint8_t(s_.state);
            }
            return answer(kStable);
        }
        if (opcode == 0xD0 && n == 9) { // deck condition
            r[6] = uint8_t(s_.deckCondition >> 8);
            r[7] = uint8_t(s_.deckCondition);
            return answer(kStable);
        }
        if (opcode == 0xA0 && !control) {
            r[6] = uint8_t(s_.mode);
            return answer(kStable);
        }
        if (!control && n == 12 && (opcode == 0x52 || opcode == 0x53 || opcode == 0x54)) {
            if (!s_.cassette)
                return answer(kRejected);
            int32_t track = int32_t(position_);
            if (opcode == 0x52) {
                for (int i = 0; i < 4; ++i)
                    r[7 + size_t(i)] = uint8_t(uint32_t(track) >> (8 * i));
                return answer(kStable);
            }
            uint32_t time = 0;
            uint32_t date = DateAt(track, time);
            uint32_t v = opcode == 0x53 ? date : time;
            if (v == 0xFFFFFFFF)
                return answer(kStable); // unrecorded: the FF placeholders stay
            r[10] = uint8_t(v >> 16);
            r[9] = uint8_t(v >> 8);
            r[8] = uint8_t(v);
            return answer(kStable);
        }
        if (!control)
            return answer(kNotImplemented);
        if (!tapeMode || !s_.cassette)
            return answer(kRejected);
        if (opcode == 0x52 && n == 12) { // locate a track
            target_ =
                int32_t(uint32_t(p[7]) | uint32_t(p[8]) << 8 | uint32_t(p[9]) << 16 | uint32_t(p[10]) << 24);
            search_ = Search::Locating;
            s_.state = target_ >= position_ ? 0xC475 : 0xC465;
            return answer(kAccepted);
        }
        if (opcode == 0x90) { // photo search
            bool back = (p[6] & 0x80) != 0;
            int32_t here = int32_t(position_);
            int32_t best = -1;
            for (int32_t m : s_.markers)
                if (back ? (m < here && m > best) : (m > here && (best < 0 || m < best)))
                    best = m;
            search_ = Search::Locating;
            target_ = best >= 0 ? best : (back ? 0 : s_.tapeLength + 1);
            if (best < 0 && back) {
                search_ = Search::End;
                s_.state = 0xC460;
            } else {
                s_.state = target_ >= here ? 0xC475 : 0xC465;
            }
            return answer(kAccepted);
        }
        if (opcode == 0xC3 || opcode == 0xC4) {
            search_ = Search::None;
            uint8_t operand = p[6];
            if (opcode == 0xC3 && operand == 0x30)
                position_ = std::min<double>(position_ + 1, s_.tapeLength);
            else if (opcode == 0xC3 && operand == 0x40)
                position_ = std::max<double>(position_ - 1, 0);
            s_.state = uint16_t(opcode << 8 | operand);
            Settle(s_.delayMs);
            return answer(kAccepted);
        }
        return answer(kNotImplemented);
    }
    if (subunit == 0x38 && opcode == 0xC4) // camera controls: accepted, nothing to show
        return answer(kAccepted);
    if (subunit == 0x10)
        return answer(kAccepted);
    return answer(kNotImplemented);
}

bool Camcorder::SendStill(uint32_t flags) {
    std::vector<uint8_t> data;
    uint8_t failed = 0;
    int32_t position = 0;
    uint32_t date = 0, time = 0;
    Fault fault;
    FaultTarget target;
    int lostAfter;
    {
        std::lock_guard lock(mutex_);
        fault = s_.fault;
        target = s_.faultTarget;
        lostAfter = s_.faultAfterBlocks;
        std::string file = (flags & 1) ? s_.dcfFile : s_.dvfFile;
        if (s_.mode == 4) {
            if (s_.cardCurrent < 1 || s_.cardCurrent > int(s_.card.size())) {
                failed = 1;
            } else {
                const CardPicture& pic = s_.card[size_t(s_.cardCurrent - 1)];
                position = s_.cardCurrent;
                date = pic.date << 8;
                time = pic.time << 8;
                if (!pic.file.empty())
                    file = pic.file;
            }
        } else if (s_.mode == 1) {
            if (!s_.cassette) {
                failed = 1;
            } else {
                position = int32_t(position_);
                uint32_t t = 0;
                uint32_t d = DateAt(position, t);
                date = d == 0xFFFFFFFF ? 0 : d << 8;
                time = t == 0xFFFFFFFF ? 0 : t << 8;
            }
        }
        if (!failed)
            data = file.empty() ? StillPattern(s_.stillSize, uint32_t(position)) : ReadFile(file);
        if (data.empty())
            failed = 1;
    }
    std::vector<uint8_t> header{failed};
    PutU32(header, uint32_t(position));
    PutU32(header, date);
    PutU32(header, time);
    PutU32(header, uint32_t(data.size()));
    const bool lostInside = fault == Fault::Lost && TargetMatches(target, FaultTarget::Still);
    if (lostInside) {
        if (!Write(Frame(kStillHeader, header.data(), header.size())))
            return false;
    } else if (!Reply(FaultTarget::Still, kStillHeader, header)) {
        return false;
    } else if (fault != Fault::None && fault != Fault::Slow && fault != Fault::Dribble &&
               TargetMatches(target, FaultTarget::Still)) {
        return true; // the header was spoiled: the computer will not ask for the blocks
    }
    if (failed)
        return true;
    uint32_t sent = 0;
    int blocks = 0;
    while (sent < data.size()) {
        if (lostInside && blocks == lostAfter) {
            hangUp_();
            fd_ = -1;
            return false;
        }
        if (fault == Fault::Dribble && TargetMatches(target, FaultTarget::Still) &&
            !WaitOnTimeSource(kDribbleBlockMs))
            return false;
        uint32_t n = uint32_t(std::min<size_t>(kStillBlock, data.size() - sent));
        std::vector<uint8_t> block;
        PutU32(block, sent);
        block.insert(block.end(), data.begin() + sent, data.begin() + sent + n);
        if (!Write(Frame(kStillData, block.data(), block.size())))
            return false;
        sent += n;
        ++blocks;
        uint8_t kind = 0;
        std::vector<uint8_t> answer;
        if (!ReadFrame(kind, answer, kAckWaitMs))
            return fd_ >= 0 && !stop_; // the computer gave up; wait for its next request
        {
            std::lock_guard lock(mutex_);
            kinds_.push_back(kind);
        }
        if (kind == kStillCancel)
            return true;
        if (kind != kStillAck || answer.size() != 4 || GetU32(answer.data()) != sent)
            return Handle(kind, answer); // a new request: this transfer is over
    }
    return true;
}

} // namespace dvcam
