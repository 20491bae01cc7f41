// The random-input soak: thousands of random clicks, drags, wheel steps and keys, from a
// seeded generator, sent through the X server to the real browser on the sample card for a
// bounded time. The soak answers every question box with its No (or Cancel) button as a user
// would, with a real click, and lets the other dialogs take a few random events before it
// closes them. It passes when the browser never crashes or hangs (after every burst its
// user-interface thread answers a message sent over the process link), no sanitizer speaks,
// and the card changed only where the burst's events asked for a change, with nothing lost.
//
// MQ_SOAK_SEED chooses the seed (else a random one) and MQ_SOAK_SECONDS the running time
// (60 s by default); the seed is printed at the start and in every failure. The program's
// timing enters the event stream (what is open when an event is chosen), so a seed gives the
// same choices, not always the same run.
#include "tests/journeys/Journey.h"

#include "platform/base/ProcessLink.h"
#include "platform/base/WindowRegistry.h"
#include "platform/base/tests/TempFolder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kBrowserProperty = "Tovarex Marlquin1 Application Mutex";
constexpr const char* kSlideShowProperty = "RAVENDEL";
constexpr uint32_t kNullMessage = 0x0000;  // WM_NULL
constexpr uint32_t kCloseMessage = 0x0010; // WM_CLOSE

constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdNo = 7;
constexpr int kBoxTextId = 21; // the text of a drawn message box
constexpr int kEventsPerBurst = 25;
// Every so many bursts the user goes back to the card (the action bar's folder recheck
// button), so that a run that wandered off the card in the folder tree keeps working on it.
constexpr int kBackToCardEvery = 8;
constexpr int kIdRecheckButton = 1152;
constexpr int kScreenWidth = 1024, kScreenHeight = 768; // the private X server's screen
// The longest the user-interface thread may leave a message from another process
// unanswered (twice, so a slow operation of the instrumented build is not a hang).
constexpr uint32_t kAnswerMs = 30000;
// The longest a browser whose main window went may take to end.
constexpr int kEndMs = 60000;

uint64_t SeedFromEnvironment() {
    if (const char* s = std::getenv("MQ_SOAK_SEED"); s && *s)
        return std::strtoull(s, nullptr, 0);
    std::random_device device;
    return (uint64_t(device()) << 32) | device();
}

int SecondsFromEnvironment() {
    if (const char* s = std::getenv("MQ_SOAK_SECONDS"); s && *s) {
        const int v = std::atoi(s);
        if (v > 0)
            return v;
    }
    return 60;
}

// ---- The card and what may change on it ----

using Sums = std::map<std::string, std::string>; // relative path -> checksum

bool IsPictureName(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".bmp";
}

// A picture the browser wrote must be whole: it decodes to its last row.
bool DecodesWhole(const std::string& file) {
    GError* error = nullptr;
    GdkPixbuf* p = gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (error)
        g_error_free(error);
    if (!p)
        return false;
    const bool ok = gdk_pixbuf_get_width(p) > 0 && gdk_pixbuf_get_height(p) > 0;
    g_object_unref(p);
    return ok;
}

// The print order and its backup copy: the browser rewrites them when pictures come or go.
bool IsPrintOrderFile(const std::string& rel) {
    std::string upper = rel;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper.rfind("MISC/", 0) == 0;
}

struct CardVerdict {
    std::vector<std::string> changes;  // what changed (for the log)
    std::vector<std::string> faults;   // what no event explains, or what was lost or broken
};

// Compares the card before and after a burst. `askers` are the burst's events that could
// have asked for a change (a menu item, a dialog's button, a drag, a typed name); without
// one the card must be as it was. With one, every file that left the card must still exist
// (its checksum on the card or elsewhere in the test's folders), and every picture the
// program wrote must decode whole.
CardVerdict JudgeCard(const Sums& before, const Sums& after, const std::string& cardRoot,
                      const std::vector<std::string>& askers, const std::function<std::multiset<std::string>()>& elsewhere) {
    CardVerdict v;
    std::vector<std::string> added, removed, modified;
    for (const auto& [path, sum] : before) {
        auto it = after.find(path);
        if (it == after.end())
            removed.push_back(path);
        else if (it->second != sum)
            modified.push_back(path);
    }
    for (const auto& [path, sum] : after)
        if (!before.count(path))
            added.push_back(path);
    for (const auto& p : added)
        v.changes.push_back("added " + p);
    for (const auto& p : removed)
        v.changes.push_back("removed " + p);
    for (const auto& p : modified)
        v.changes.push_back("modified " + p);
    if (v.changes.empty())
        return v;
    if (askers.empty()) {
        for (const auto& c : v.changes)
            v.faults.push_back(c + " (no event of the burst asked for a change)");
        return v;
    }
    std::multiset<std::string> onCard;
    for (const auto& [path, sum] : after)
        onCard.insert(sum);
    std::optional<std::multiset<std::string>> outside;
    for (const auto& p : removed) {
        const std::string& sum = before.at(p);
        if (onCard.count(sum))
            continue; // moved or renamed on the card
        if (!outside)
            outside = elsewhere();
        if (!outside->count(sum))
            v.faults.push_back("lost " + p + " (its contents are nowhere in the test's folders)");
    }
    for (const auto& p : modified) {
        if (IsPrintOrderFile(p))
            continue;
        if (!IsPictureName(p))
            v.faults.push_back("modified " + p + " (no command rewrites such a file)");
        else if (!DecodesWhole(cardRoot + "/" + p))
            v.faults.push_back("modified " + p + " does not decode whole");
    }
    std::set<std::string> earlier;
    for (const auto& [path, sum] : before)
        earlier.insert(sum);
    for (const auto& p : added)
        if (IsPictureName(p) && !earlier.count(after.at(p)) && !DecodesWhole(cardRoot + "/" + p))
            v.faults.push_back("added " + p + " does not decode whole");
    return v;
}

