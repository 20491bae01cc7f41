// The settings store: the application profile (sections of named integers, strings and
// byte strings) kept in a key file under the user's configuration folder. Every write is
// saved at once and atomically, so a crash never leaves a half-written file.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef struct _GKeyFile GKeyFile;

class SettingsStore {
  public:
    // The file of an application's profile under a registry-style key ("Maker\\Product"):
    // <configuration folder>/Maker/Product/<appName>.ini. Key components that could leave
    // the configuration folder ("", ".", "..") are dropped and '/' becomes '_'.
    static std::string PathFor(const std::string& registryKey, const std::string& appName);

    // Reads the file when it exists (through symbolic links; writes replace the link's target
    // atomically and keep the link). A file that can be read but is not a key file, or is
    // larger than any profile, is moved aside to "<path>.unreadable" (so it is not
    // overwritten) and the store starts empty. One that cannot be read at all (permissions,
    // an I/O error) or is not a regular file (a FIFO, a device) is left alone and never
    // written over: the store keeps its values in memory only. Either is said on stderr.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& Path() const { return path_; }

    // Missing entries and entries that do not start with a number give the default.
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    // False (and `out` empty) when the entry is missing or not a byte string.
    bool GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const;
    bool Has(const std::string& section, const std::string& key) const;
    std::vector<std::string> Keys(const std::string& section) const;

    // Each write is saved before it returns; false when the file could not be written
    // (the value is kept in memory and saved with the next write), and always false for a
    // file that could not be read.
    bool WriteInt(const std::string& section, const std::string& key, int value);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteBinary(const std::string& section, const std::string& key, const void* bytes, size_t count);
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);

  private:
    bool Save();

    std::string path_;
    GKeyFile* file_ = nullptr;
    bool writable_ = true;
    mutable std::mutex mutex_;
};
