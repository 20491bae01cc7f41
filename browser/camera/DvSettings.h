// The camera settings of section DvConfigInfo and the bar's size in WindowInfo.
#pragma once

#include <cstdint>
#include <string>

class SettingsStore;

constexpr const char* DV_CONFIG_SECTION = "DvConfigInfo";
constexpr const char* DV_WINDOW_SECTION = "WindowInfo";

// The port name the search starts with when none is stored; a port that does not answer
// is forgotten and every port is searched.
constexpr const char* DV_DEFAULT_PORT = "COM1";

struct DvSettings {
    std::string commName = DV_DEFAULT_PORT;
    int sound = 1;
    uint16_t captureType = 0; // 0 ".dvf", 1 ".dcf", 2 set by a deck
    uint16_t autoCapForm = 0; // bit 0 at intervals, bit 1 from the beginning
    int intervalTimeVTR = 10000;
    int intervalTimeEE = 60000;
    std::string defaultFolder;
    int barWidth = 258;
    int barHeight = 155;
};

// Tape and camera intervals offered by the automatic capture, in ms.
constexpr int DV_TAPE_INTERVALS[] = {10000, 20000, 30000, 60000, 120000, 180000, 300000};
constexpr int DV_CAMERA_INTERVALS[] = {60000, 120000, 180000, 300000, 600000};

DvSettings LoadDvSettings(const SettingsStore& store);
void SaveDvSettings(SettingsStore& store, const DvSettings& settings);