// ---- The windows on the screen ----

struct Screenful {
    std::vector<journey::Win> all;
    std::vector<journey::Win> browser; // the browser's windows
    std::optional<journey::Win> main;
    std::vector<journey::Win> dialogs; // dialogs and message boxes, the one on top last
    std::vector<journey::Win> menus;   // open menu popups, the one on top last
    bool editing = false;              // a name editor is open
    std::vector<journey::Win> slideShow; // windows of another of our programs

    std::vector<journey::Win> ChildrenOf(uint64_t handle) const {
        std::vector<journey::Win> out;
        for (const auto& w : all)
            if (w.parent == handle)
                out.push_back(w);
        return out;
    }
};

bool IsQuestionBox(const Screenful& s, const journey::Win& dialog) {
    bool hasText = false, hasNo = false;
    bool onlyStandardButtons = true;
    int buttons = 0;
    for (const auto& c : s.ChildrenOf(dialog.handle)) {
        if (c.cls == "Button") {
            ++buttons;
            hasNo = hasNo || c.id == kIdNo;
            onlyStandardButtons = onlyStandardButtons && c.id >= kIdOk && c.id <= kIdNo;
        }
        hasText = hasText || (c.cls == "Static" && c.id == kBoxTextId);
    }
    // A drawn message box, or any dialog that asks with a No button (the overwrite question).
    return buttons > 0 && ((hasText && onlyStandardButtons) || hasNo);
}

// At most 30 bytes of a UTF-8 text, cut between characters.
std::string Shortened(const std::string& text) {
    if (text.size() <= 30)
        return text;
    size_t n = 30;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n) + "…";
}

// Every thread's stack of a process that stopped answering, when gdb is there.
std::string StacksOf(pid_t pid) {
    std::string out;
    journey::Run({"gdb", "-p", std::to_string(pid), "-batch", "-ex", "thread apply all bt 40"}, &out);
    return out.empty() ? std::string("(no stacks: gdb is not installed or could not attach)") : out;
}

// ---- Random choices ----

class Dice {
  public:
    explicit Dice(uint64_t seed) : rng_(seed) {}
    int Between(int lo, int hi) { // inclusive
        if (hi <= lo)
            return lo;
        return lo + int(rng_() % uint64_t(hi - lo + 1));
    }
    bool Chance(double p) { return double(rng_() >> 11) * (1.0 / 9007199254740992.0) < p; }
    template <class T> const T& Pick(const std::vector<T>& v) { return v[size_t(Between(0, int(v.size()) - 1))]; }

  private:
    std::mt19937_64 rng_;
};

// Keys a user presses in the browser. Left out: the combinations that end or switch an X
// session (Ctrl+Alt with Backspace, Delete or a function key), the Y key, the mnemonic of
// every box's Yes button, and the A key, the overwrite question's Yes to all, so that no
// random key can say yes to a question the soak has not seen yet.
const std::vector<std::string>& RandomKeys() {
    static const std::vector<std::string> keys = {
        "Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next", "shift+Up", "shift+Down",
        "shift+Left", "shift+Right", "ctrl+Home", "ctrl+End", "shift+End", "ctrl+Up", "ctrl+Down",
        "Tab", "shift+Tab", "Escape", "Return", "space", "ctrl+space", "BackSpace", "Delete",
        "shift+Delete", "Insert", "F1", "F2", "F3", "F4", "F5", "F6", "F10", "shift+F10", "Menu",
        "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v", "ctrl+z", "ctrl+f", "ctrl+p", "ctrl+o", "ctrl+n", "ctrl+w",
        "alt+f", "alt+e", "alt+v", "alt+t", "alt+h", "alt+d", "alt+s", "alt+space", "alt+Left", "alt+Right",
        "b", "c", "d", "e", "f", "g", "h", "i", "m", "n", "o", "p", "r", "s", "t", "u", "v", "x", "z",
        "1", "2", "3", "0", "period", "minus", "plus", "slash", "backslash", "KP_Add", "KP_Subtract",
    };
    return keys;
}

const std::vector<std::string>& MenuKeys() {
    static const std::vector<std::string> keys = {"Up", "Down", "Down", "Left", "Right", "Return", "Escape",
                                                  "Home", "End", "b", "c", "d", "p", "r", "v"};
    return keys;
}

