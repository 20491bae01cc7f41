#include "browser/camera/DvSettings.h"

#include "platform/base/Settings.h"

DvSettings LoadDvSettings(const SettingsStore& store) {
    DvSettings s;
    s.defaultFolder = store.GetString(DV_CONFIG_SECTION, "DefaultFolder", "");
    s.commName = store.GetString(DV_CONFIG_SECTION, "CommName", DV_DEFAULT_PORT);
    s.sound = store.GetInt(DV_CONFIG_SECTION, "Sound", 1);
    s.captureType = uint16_t(store.GetInt(DV_CONFIG_SECTION, "CaptureType", 0));
    s.autoCapForm = uint16_t(store.GetInt(DV_CONFIG_SECTION, "AutoCapForm", 0) & 3);
    s.intervalTimeVTR = store.GetInt(DV_CONFIG_SECTION, "IntervalTimeVTR", 10000);
    s.intervalTimeEE = store.GetInt(DV_CONFIG_SECTION, "IntervalTimeEE", 60000);
    s.barWidth = store.GetInt(DV_WINDOW_SECTION, "DvBarSize.cx", 258);
    s.barHeight = store.GetInt(DV_WINDOW_SECTION, "DvBarSize.cy", 155);
    return s;
}

void SaveDvSettings(SettingsStore& store, const DvSettings& s) {
    store.WriteString(DV_CONFIG_SECTION, "DefaultFolder", s.defaultFolder);
    store.WriteString(DV_CONFIG_SECTION, "CommName", s.commName);
    store.WriteInt(DV_CONFIG_SECTION, "Sound", s.sound);
    store.WriteInt(DV_CONFIG_SECTION, "CaptureType", s.captureType);
    store.WriteInt(DV_CONFIG_SECTION, "AutoCapForm", s.autoCapForm);
    store.WriteInt(DV_CONFIG_SECTION, "IntervalTimeVTR", s.intervalTimeVTR);
    store.WriteInt(DV_CONFIG_SECTION, "IntervalTimeEE", s.intervalTimeEE);
    store.WriteInt(DV_WINDOW_SECTION, "DvBarSize.cx", s.barWidth);
    store.WriteInt(DV_WINDOW_SECTION, "DvBarSize.cy", s.barHeight);
}
