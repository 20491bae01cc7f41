// A slide list for the tests: records without pictures, the calls the card code makes.
#pragma once

#include "show/card/SlideList.h"

#include "platform/base/Files.h"
#include "platform/ui/classlib/Wnd.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TestSlideList : public ISlideList {
  public:
    int GetSlideCount() const override { return int(slides.size()); }
    SlideRecord& GetSlide(int index) override { return *slides[size_t(index)]; }
    void AddSlide(const std::string& path, int duration) override {
        if (!PathExists(path)) {
            missing.push_back(path);
            return;
        }
        auto r = std::make_unique<SlideRecord>();
        r->path = path;
        r->duration = duration < 0 ? SlideRecord::kDefaultDuration : duration;
        slides.push_back(std::move(r));
    }
    void ClearSlides() override { slides.clear(); }
    void DiscardUndo() override { ++undoDiscarded; }
    void ScrollToFirst() override { ++scrolledToFirst; }
    void Repaint() override {}
    void RedrawStrip() override { ++redrawn; }
    ShowSettings& GetShowSettings() override { return settings; }
    CWnd* GetViewWnd() override { return view; }
    CWnd* GetFrameWnd() override { return frame; }
    void SetFrameTitle(const std::string& t) override { title = t; }

    // What a test compares: each slide's path and duration.
    std::vector<std::pair<std::string, int>> Listed() const {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& s : slides)
            out.emplace_back(s->path, s->duration);
        return out;
    }
    void Add(const std::string& path, int duration = 5) { AddSlide(path, duration); }

    std::vector<std::unique_ptr<SlideRecord>> slides;
    std::vector<std::string> missing;
    ShowSettings settings;
    CWnd* view = nullptr;
    CWnd* frame = nullptr;
    std::string title;
    int undoDiscarded = 0;
    int scrolledToFirst = 0;
    int redrawn = 0;
};