std::string RandomName(Dice& dice) {
    static const std::string plain = "abcdefghijklmnopqrstuvwxz0123456789ABCDEFGHIJKLMNOPQRSTUVWXZ_-.";
    static const std::string odd = "/\\:*?\"<>| ~#%&'";
    std::string s;
    const int n = dice.Between(1, 14);
    for (int i = 0; i < n; ++i) {
        const std::string& from = dice.Chance(0.08) ? odd : plain;
        s += from[size_t(dice.Between(0, int(from.size()) - 1))];
    }
    return s;
}

// ---- The soak ----

struct SoakFailure {
    std::string what;
};

class Soak {
  public:
    Soak(journey::Session& session, uint64_t seed, int seconds)
        : s_(session), dice_(seed), seed_(seed), seconds_(seconds) {}

    void Run();

  private:
    void StartBrowser();
    Screenful Look();
    void Step();
    void RandomEventIn(const journey::Win& w, const Screenful& now, const char* where);
    void AnswerQuestion(const Screenful& now, const journey::Win& box);
    void CloseDialog(const Screenful& now, const journey::Win& dialog);
    void BackToCard();
    void HandleOtherPrograms(const Screenful& now);
    void EndPreviews();
    LinkStatus Ping(uint32_t timeoutMs);
    void AfterBurst();
    void CheckSanitizers();
    void CheckCard();
    void Settle();
    [[noreturn]] void Fail(const std::string& what);
    bool Answers();
    void Log(const std::string& line);
    std::string Target(int x, int y, const Screenful& now) const;
    // Logs the event; one that could ask for a change of files is noted for the card's check.
    void Asking(const char* how, const std::string& event) {
        if (how)
            askers_.push_back(event + " (" + how + ")");
        Log(event);
    }
    bool BrowserAlive(int* status);

    journey::Session& s_;
    Dice dice_;
    uint64_t seed_;
    int seconds_;

    std::string card_, root_, sanitizerDir_;
    pid_t browser_ = -1;
    uint64_t mainHandle_ = 0;
    Sums cardSums_;
    std::vector<std::string> askers_, previousAskers_;
    std::deque<std::string> recent_;
    std::ofstream log_;
    std::map<uint64_t, int> dialogBudget_; // events left for each open dialog
    std::map<uint64_t, int> closeTries_, answerTries_;
    uint64_t events_ = 0, bursts_ = 0, answers_ = 0, closed_ = 0, restarts_ = 0, acceptedChanges_ = 0;
    std::map<std::string, uint64_t> kinds_;
    std::set<pid_t> endedPreviews_;
};

void Soak::Log(const std::string& line) {
    log_ << line << std::endl; // a run that is killed keeps its log
    recent_.push_back(line);
    if (recent_.size() > 60)
        recent_.pop_front();
}

void Soak::Fail(const std::string& what) {
    std::ostringstream m;
    m << "soak failed (seed " << seed_ << ", burst " << bursts_ << ", event " << events_ << "): " << what
      << "\nthe last events:\n";
    for (const auto& r : recent_)
        m << "  " << r << '\n';
    log_ << "FAILED: " << what << '\n';
    log_.flush();
    s_.SaveArtifact(s_.Shot(), "soak-failure");
    throw SoakFailure{m.str()};
}

// Whether the browser's user-interface thread answers (false: it ended). One that leaves a
// message unanswered for 30 s has its stacks taken then, while it still waits; when the
// second message is not answered either, it hangs and the soak fails. A main window that is
// gone (the close button, the exit command) is a browser on its way out: it must end soon.
bool Soak::Answers() {
    const auto start = Clock::now();
    LinkStatus status = Ping(kAnswerMs);
    if (status == LinkStatus::Ok)
        return true;
    int exit = 0;
    if (status != LinkStatus::TimedOut) {
        if (s_.WaitExit(browser_, kEndMs) >= 0) {
            BrowserAlive(&exit);
            return false;
        }
        const std::string stacks = StacksOf(browser_);
        Fail("the browser's main window is gone (" + std::string(LinkStatusText(status)) +
             ") but the program did not end within " + std::to_string(kEndMs / 1000) + " s\n" +
             stacks.substr(0, 5000));
    }
    if (!BrowserAlive(&exit))
        return false;
    const std::string stacks = StacksOf(browser_);
    fs::create_directories("test-artifacts");
    std::ofstream("test-artifacts/soak-hang-stacks.txt") << stacks;
    Log("no answer within " + std::to_string(kAnswerMs / 1000) + " s; stacks in soak-hang-stacks.txt");
    status = Ping(kAnswerMs);
    if (status == LinkStatus::Ok) {
        const auto s = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
        Log("the browser answered again after " + std::to_string(s) + " s");
        return true;
    }
    if (status != LinkStatus::TimedOut && s_.WaitExit(browser_, kEndMs) >= 0) {
        BrowserAlive(&exit);
        return false;
    }
    if (!BrowserAlive(&exit))
        return false;
    Fail("the browser stopped answering: no answer over the process link within " +
         std::to_string(2 * kAnswerMs / 1000) + " s (every thread's stack, taken after " +
         std::to_string(kAnswerMs / 1000) + " s, in test-artifacts/soak-hang-stacks.txt)\n" + stacks.substr(0, 5000));
}

