// Folders presented as volumes, and a sink that records what the monitor delivers.
#pragma once

#include "browser/shell/DriveMonitor.h"
#include "platform/base/tests/TempFolder.h"
#include "platform/base/Volumes.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace drive_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private folder whose subfolders stand for volumes through an injected table.
struct Volumes {
    TempFolder folder;
    fs::path dir = folder.path();
    std::vector<std::pair<std::string, std::string>> rows; // kind, name
    ~Volumes() { SetVolumeTableFile(""); }
    std::string Root(const std::string& name) const { return (dir / name).string(); }
    // Adds a volume; `layout` lists relative paths, folders ending in '/'.
    std::string Add(const std::string& kind, const std::string& name,
                    const std::vector<std::string>& layout = {}, bool create = true) {
        rows.emplace_back(kind, name);
        if (create)
            fs::create_directories(dir / name);
        Lay(name, layout);
        Publish();
        return Root(name);
    }
    void Lay(const std::string& name, const std::vector<std::string>& layout) const {
        for (auto& p : layout) {
            if (p.back() == '/') {
                fs::create_directories(dir / name / p);
            } else {
                fs::create_directories((dir / name / p).parent_path());
                std::ofstream(dir / name / p) << "x";
            }
        }
    }
    void Remove(const std::string& name) {
        std::erase_if(rows, [&](auto& r) { return r.second == name; });
        Publish();
    }
    void Publish() const {
        const fs::path table = dir / "table";
        const fs::path next = dir / "table.next";
        {
            std::ofstream out(next);
            for (auto& [kind, name] : rows)
                out << kind << '\t' << Root(name) << '\n';
        }
        fs::rename(next, table);
        SetVolumeTableFile(table.string());
    }
};

const std::vector<std::string> kDcfCard = {"TITLE/", "MISC/", "DCIM/100ABCDE/", "DCIM/101ABCDE/"};

struct RecordingSink : IDriveMonitorSink {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> texts;
    void Deliver(HWND, UINT, std::string text) override {
        std::lock_guard<std::mutex> g(m);
        texts.push_back(std::move(text));
        cv.notify_all();
    }
    // Waits until `count` texts have come; returns them.
    std::vector<std::string> WaitFor(size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock<std::mutex> g(m);
        cv.wait_for(g, limit, [&] { return texts.size() >= count; });
        return texts;
    }
};

} // namespace drive_test
