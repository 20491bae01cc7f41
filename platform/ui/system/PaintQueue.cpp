#include "platform/ui/system/PaintQueue.h"

#include "platform/ui/system/WindowSystem.h"

namespace ui {

namespace {

// Painted only when it and all its ancestors are shown and its top-level window is not
// minimised.
bool MayPaintNow(const WindowSystem& s, const WindowRecord& w) {
    const WindowRecord* r = &w;
    while (r) {
        if (!(r->style & WS_VISIBLE))
            return false;
        if (!r->parent)
            return !r->minimized;
        r = s.Find(r->parent);
    }
    return false;
}

} // namespace

bool PaintQueue::HasSomethingToPaint(const WindowRecord& w) {
    return !w.update.empty() || w.internalPaint || w.ncPaint;
}

void PaintQueue::Update(const WindowRecord& w) {
    const uintptr_t value = HandleValue(w.handle);
    if (HasSomethingToPaint(w)) {
        if (!waiting_.insert(value).second || !Current())
            return;
        auto place = places_.find(value);
        if (place == places_.end())
            TreeChanged(); // a window the last walk did not see
        else
            ordered_.insert({place->second.first, value});
    } else if (waiting_.erase(value) && Current()) {
        if (auto place = places_.find(value); place != places_.end())
            ordered_.erase({place->second.first, value});
    }
}

void PaintQueue::Forget(HWND hwnd) {
    const uintptr_t value = HandleValue(hwnd);
    if (waiting_.erase(value) && Current())
        if (auto place = places_.find(value); place != places_.end())
            ordered_.erase({place->second.first, value});
    TreeChanged();
}

void PaintQueue::Renumber(const WindowSystem& s) {
    places_.clear();
    uint64_t next = 0;
    auto walk = [&](auto& self, HWND h) -> void {
        const WindowRecord* w = s.Find(h);
        if (!w)
            return;
        ++visits_;
        const uint64_t first = next++;
        for (HWND c : w->children)
            self(self, c);
        places_[HandleValue(h)] = Span{first, next};
    };
    for (HWND t : s.topLevels)
        walk(walk, t);
    ordered_.clear();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        auto place = places_.find(*it);
        if (place == places_.end()) {
            it = waiting_.erase(it); // no window any more
            continue;
        }
        ordered_.insert({place->second.first, *it});
        ++it;
    }
    orderVersion_ = treeVersion_;
}

HWND PaintQueue::Next(const WindowSystem& s, HWND filter) {
    if (waiting_.empty())
        return nullptr;
    if (!Current())
        Renumber(s);
    auto it = ordered_.begin();
    uint64_t end = UINT64_MAX;
    if (filter) {
        auto place = places_.find(HandleValue(filter));
        if (place == places_.end())
            return nullptr;
        it = ordered_.lower_bound({place->second.first, 0});
        end = place->second.end;
    }
    while (it != ordered_.end() && it->first < end) {
        ++visits_;
        const WindowRecord* w = s.Find(HandleFromValue(it->second));
        if (!w || !HasSomethingToPaint(*w)) {
            waiting_.erase(it->second); // destroyed or no longer waiting
            it = ordered_.erase(it);
            continue;
        }
        if (MayPaintNow(s, *w))
            return w->handle;
        ++it;
    }
    return nullptr;
}

} // namespace ui