bool Soak::BrowserAlive(int* status) {
    if (browser_ <= 0)
        return false;
    const int st = s_.WaitExit(browser_, 0);
    if (st < 0)
        return true;
    *status = st;
    browser_ = -1;
    return false;
}

void Soak::StartBrowser() {
    // The jail keeps every file system but the test's own folder read-only for the browser
    // and whatever it starts.
    browser_ = s_.Start("soak-jail", {root_, "--", s_.BinDir() + "/Marlquin"});
    if (browser_ <= 0)
        Fail("the browser did not start");
    // The main window: published under the browser's property, and on the screen.
    mainHandle_ = 0;
    const bool shown = s_.WaitUntil(
        [&] {
            for (const auto& w : CWindowRegistry::Find(kBrowserProperty))
                if (w.pid == browser_)
                    mainHandle_ = w.handle;
            if (!mainHandle_)
                return false;
            for (const auto& w : s_.Windows())
                if (w.handle == mainHandle_)
                    return true;
            return false;
        },
        120000);
    if (!shown)
        Fail("the browser's main window did not appear");
    Log("started the browser, pid " + std::to_string(browser_));
}

Screenful Soak::Look() {
    Screenful s;
    s.all = s_.Windows();
    for (const auto& w : s.all)
        if (w.pid == browser_) {
            s.browser.push_back(w);
        } else {
            s.slideShow.push_back(w);
        }
    for (const auto& w : s.browser) {
        if (w.handle == mainHandle_)
            s.main = w;
        else if (w.cls == "MqDialog")
            s.dialogs.push_back(w);
        else if (w.cls == "MqMenuPopup")
            s.menus.push_back(w);
        else if (w.cls == "RichEdit20A" || w.cls == "Edit") // the name editor, a text box
            s.editing = true;
    }
    // The map lists the front of the z-order first: the dialog or popup on top (a dialog
    // opened from a dialog, the submenu) comes last here.
    std::reverse(s.dialogs.begin(), s.dialogs.end());
    std::reverse(s.menus.begin(), s.menus.end());
    return s;
}

std::string Soak::Target(int x, int y, const Screenful& now) const {
    // The smallest of the browser's windows under the point.
    const journey::Win* best = nullptr;
    for (const auto& w : now.browser) {
        if (x < w.rect.left || x >= w.rect.right || y < w.rect.top || y >= w.rect.bottom)
            continue;
        const long area = long(w.rect.right - w.rect.left) * (w.rect.bottom - w.rect.top);
        if (!best || area < long(best->rect.right - best->rect.left) * (best->rect.bottom - best->rect.top))
            best = &w;
    }
    if (!best)
        return "(no window of the browser)";
    std::ostringstream o;
    o << best->cls << " #" << best->id;
    if (!best->text.empty())
        o << " \"" << Shortened(best->text) << "\"";
    return o.str();
}

// Waits until the browser has taken what was sent: its user-interface thread answers a
// message over the process link, and the window map stays the same for a moment.
void Soak::Settle() {
    if (!Answers())
        return;
    // The map is written ten times a second: a quiet spell longer than that shows what the
    // event opened.
    s_.WaitSettled(150, 5000);
}

LinkStatus Soak::Ping(uint32_t timeoutMs) {
    if (browser_ <= 0 || !mainHandle_)
        return LinkStatus::NoPeer;
    LinkRequest r;
    r.kind = LinkKind::Send;
    r.handle = mainHandle_;
    r.message = kNullMessage;
    r.timeoutMs = timeoutMs;
    return CProcessLink::Call(CProcessLink::EndpointOf(browser_), r, timeoutMs + 1000).status;
}

void Soak::AnswerQuestion(const Screenful& now, const journey::Win& box) {
    // No, else Cancel, else Abort (a file operation stops), else OK.
    std::optional<journey::Win> choice;
    int rank = 99;
    for (const auto& c : now.ChildrenOf(box.handle)) {
        if (c.cls != "Button")
            continue;
        const int r = c.id == kIdNo ? 0 : c.id == kIdCancel ? 1 : c.id == kIdAbort ? 2 : c.id == kIdOk ? 3 : 99;
        if (r < rank) {
            rank = r;
            choice = c;
        }
    }
    ++answers_;
    // A box whose button does not take the click is tried with the keyboard, and at last fails
    // the soak: the user could not get past it.
    const int tries = ++answerTries_[box.handle];
    if (tries > 12)
        Fail("the box \"" + box.text + "\" takes neither its button nor the keyboard");
    std::string question = box.text;
    for (const auto& c : now.ChildrenOf(box.handle))
        if (c.cls == "Static" && c.id == kBoxTextId)
            question += ": " + c.text;
    if (!choice || tries > 3) {
        Log("answer \"" + question + "\" with Escape (try " + std::to_string(tries) + ")");
        s_.Key("Escape");
        return;
    }
    const int x = (choice->rect.left + choice->rect.right) / 2, y = (choice->rect.top + choice->rect.bottom) / 2;
    Log("answer \"" + question + "\" with \"" + choice->text + "\" at " + std::to_string(x) + "," + std::to_string(y));
    s_.Click(x, y, 1);
}

