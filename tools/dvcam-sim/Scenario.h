// What the simulated camcorder is and holds: its identity, the tape with its recordings
// and still markers, the camera, the memory card, the still data it sends, and the fault
// it is told to show. Read from a small text file (docs/camera-protocol.md shows one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dvcam {

enum class Fault { None, Silence, Garbage, Checksum, Short, Lost, Slow, Dribble };
enum class FaultTarget { Any, Hello, Command, Status, Still, Speed };

struct Recording {
    int32_t first = 0; // track numbers, inclusive
    int32_t last = 0;
    uint32_t date = 0; // 0xYYMMDD in BCD
    uint32_t time = 0; // 0xHHMMSS in BCD at the first track
};

struct CardPicture {
    uint32_t date = 0; // 0xYYMMDD in BCD; 0xFFFFFFFF = none
    uint32_t time = 0;
    std::string file; // still data to send; empty = the built-in pattern
};

struct Scenario {
    uint8_t linkByte = 0x80;
    uint32_t capability = 0;
    int32_t modelId = 0x2007; // -1: the camera does not know the model command
    uint32_t companyId = 0x0A1B2C;
    int mode = 1; // 1 tape playback, 2 camera, 4 card playback

    bool cassette = true;
    int32_t tapeLength = 108000;
    int32_t position = 0;
    uint16_t state = 0xC460; // response opcode << 8 | operand
    int fps = 30;
    int windRate = 30000; // tracks per second when winding or locating
    std::vector<Recording> recordings;
    std::vector<int32_t> markers; // still markers for the photo search
    uint16_t deckCondition = 0;

    uint8_t cameraState = 0x60;
    bool recording = false;

    std::vector<CardPicture> card;
    int cardCurrent = 1;
    uint8_t cardStatus = 2;

    uint32_t stillSize = 120000; // of the built-in pattern
    std::string dvfFile;         // sent for a still request without flag bit 0
    std::string dcfFile;         // sent with flag bit 0
    int delayMs = 200;           // mechanical changes (card, camera, ready)

    Fault fault = Fault::None;
    FaultTarget faultTarget = FaultTarget::Any;
    int faultAfterBlocks = 8; // a lost line during a still goes after this many blocks
};

// Parses scenario text; on failure returns false with the line and reason in error.
bool ParseScenario(const std::string& text, Scenario& out, std::string& error);
bool LoadScenario(const std::string& path, Scenario& out, std::string& error);
bool ParseFault(const std::string& name, Fault& out);
bool ParseFaultTarget(const std::string& name, FaultTarget& out);

// The built-in still: `size` bytes, byte i = (i * 31 + seed * 7 + (i >> 8)) & 0xFF.
std::vector<uint8_t> StillPattern(uint32_t size, uint32_t seed);

} // namespace dvcam
