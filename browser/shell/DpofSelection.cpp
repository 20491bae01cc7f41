#include "browser/shell/DpofSelection.h"

#include "browser/images/Dib.h"
#include "browser/images/ItemInfo.h"
#include "browser/shell/DpofCard.h"
#include "browser/shell/PrintOrder.h"
#include "browser/shell/dpof/DpofLines.h"
#include "browser/views/ItemStore.h"
#include "platform/base/Strings.h"

#include <algorithm>

namespace {

struct StoreLock {
    explicit StoreLock(CItemStore& s) : store(s) { store.Lock(); }
    ~StoreLock() { store.Unlock(); }
    CItemStore& store;
};

void Refuse(IDpofReporter* reporter, const std::string& name, UINT text) {
    if (!reporter)
        return;
    DpofNotice n;
    n.textId = text;
    n.kind = DpofNoticeKind::Warning;
    n.fileName = name;
    reporter->Report(n);
}

} // namespace

size_t CDpofSelection::Build(CItemStore& store, const std::string& folder, const CPrintOrder& order,
                             IDpofReporter* reporter) {
    std::vector<std::string> names;
    {
        StoreLock lock(store);
        for (int32_t id : store.GetShown()) {
            CItemInfo* record = store.GetItem(id);
            if (record && (record->flags & kItemSelected))
                names.push_back(record->name);
        }
    }
    return Build(names, folder, order, reporter);
}

size_t CDpofSelection::Build(const std::vector<std::string>& selectedNames, const std::string& folder,
                             const CPrintOrder& order, IDpofReporter* reporter) {
    m_entries.clear();
    const std::string root = order.GetCardRoot().empty() ? FindCardRoot(folder) : order.GetCardRoot();
    for (const std::string& name : selectedNames)
        Take(name, folder, root, order, reporter);
    Finish(order);
    return m_entries.size();
}

void CDpofSelection::Take(const std::string& name, const std::string& folder, const std::string& root,
                          const CPrintOrder& order, IDpofReporter* reporter) {
    if (!EndsWithNoCase(name, ".jpg")) {
        Refuse(reporter, name, kDpofNotJpegText);
        return;
    }
    if (!IsShortBaseName(name)) {
        Refuse(reporter, name, kDpofLongNameText);
        return;
    }
    const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
    const std::string cardPath = PathBelowRoot(root, path);
    if (cardPath.empty() || !IsValidDpofPath(cardPath)) {
        Refuse(reporter, name, kDpofBadPathText);
        return;
    }
    const CDpofEntry* known = order.Find(cardPath);
    m_entries.emplace_back(known ? known->quantity : 0, path, cardPath);
}

void CDpofSelection::Finish(const CPrintOrder& order) {
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const CDpofEntry& a, const CDpofEntry& b) {
        return CompareNoCase(a.path, b.path) < 0;
    });
    m_total = order.GetTotal();
    m_current = m_entries.empty() ? -1 : 0;
}

const CDpofEntry* CDpofSelection::GetCurrentEntry() const {
    if (m_current < 0 || size_t(m_current) >= m_entries.size())
        return nullptr;
    return &m_entries[size_t(m_current)];
}

int32_t CDpofSelection::GetQuantity() const {
    const CDpofEntry* e = GetCurrentEntry();
    return e ? e->quantity : 0;
}

void CDpofSelection::Select(int index) {
    if (index >= 0 && size_t(index) < m_entries.size())
        m_current = index;
}

void CDpofSelection::StepPicture(int step) {
    if (m_entries.empty())
        return;
    if (step < 0)
        Select(std::min(m_current + 1, int(m_entries.size()) - 1));
    else if (step > 0)
        Select(std::max(m_current - 1, 0));
}

void CDpofSelection::SetPrint() {
    if (m_current < 0)
        return;
    CDpofEntry& e = m_entries[size_t(m_current)];
    if (e.quantity == 0) {
        e.quantity = 1;
        m_total += 1;
    }
}

void CDpofSelection::SetDoNotPrint() {
    if (m_current < 0)
        return;
    CDpofEntry& e = m_entries[size_t(m_current)];
    m_total -= e.quantity;
    e.quantity = 0;
}

void CDpofSelection::SetQuantity(int32_t quantity) {
    if (m_current < 0)
        return;
    quantity = std::clamp<int32_t>(quantity, 0, kDpofMaxQuantity);
    CDpofEntry& e = m_entries[size_t(m_current)];
    m_total += quantity - e.quantity;
    e.quantity = quantity;
}

void CDpofSelection::StepQuantity(int step) {
    if (m_current < 0)
        return;
    CDpofEntry& e = m_entries[size_t(m_current)];
    if (step < 0 && e.quantity < kDpofMaxQuantity) {
        e.quantity += 1;
        m_total += 1;
    } else if (step > 0 && e.quantity >= 2) {
        e.quantity -= 1;
        m_total -= 1;
    }
}

void CDpofSelection::ApplyToAll(int32_t quantity) {
    quantity = std::clamp<int32_t>(quantity, 0, kDpofMaxQuantity);
    for (CDpofEntry& e : m_entries) {
        m_total += quantity - e.quantity;
        e.quantity = quantity;
    }
}

CItemInfo* CDpofSelection::PreviewRecord(CItemStore& store) const {
    const CDpofEntry* e = GetCurrentEntry();
    if (!e)
        return nullptr;
    const std::string name = e->GetFileName();
    for (auto& [id, record] : store.GetItems())
        if (record && (record->flags & kItemSelected) && record->name == name)
            return record;
    return nullptr;
}

RECT CDpofSelection::PreviewRect(const RECT& frame, LONG width, LONG height) {
    const LONG fw = frame.right - frame.left;
    const LONG fh = frame.bottom - frame.top;
    const LONG side = std::min(fw, fh);
    RECT placed{};
    if (side <= 0 || width <= 0 || height <= 0)
        return placed;
    RECT fit{};
    if (CalcFitRect(&fit, side, side, width, height, TRUE) != 0)
        return placed;
    const LONG left = frame.left + (fw - side) / 2;
    const LONG top = frame.top + (fh - side) / 2;
    placed.left = left + fit.left;
    placed.top = top + fit.top;
    placed.right = left + fit.right;
    placed.bottom = top + fit.bottom;
    return placed;
}
