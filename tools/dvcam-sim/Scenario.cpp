#include "tools/dvcam-sim/Scenario.h"

#include <fstream>
#include <sstream>

namespace dvcam {

namespace {

// Track numbers (and counts of blocks) as far as a scenario may give them: they are kept
// in 32-bit integers.
constexpr long long kMaxTrack = 0xFFFFFF;

bool Number(const std::string& word, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(word, &used, 0);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

// Six hexadecimal digits as written: "020315" is 0x020315 (BCD year, month, day).
bool Bcd(const std::string& word, uint32_t& out) {
    if (word.size() != 6)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    out = uint32_t(std::stoul(word, nullptr, 16));
    return true;
}

bool Yes(const std::string& word, bool& out) {
    if (word == "yes" || word == "1")
        out = true;
    else if (word == "no" || word == "0")
        out = false;
    else
        return false;
    return true;
}

} // namespace

bool ParseFault(const std::string& name, Fault& out) {
    static const std::pair<const char*, Fault> names[] = {
        {"none", Fault::None},         {"silence", Fault::Silence}, {"garbage", Fault::Garbage},
        {"checksum", Fault::Checksum}, {"short", Fault::Short},     {"lost", Fault::Lost},
        {"slow", Fault::Slow},         {"dribble", Fault::Dribble}};
    for (const auto& [n, f] : names)
        if (name == n) {
            out = f;
            return true;
        }
    return false;
}

bool ParseFaultTarget(const std::string& name, FaultTarget& out) {
    static const std::pair<const char*, FaultTarget> names[] = {
        {"any", FaultTarget::Any},       {"hello", FaultTarget::Hello}, {"command", FaultTarget::Command},
        {"status", FaultTarget::Status}, {"still", FaultTarget::Still}, {"speed", FaultTarget::Speed}};
    for (const auto& [n, t] : names)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

bool ParseScenario(const std::string& text, Scenario& s, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string word; in >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        long long n = 0;
        const std::string& key = w[0];
        const size_t args = w.size() - 1;
        if (key == "model" && args == 1) {
            if (w[1] == "none")
                s.modelId = -1;
            else if (Number(w[1], n) && n >= 0 && n <= 0xFFFF)
                s.modelId = int32_t(n);
            else
                return fail("model is a 16-bit number or none");
        } else if (key == "capability" && args == 1 && Number(w[1], n) && n >= 0 && n <= 0xFFFFFFFFLL) {
            s.capability = uint32_t(n);
        } else if (key == "link" && args == 1 && Number(w[1], n) && n > 0 && n <= 0xFF) {
            s.linkByte = uint8_t(n);
        } else if (key == "company" && args == 1 && Number(w[1], n) && n >= 0 && n <= 0xFFFFFF) {
            s.companyId = uint32_t(n);
        } else if (key == "mode" && args == 1) {
            if (w[1] == "tape")
                s.mode = 1;
            else if (w[1] == "camera")
                s.mode = 2;
            else if (w[1] == "card")
                s.mode = 4;
            else
                return fail("mode is tape, camera or card");
        } else if (key == "cassette" && args == 1) {
            if (!Yes(w[1], s.cassette))
                return fail("cassette is yes or no");
        } else if (key == "tape" && args >= 2) {
            if (w[1] == "state" && args == 3) {
                long long op = 0, operand = 0;
                if (!Number("0x" + w[2], op) || !Number("0x" + w[3], operand) || op > 0xFF || operand > 0xFF)
                    return fail("tape state is two hexadecimal bytes");
                s.state = uint16_t(op << 8 | operand);
            } else if (args == 2 && Number(w[2], n) && n >= 0 && n <= kMaxTrack) {
                if (w[1] == "length")
                    s.tapeLength = int32_t(n);
                else if (w[1] == "position")
                    s.position = int32_t(n);
                else if (w[1] == "fps" && n > 0)
                    s.fps = int(n);
                else if (w[1] == "wind" && n > 0)
                    s.windRate = int(n);
                else
                    return fail("unknown tape setting");
            } else {
                return fail("unknown tape setting");
            }
        } else if (key == "recording" && args == 6 && w[3] == "date" && w[5] == "time") {
            Recording r;
            long long a = 0, b = 0;
            if (!Number(w[1], a) || !Number(w[2], b) || a < 0 || b < a || b > kMaxTrack ||
                !Bcd(w[4], r.date) || !Bcd(w[6], r.time))
                return fail("recording FIRST LAST date YYMMDD time HHMMSS");
            r.first = int32_t(a);
            r.last = int32_t(b);
            s.recordings.push_back(r);
        } else if (key == "marker" && args == 1 && Number(w[1], n) && n >= 0 && n <= kMaxTrack) {
            s.markers.push_back(int32_t(n));
        } else if (key == "deck" && args == 1 && Number(w[1], n) && n >= 0 && n <= 0xFFFF) {
            s.deckCondition = uint16_t(n);
        } else if (key == "camera" && args == 2 && w[1] == "state" && Number(w[2], n) && n >= 0 &&
                   n <= 0xFF) {
            s.cameraState = uint8_t(n);
        } else if (key == "camera" && args == 2 && w[1] == "recording") {
            if (!Yes(w[2], s.recording))
                return fail("camera recording is yes or no");
        } else if (key == "card" && args >= 1 && w[1] == "picture") {
            CardPicture p;
            size_t i = 2;
            if (args >= 5 && w[2] == "date" && w[4] == "time") {
                if (!Bcd(w[3], p.date) || !Bcd(w[5], p.time))
                    return fail("card picture date YYMMDD time HHMMSS [file PATH]");
                i = 6;
            } else {
                p.date = p.time = 0xFFFFFFFF;
            }
            if (i + 1 < w.size() && w[i] == "file")
                p.file = w[i + 1], i += 2;
            if (i != w.size())
                return fail("card picture date YYMMDD time HHMMSS [file PATH]");
            s.card.push_back(p);
        } else if (key == "card" && args == 2 && Number(w[2], n) && n >= 0 && n <= 0xFFFF) {
            if (w[1] == "current")
                s.cardCurrent = int(n);
            else if (w[1] == "status" && n <= 0xFF)
                s.cardStatus = uint8_t(n);
            else
                return fail("unknown card setting");
        } else if (key == "still" && args == 2) {
            if (w[1] == "size" && Number(w[2], n) && n > 0 && n <= 1 << 20)
                s.stillSize = uint32_t(n);
            else if (w[1] == "dvf")
                s.dvfFile = w[2];
            else if (w[1] == "dcf")
                s.dcfFile = w[2];
            else
                return fail("still size N | still dvf PATH | still dcf PATH");
        } else if (key == "delay" && args == 1 && Number(w[1], n) && n >= 0 && n <= 60000) {
            s.delayMs = int(n);
        } else if (key == "fault" && (args == 2 || args == 4)) {
            if (!ParseFault(w[1], s.fault) || !ParseFaultTarget(w[2], s.faultTarget))
                return fail("fault KIND TARGET [after BLOCKS]");
            if (args == 4) {
                if (w[3] != "after" || !Number(w[4], n) || n < 0 || n > kMaxTrack)
                    return fail("fault KIND TARGET [after BLOCKS]");
                s.faultAfterBlocks = int(n);
            }
        } else {
            return fail(("cannot read '" + key + "' here").c_str());
        }
    }
    return true;
}

bool LoadScenario(const std::string& path, Scenario& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScenario(text.str(), out, error);
}

std::vector<uint8_t> StillPattern(uint32_t size, uint32_t seed) {
    std::vector<uint8_t> out(size);
    for (uint32_t i = 0; i < size; ++i)
        out[i] = uint8_t(i * 31 + seed * 7 + (i >> 8));
    return out;
}

} // namespace dvcam