void Soak::CloseDialog(const Screenful& now, const journey::Win& dialog) {
    int& tries = closeTries_[dialog.handle];
    ++tries;
    ++closed_;
    for (const auto& c : now.ChildrenOf(dialog.handle))
        if (c.cls == "Button" && c.id == kIdCancel && tries % 2 == 1) {
            const int x = (c.rect.left + c.rect.right) / 2, y = (c.rect.top + c.rect.bottom) / 2;
            Log("close \"" + dialog.text + "\" with \"" + c.text + "\"");
            s_.Click(x, y, 1);
            return;
        }
    Log("close \"" + dialog.text + "\" with Escape");
    s_.Key("Escape");
    if (tries > 40)
        Fail("the dialog \"" + dialog.text + "\" does not close");
}

void Soak::BackToCard() {
    const Screenful now = Look();
    if (!now.main || !now.dialogs.empty() || !now.menus.empty())
        return;
    for (const auto& w : now.browser)
        if (w.cls == "Button" && w.id == kIdRecheckButton) {
            Log("back to the card with the recheck button at " + std::to_string(w.rect.CenterX()) + "," +
                std::to_string(w.rect.CenterY()));
            s_.Click(w.rect.CenterX(), w.rect.CenterY(), 1);
            return;
        }
}

void Soak::RandomEventIn(const journey::Win& w, const Screenful& now, const char* where) {
    // Only the part on the screen: the pointer cannot go further.
    const journey::Box r{std::max(w.rect.left, 0), std::max(w.rect.top, 0), std::min(w.rect.right, kScreenWidth),
                         std::min(w.rect.bottom, kScreenHeight)};
    auto x = [&] { return dice_.Between(r.left, std::max(r.left, r.right - 1)); };
    auto y = [&] { return dice_.Between(r.top, std::max(r.top, r.bottom - 1)); };
    const bool inMenu = !now.menus.empty();
    // An event can ask for a change of files when it goes to a menu (an item chosen), a
    // dialog (its OK) or while a name is being edited (the new name taken).
    const char* const asking = inMenu ? "in a menu" : !now.dialogs.empty() ? "in a dialog"
                               : now.editing                              ? "while a name is edited"
                                                                          : nullptr;
    const int roll = dice_.Between(0, 99);
    std::ostringstream e;
    e << "#" << events_ << " " << where << ": ";
    std::string kind;
    if (roll < 30) {
        const int px = x(), py = y();
        // Now and then with Ctrl or Shift held: a selection of several pictures.
        const char* keys = dice_.Chance(0.15) ? (dice_.Chance(0.5) ? "ctrl" : "shift") : nullptr;
        kind = "click";
        e << (keys ? std::string(keys) + "+click " : std::string("click ")) << px << "," << py << " on "
          << Target(px, py, now);
        Asking(asking, e.str());
        if (keys)
            s_.ClickWith(keys, px, py, 1);
        else
            s_.Click(px, py, 1);
    } else if (roll < 38) {
        const int px = x(), py = y();
        kind = "double click";
        e << "double click " << px << "," << py << " on " << Target(px, py, now);
        Asking(asking, e.str());
        s_.DoubleClick(px, py);
    } else if (roll < 46) {
        const int px = x(), py = y();
        kind = "right click";
        e << "right click " << px << "," << py << " on " << Target(px, py, now);
        Asking(asking, e.str());
        s_.Click(px, py, 3);
    } else if (roll < 58) {
        const int x1 = x(), y1 = y();
        // Mostly a short way (a rubber band, a move within the list), sometimes across.
        int x2 = dice_.Chance(0.6) ? x1 + dice_.Between(-150, 150) : x();
        int y2 = dice_.Chance(0.6) ? y1 + dice_.Between(-150, 150) : y();
        x2 = std::clamp(x2, 0, kScreenWidth - 1);
        y2 = std::clamp(y2, 0, kScreenHeight - 1);
        const int button = dice_.Chance(0.85) ? 1 : 3;
        // Ctrl asks a drop for a copy, Ctrl and Shift for a link.
        const char* keys = dice_.Chance(0.2) ? (dice_.Chance(0.7) ? "ctrl" : "ctrl+shift") : nullptr;
        kind = "drag";
        e << (keys ? std::string(keys) + "+drag " : std::string("drag ")) << x1 << "," << y1 << " -> " << x2
          << "," << y2 << " button " << button << " from " << Target(x1, y1, now) << " to " << Target(x2, y2, now);
        Asking(asking ? asking : "a drag (a drop copies or moves files)", e.str());
        if (keys)
            s_.DragWith(keys, x1, y1, x2, y2, button);
        else
            s_.Drag(x1, y1, x2, y2, button);
    } else if (roll < 68) {
        const int px = x(), py = y();
        const int steps = dice_.Chance(0.5) ? dice_.Between(1, 6) : -dice_.Between(1, 6);
        kind = "wheel";
        e << "wheel " << steps << " at " << px << "," << py << " on " << Target(px, py, now);
        Asking(asking, e.str());
        s_.Wheel(px, py, steps);
    } else if (roll < 93) {
        const std::string& key = inMenu ? dice_.Pick(MenuKeys()) : dice_.Pick(RandomKeys());
        kind = "key";
        e << "key " << key;
        Asking(asking, e.str());
        s_.Key(key);
    } else {
        const std::string text = RandomName(dice_);
        kind = "type";
        e << "type \"" << text << "\"";
        Asking(asking, e.str());
        s_.Type(text);
    }
    ++kinds_[kind];
}

void Soak::HandleOtherPrograms(const Screenful& now) {
    // The slide show (started by the browser's command) is closed as the browser closes it:
    // its window gets WM_CLOSE over the process link.
    if (now.slideShow.empty())
        return;
    for (const auto& w : CWindowRegistry::Find(kSlideShowProperty)) {
        LinkRequest r;
        r.kind = LinkKind::Post;
        r.handle = w.handle;
        r.message = kCloseMessage;
        CProcessLink::Call(w.endpoint, r, 2000);
        Log("closed the slide show (pid " + std::to_string(w.pid) + ")");
    }
}

// The preview program the browser starts for a picture (a double click, the launch bar) is a
// plain GTK program without a window map; its windows would pile up over the browser's.
// They are ended before each event, as a user closes them: one may cover a message box.
void Soak::EndPreviews() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid != browser_)
            continue;
        std::ifstream comm(e.path() / "comm");
        std::string program;
        std::getline(comm, program);
        if (program != "Hollisard")
            continue;
        const pid_t pid = pid_t(std::stol(name));
        if (kill(pid, SIGTERM) == 0 && endedPreviews_.insert(pid).second)
            Log("ended the preview program (pid " + name + ")");
    }
}

void Soak::Step() {
    EndPreviews();
    const Screenful now = Look();
    HandleOtherPrograms(now);
    if (!now.dialogs.empty()) {
        const journey::Win& top = now.dialogs.back();
        if (IsQuestionBox(now, top)) {
            AnswerQuestion(now, top);
            return;
        }
        auto budget = dialogBudget_.find(top.handle);
        if (budget == dialogBudget_.end())
            budget = dialogBudget_.emplace(top.handle, dice_.Between(0, 12)).first;
        if (budget->second-- > 0) {
            RandomEventIn(top, now, ("dialog \"" + top.text + "\"").c_str());
            ++events_;
            return;
        }
        CloseDialog(now, top);
        return;
    }
    if (!now.menus.empty() && dice_.Chance(0.8)) {
        RandomEventIn(now.menus.back(), now, "menu");
        ++events_;
        return;
    }
    if (!now.main) {
        // Minimised or hidden: brought back as the second start of the program would.
        LinkRequest r;
        r.kind = LinkKind::Activate;
        r.handle = mainHandle_;
        CProcessLink::Call(CProcessLink::EndpointOf(browser_), r, 5000);
        Log("brought the main window back");
        return;
    }
    const journey::Box& m = now.main->rect;
    const long shown = long(std::max(0, std::min(m.right, kScreenWidth) - std::max(m.left, 0))) *
                       std::max(0, std::min(m.bottom, kScreenHeight) - std::max(m.top, 0));
    if (shown * 2 < long(m.Width()) * m.Height()) {
        // Dragged mostly off the screen by its caption: dragged back, as a user would.
        for (const auto& w : now.browser)
            if (w.cls == "MqCaptionBar" && w.parent == mainHandle_) {
                const int x = std::clamp(w.rect.left + 60, 0, kScreenWidth - 1);
                const int y = std::clamp(w.rect.CenterY(), 0, kScreenHeight - 1);
                Log("drag the main window back from " + std::to_string(x) + "," + std::to_string(y));
                s_.Drag(x, y, std::clamp(x - m.left + 10, 0, kScreenWidth - 1),
                        std::clamp(y - m.top + 10, 0, kScreenHeight - 1), 1);
                return;
            }
    }
    RandomEventIn(*now.main, now, "main");
    ++events_;
}

void Soak::CheckSanitizers() {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(sanitizerDir_, ec)) {
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string report = text.str();
        if (report.size() > 6000)
            report = report.substr(0, 6000) + "\n...";
        Fail("a sanitizer report (" + f.path().filename().string() + "):\n" + report);
    }
}

void Soak::CheckCard() {
    const Sums after = journey::TreeSums(card_);
    const std::string root = root_, card = card_;
    // What an event asked may finish in the next burst (a long copy, a dialog's last step).
    std::vector<std::string> askers = previousAskers_;
    askers.insert(askers.end(), askers_.begin(), askers_.end());
    previousAskers_ = askers_;
    askers_.clear();
    const CardVerdict v = JudgeCard(cardSums_, after, card_, askers, [&] {
        std::multiset<std::string> out;
        for (const auto& [path, sum] : journey::TreeSums(root))
            if (!(root + "/" + path).starts_with(card + "/"))
                out.insert(sum);
        return out;
    });
    for (const auto& c : v.changes)
        Log("card: " + c);
    if (!v.faults.empty()) {
        std::string all;
        for (const auto& f : v.faults)
            all += "\n  " + f;
        std::string why;
        for (const auto& a : askers)
            why += "\n  asked by: " + a;
        Fail("the card changed where nothing asked for it:" + all + why);
    }
    if (!v.changes.empty()) {
        ++acceptedChanges_;
        for (const auto& a : askers)
            Log("  asked by: " + a);
    }
    cardSums_ = after;
}

void Soak::AfterBurst() {
    int status = 0;
    if (!BrowserAlive(&status)) {
        CheckSanitizers();
        if (status == 0) {
            // The close button or the exit command: a clean end that random input may ask for.
            Log("the browser ended by itself with status 0; started again");
            ++restarts_;
            CheckCard();
            StartBrowser();
            return;
        }
        Fail(status > 128 ? "the browser died of signal " + std::to_string(status - 128)
                          : "the browser ended with status " + std::to_string(status));
    }
    if (!Answers()) {
        AfterBurst();
        return;
    }
    CheckSanitizers();
    CheckCard();
    EndPreviews();
}

void Soak::Run() {
    // The session's folder: home, configuration, run-time, data, window maps and cards.
    root_ = fs::path(s_.Home()).parent_path().string();
    sanitizerDir_ = root_ + "/sanitizer";
    fs::create_directories(sanitizerDir_);
    fs::create_directories("test-artifacts");
    log_.open("test-artifacts/soak-events.log");
    std::printf("soak: seed %llu, %d s (MQ_SOAK_SEED=%llu MQ_SOAK_SECONDS=%d to run it again)\n",
                (unsigned long long)seed_, seconds_, (unsigned long long)seed_, seconds_);
    std::fflush(stdout);
    log_ << "seed " << seed_ << ", " << seconds_ << " s\n";

    // The browser and whatever it starts report to files of their own; a report fails the soak.
    const std::string asan = "log_path=" + sanitizerDir_ + "/asan:detect_leaks=0:abort_on_error=0";
    const std::string ubsan = "log_path=" + sanitizerDir_ + "/ubsan:print_stacktrace=1:halt_on_error=1";
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
    // No print server: the print commands are greyed, and nothing reaches a real printer.
    setenv("CUPS_SERVER", (root_ + "/no-print-server").c_str(), 1);
    // The wallpaper command goes to a settings store in memory: neither the desktop of the
    // user running the test nor its session bus hears of it.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // No serial port: the DV bar's search finds no camcorder and writes to no device of the
    // machine.
    for (const char* port : {"USB1", "USB2"})
        setenv((std::string("MQ_SERIAL_") + port).c_str(), (root_ + "/no-serial-port").c_str(), 1);
    for (int i = 1; i <= 20; ++i)
        setenv(("MQ_SERIAL_COM" + std::to_string(i)).c_str(), (root_ + "/no-serial-port").c_str(), 1);

    card_ = s_.MakeCard();
    cardSums_ = journey::TreeSums(card_);
    StartBrowser();

    const auto end = Clock::now() + std::chrono::seconds(seconds_);
    const auto begin = Clock::now();
    while (Clock::now() < end) {
        ++bursts_;
        log_ << "burst " << bursts_ << " at "
             << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin).count() << " s\n";
        if (bursts_ % kBackToCardEvery == 0 && browser_ > 0 && s_.WaitExit(browser_, 0) < 0) {
            BackToCard();
            Settle();
        }
        for (int i = 0; i < kEventsPerBurst && Clock::now() < end; ++i) {
            if (browser_ <= 0 || s_.WaitExit(browser_, 0) >= 0)
                break; // ended: judged after the burst
            Step();
            Settle();
        }
        AfterBurst();
    }
    // At the end every dialog is closed and the browser is asked to end as a user would.
    for (int i = 0; i < 60; ++i) {
        const Screenful now = Look();
        if (now.dialogs.empty() && now.menus.empty())
            break;
        if (!now.menus.empty())
            s_.Key("Escape");
        else if (IsQuestionBox(now, now.dialogs.back()))
            AnswerQuestion(now, now.dialogs.back());
        else
            CloseDialog(now, now.dialogs.back());
        Settle();
    }
    AfterBurst(); // the checks once more, and a browser that ended meanwhile started again
    s_.SaveArtifact(s_.Shot(), "soak-end");
    if (Ping(kAnswerMs) != LinkStatus::Ok)
        Fail("the browser does not answer at the end");
    LinkRequest r;
    r.kind = LinkKind::Post;
    r.handle = mainHandle_;
    r.message = kCloseMessage;
    CProcessLink::Call(CProcessLink::EndpointOf(browser_), r, 5000);
    const int status = s_.WaitExit(browser_, 120000);
    browser_ = -1;
    CheckSanitizers();
    CheckCard();
    std::ostringstream summary;
    summary << "soak: seed " << seed_ << ", " << seconds_ << " s, " << bursts_ << " bursts, " << events_
            << " events (";
    for (const auto& [k, n] : kinds_)
        summary << k << " " << n << ", ";
    summary << "questions answered " << answers_ << ", dialogs closed " << closed_ << "), " << restarts_
            << " ends by its own command, " << acceptedChanges_ << " bursts changed the card as asked; exit status "
            << status;
    std::printf("%s\n", summary.str().c_str());
    log_ << summary.str() << '\n';
    if (status != 0)
        Fail("the browser ended with status " + std::to_string(status) + " when asked to close");
}

// The card rule on its own, on a card made here: what a burst may leave changed.
TEST(SoakCardRule, ChangesNeedAnAskingEventAndLoseNothing) {
    TempFolder card;
    // A whole picture, and the same picture cut short as a failed write leaves it.
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 48);
    gdk_pixbuf_fill(p, 0x3366aaff);
    gchar* bytes = nullptr;
    gsize size = 0;
    ASSERT_TRUE(gdk_pixbuf_save_to_buffer(p, &bytes, &size, "jpeg", nullptr, nullptr));
    g_object_unref(p);
    const std::string whole(bytes, size);
    g_free(bytes);
    card.Write("DCIM/100MARLQ/TURNED.JPG", whole);
    card.Write("DCIM/100MARLQ/CUT.JPG", whole.substr(0, whole.size() / 3));
    card.Write("DCIM/100MARLQ/NEW.JPG", whole);

    const Sums before = {{"DCIM/100MARLQ/A.JPG", "a"},  {"DCIM/100MARLQ/TURNED.JPG", "t"},
                         {"DCIM/100MARLQ/CUT.JPG", "c"}, {"DCIM/100MARLQ/S.DVF", "d"},
                         {"MISC/AUTPRINT.MRK", "m"}};
    auto with = [&](std::initializer_list<std::pair<const std::string, std::string>> changes,
                    std::initializer_list<std::string> gone) {
        Sums s = before;
        for (const auto& g : gone)
            s.erase(g);
        for (const auto& [k, v] : changes)
            s[k] = v;
        return s;
    };
    const std::vector<std::string> none, asked{"a click in a menu"};
    struct Case {
        const char* what;
        Sums after;
        const std::vector<std::string>* askers;
        std::multiset<std::string> elsewhere;
        bool passes;
    } cases[] = {
        {"nothing changed", before, &none, {}, true},
        {"a change nothing asked for", with({{"DCIM/100MARLQ/A.JPG", "x"}}, {}), &none, {}, false},
        {"a file added unasked", with({{"DCIM/100MARLQ/NEW.JPG", "n"}}, {}), &none, {}, false},
        {"a rename on the card", with({{"DCIM/100MARLQ/B.JPG", "a"}}, {"DCIM/100MARLQ/A.JPG"}), &asked, {}, true},
        {"a move into the trash", with({}, {"DCIM/100MARLQ/A.JPG"}), &asked, {"a"}, true},
        {"a file lost", with({}, {"DCIM/100MARLQ/A.JPG"}), &asked, {"z"}, false},
        {"a picture turned whole", with({{"DCIM/100MARLQ/TURNED.JPG", "t2"}}, {}), &asked, {}, true},
        {"a picture written half", with({{"DCIM/100MARLQ/CUT.JPG", "c2"}}, {}), &asked, {}, false},
        {"a picture copied in whole", with({{"DCIM/100MARLQ/NEW.JPG", "n"}}, {}), &asked, {}, true},
        {"a still rewritten", with({{"DCIM/100MARLQ/S.DVF", "d2"}}, {}), &asked, {}, false},
        {"the print order rewritten", with({{"MISC/AUTPRINT.MRK", "m2"}}, {}), &asked, {}, true},
    };
    for (const Case& c : cases) {
        const CardVerdict v = JudgeCard(before, c.after, card.path(), *c.askers, [&] { return c.elsewhere; });
        EXPECT_EQ(v.faults.empty(), c.passes) << c.what << (v.faults.empty() ? "" : ": " + v.faults.front());
    }
}

TEST(Soak, RandomInputLeavesTheBrowserAnsweringAndTheCardAsAsked) {
    const uint64_t seed = SeedFromEnvironment();
    const int seconds = SecondsFromEnvironment();
    journey::Session session;
    // Random input reaches every command, and the folder tree shows the whole machine: the
    // browser runs only where nothing but the session's folder can be written.
    const std::string root = fs::path(session.Home()).parent_path().string();
    if (journey::Run({session.BinDir() + "/soak-jail", root, "--", "true"}) != 0)
        GTEST_SKIP() << "this machine gives the test no mount namespace (unshare), and the soak does not run "
                        "random commands where they could change the machine's files";
    Soak soak(session, seed, seconds);
    try {
        soak.Run();
    } catch (const SoakFailure& f) {
        FAIL() << f.what;
    }
}

} // namespace
