#include "tests/journeys/Journey.h"

#include "platform/base/Paths.h"
#include "platform/ui/backend/gtk/tests/XvfbSession.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace journey {
namespace {

using Clock = std::chrono::steady_clock;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The private X server of this test program, started with the first session and stopped
// when the program ends; and GDK in this process, to read the screen.
class Display {
  public:
    static bool Ensure() {
        static Display display;
        return display.ok_;
    }

  private:
    Display() {
        xvfb_.SetUp();
        ok_ = !test::XvfbSession::Display().empty() &&
              gdk_display_open(test::XvfbSession::Display().c_str()) != nullptr;
    }
    ~Display() { xvfb_.TearDown(); }
    test::XvfbSession xvfb_;
    bool ok_ = false;
};

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(by, start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

bool ParseLine(const std::string& line, pid_t pid, Win& w) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 9)
        return false;
    try {
        w.handle = std::stoull(f[0]);
        w.parent = std::stoull(f[1]);
        w.cls = Unescape(f[2]);
        w.id = std::stoi(f[3]);
        w.text = Unescape(f[4]);
        w.rect = Box{std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8])};
    } catch (const std::exception&) {
        return false;
    }
    w.pid = pid;
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::string out;
    Run(args, &out);
    return out;
}

// Copies the files only: the FAT file system keeps no owners or modes (fusefat refuses
// to set them), so std::filesystem::copy, which copies the modes too, fails there.
void CopyTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory()) {
            fs::create_directories(target, ec);
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ofstream out(target, std::ios::binary);
        if (in.peek() != std::ifstream::traits_type::eof())
            out << in.rdbuf();
        out.close();
        if (!in || !out) {
            ec = std::make_error_code(std::errc::io_error);
            return;
        }
    }
}

} // namespace

// ---- Screenshot

Screenshot::Screenshot(GdkPixbuf* adopted) : pixels_(adopted) {}

Screenshot::Screenshot(const Screenshot& other) : pixels_(other.pixels_) {
    if (pixels_)
        g_object_ref(pixels_);
}

Screenshot& Screenshot::operator=(const Screenshot& other) {
    if (other.pixels_)
        g_object_ref(other.pixels_);
    if (pixels_)
        g_object_unref(pixels_);
    pixels_ = other.pixels_;
    return *this;
}

Screenshot::~Screenshot() {
    if (pixels_)
        g_object_unref(pixels_);
}

int Screenshot::Width() const {
    return pixels_ ? gdk_pixbuf_get_width(pixels_) : 0;
}

int Screenshot::Height() const {
    return pixels_ ? gdk_pixbuf_get_height(pixels_) : 0;
}

uint32_t Screenshot::At(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    const guchar* p = gdk_pixbuf_read_pixels(pixels_) + y * gdk_pixbuf_get_rowstride(pixels_) +
                      x * gdk_pixbuf_get_n_channels(pixels_);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

int Screenshot::Count(const Box& area, uint32_t colour, int step) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; y += step)
        for (int x = area.left; x < area.right; x += step)
            n += At(x, y) == colour;
    return n;
}

int Screenshot::Colours(const Box& area, int step) const {
    std::set<uint32_t> colours;
    for (int y = area.top; y < area.bottom; y += step)
        for (int x = area.left; x < area.right; x += step)
            colours.insert(At(x, y));
    return int(colours.size());
}

Box Screenshot::Bounds(uint32_t colour, int step) const {
    Box b{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < Height(); y += step)
        for (int x = 0; x < Width(); x += step)
            if (At(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b.right < 0 ? Box{} : b;
}

bool Screenshot::PictureAt(int x, int y, uint32_t background, int halfWidth, int halfHeight) const {
    std::set<uint32_t> colours;
    int samples = 0, plain = 0;
    const int stepX = std::max(1, halfWidth / 10), stepY = std::max(1, halfHeight / 5);
    for (int py = y - halfHeight; py <= y + halfHeight; py += stepY)
        for (int px = x - halfWidth; px <= x + halfWidth; px += stepX) {
            const uint32_t c = At(px, py);
            colours.insert(c);
            plain += c == background;
            ++samples;
        }
    return colours.size() >= 12 && plain * 10 < samples;
}

// ---- The thumbnail list

int ThumbGrid::Columns() const {
    constexpr int kMargin = 14, kGap = 4, kScrollBar = 19;
    return std::max(1, (list.Width() + kGap - kMargin - kScrollBar) / (side + 26 + kGap));
}

Box ThumbGrid::Cell(int index) const {
    const int cell = side + 26, column = index % Columns(), row = index / Columns();
    const int left = list.left + 14 + column * (cell + 4), top = list.top + 14 + row * (cell + 15);
    return Box{left, top, left + cell, top + cell};
}

int ThumbGrid::PictureX(int index) const {
    return Cell(index).left + 13 + side / 2;
}

int ThumbGrid::PictureY(int index) const {
    return Cell(index).top + 4 + side / 2;
}

bool ThumbGrid::ShowsPicture(const Screenshot& shot, int index) const {
    // Portrait pictures are narrower, landscape ones lower: look at the middle part only.
    return shot.PictureAt(PictureX(index), PictureY(index), kBackground, side * 3 / 10, side * 3 / 20);
}

int ThumbGrid::Pictures(const Screenshot& shot, int count) const {
    int n = 0;
    for (int i = 0; i < count; ++i)
        n += ShowsPicture(shot, i);
    return n;
}

int FolderTree::LastTopLevelRow(const Screenshot& shot) const {
    int last = -1;
    for (int y = tree.top; y < tree.bottom; ++y)
        if (shot.At(ExpanderX(), y) != 0xFFFFFF)
            last = y;
    // The expander box reaches 4 pixels below its row's middle.
    return last < 0 ? -1 : (last - 4 - tree.top - 8 + kRowPitch / 2) / kRowPitch;
}

// ---- Running commands

int Run(const std::vector<std::string>& args, std::string* output, bool quiet) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(fds[1]);
        if (rc == 0) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
                output->append(buffer, size_t(n));
        }
        close(fds[0]);
    }
    if (rc != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// ---- Session

Session::Session() {
    if (!Display::Ensure())
        ADD_FAILURE() << "no private X server (Xvfb) for the journey";
    char tmpl[] = "/tmp/mqjourney.XXXXXX";
    if (!mkdtemp(tmpl)) {
        ADD_FAILURE() << "cannot make the session's folder";
        return;
    }
    root_ = tmpl;
    home_ = root_ + "/home";
    maps_ = root_ + "/maps";
    table_ = root_ + "/volumes.txt";
    for (const char* sub : {"home", "config", "runtime", "data", "maps", "cards"})
        fs::create_directories(root_ + "/" + sub);
    chmod((root_ + "/runtime").c_str(), 0700);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ + "/runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("MQ_WINDOW_MAP", maps_.c_str(), 1);
    setenv("MQ_VOLUME_TABLE", table_.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    WriteVolumeTable();
}

Session::~Session() {
    Reap();
    for (pid_t pid : started_)
        if (!ended_.count(pid))
            kill(pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::seconds(5);
    for (pid_t pid : started_) {
        if (ended_.count(pid))
            continue;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0 && Clock::now() < until)
            Pause(20);
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    // Programs the started ones started in turn (the slide show the browser hands over to)
    // left their maps in the session's folder: they end too.
    std::vector<pid_t> others;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(maps_, ec)) {
        if (e.path().extension() != ".map")
            continue;
        const pid_t pid = pid_t(std::atol(e.path().stem().c_str()));
        if (pid > 0 && std::find(started_.begin(), started_.end(), pid) == started_.end() && kill(pid, SIGTERM) == 0)
            others.push_back(pid);
    }
    for (pid_t pid : others) {
        WaitUntil([&] { return kill(pid, 0) != 0; }, 3000);
        kill(pid, SIGKILL);
    }
    PullCard();
    if (!root_.empty()) {
        fs::remove_all(root_, ec);
    }
}

std::string Session::Home() const {
    return home_;
}

std::string Session::DataHome() const {
    return root_ + "/data";
}

std::string Session::BinDir() {
    return GetExecutableFolder();
}

void Session::WriteVolumeTable() {
    std::ofstream out(table_ + ".new");
    out << "system\t/\t\n";
    for (const auto& [path, label] : volumes_)
        out << "removable\t" << path << "\t" << label << "\n";
    out.close();
    std::rename((table_ + ".new").c_str(), table_.c_str());
}

std::string Session::MakeCard() {
    const std::string card = root_ + "/cards/card" + std::to_string(++cards_);
    if (Run({BinDir() + "/sample-card", card}) != 0) {
        ADD_FAILURE() << "sample-card could not write " << card;
        return "";
    }
    volumes_.emplace_back(card, "SAMPLE");
    WriteVolumeTable();
    return card;
}

std::string Session::MakeAnyCard() {
    std::string card = MakeFatCard();
    if (card.empty()) {
        std::printf("no FAT card here (%s): the card is a folder\n", whyNoFat_.c_str());
        card = MakeCard();
    }
    return card;
}

std::string Session::MakeFatCard() {
    if (!fatMount_.empty()) {
        whyNoFat_ = "this session has a FAT card already";
        return "";
    }
    if (Run({"sh", "-c", "command -v mkfs.vfat && command -v fusefat && command -v fusermount"}, nullptr, true) != 0 ||
        !fs::exists("/dev/fuse")) {
        whyNoFat_ = "mkfs.vfat, fusefat, fusermount or /dev/fuse missing";
        return "";
    }
    const std::string staged = root_ + "/cards/staged";
    if (Run({BinDir() + "/sample-card", staged}) != 0) {
        ADD_FAILURE() << "sample-card could not write " << staged;
        return "";
    }
    uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(staged))
        if (e.is_regular_file())
            bytes += e.file_size();
    // Room for the card twice over (copies onto the card) and the file system's own.
    const uintmax_t kilobytes = std::max<uintmax_t>(16 * 1024, bytes * 2 / 1024 + 4096);
    const std::string image = root_ + "/cards/fat.img";
    const std::string mount = root_ + "/cards/fat";
    fs::create_directories(mount);
    if (Run({"mkfs.vfat", "-n", "SAMPLE", "-C", image, std::to_string(kilobytes)}, nullptr, true) != 0) {
        whyNoFat_ = "mkfs.vfat could not make the image";
        return "";
    }
    if (Run({"fusefat", "-o", "rw+", image, mount}, nullptr, true) != 0) {
        whyNoFat_ = "mounting a FUSE file system is not permitted here";
        return "";
    }
    fatImage_ = image;
    fatMount_ = mount;
    std::error_code ec;
    CopyTree(staged, mount, ec);
    if (ec) {
        ADD_FAILURE() << "cannot write the sample card onto the FAT image: " << ec.message();
        PullCard();
        return "";
    }
    fs::remove_all(staged, ec);
    volumes_.emplace_back(mount, "SAMPLE");
    WriteVolumeTable();
    return mount;
}

void Session::PullCard() {
    if (fatMount_.empty())
        return;
    if (Run({"fusermount", "-u", fatMount_}, nullptr, true) != 0)
        Run({"fusermount", "-u", "-z", fatMount_}, nullptr, true);
    for (auto it = volumes_.begin(); it != volumes_.end(); ++it)
        if (it->first == fatMount_) {
            volumes_.erase(it);
            break;
        }
    WriteVolumeTable();
    fatMount_.clear();
}

pid_t Session::Start(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{BinDir() + "/" + program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& a : all)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    started_.push_back(pid);
    return pid;
}

pid_t Session::StartBrowser(const std::vector<std::string>& args) {
    return Start("Marlquin", args);
}

std::optional<Win> Session::WaitBrowserReady(pid_t pid, int ms) {
    std::optional<Win> frame;
    std::string lastTops;
    auto since = Clock::now();
    const bool ready = WaitUntil(
        [&] {
            frame.reset();
            const std::vector<Win> all = Windows();
            bool others = false;
            std::string tops;
            for (const Win& w : all) {
                if (w.pid != pid)
                    continue;
                if (w.cls == "Static" && w.text.find("DVカメラ") != std::string::npos) {
                    for (const Win& b : all)
                        if (b.pid == pid && b.parent == w.parent && b.id == 1 && b.cls == "Button") {
                            Click(b);
                            // Once: a second click would land on what lies under the box.
                            WaitUntil([&] {
                                return !FindWindow([&](const Win& x) { return x.handle == b.handle; });
                            });
                        }
                    return false;
                }
                if (w.parent != 0)
                    continue;
                tops += std::to_string(w.handle) + w.text + "\n";
                if (w.cls == "AfxFrameOrView" && w.text.find("Marlquin") != std::string::npos)
                    frame = w;
                else
                    others = true;
            }
            if (tops != lastTops) {
                lastTops = tops;
                since = Clock::now();
            }
            // The DV bar's start ends with the frame's title naming the capture folder; a
            // start without it is over once the windows stayed as they are for a while.
            return frame && !others &&
                   (frame->text.find("[DV]") != std::string::npos ||
                    Clock::now() - since >= std::chrono::seconds(4));
        },
        ms);
    if (!ready)
        frame.reset();
    // With a card in, the start is over once the folder pane has looked for it (2.5 s after
    // it was made) and opened its tree down to the card's picture folder, which opens that
    // folder in the view once more: the tree (the SysTreeView32 of id 3000, rows 18 pixels
    // apart from 8 below its top) then has a sixth row.
    if (frame && !volumes_.empty()) {
        const auto tree = FindWindow(
            [&](const Win& w) { return w.pid == pid && w.cls == "SysTreeView32" && w.id == 3000; });
        const int y = tree ? tree->rect.top + 8 + 5 * 18 : 0;
        const Box row{tree ? tree->rect.left + 8 : 0, y - 6, tree ? tree->rect.left + 200 : 0, y + 6};
        if (!tree || !WaitUntil(
                         [&] {
                             const int samples = (row.Width() / 2) * (row.Height() / 2);
                             return samples - Shot().Count(row, 0xFFFFFF, 2) > 20;
                         },
                         ms))
            frame.reset();
    }
    return frame;
}

void Session::Reap() {
    for (pid_t pid : started_) {
        if (ended_.count(pid))
            continue;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            ended_[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
}

int Session::WaitExit(pid_t pid, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Reap();
        if (auto it = ended_.find(pid); it != ended_.end())
            return it->second;
        if (Clock::now() >= until)
            return -1;
        Pause(20);
    }
}

std::vector<Win> Session::Windows() {
    Reap();
    std::vector<Win> all;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(maps_, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".map")
            continue;
        pid_t pid = 0;
        try {
            pid = pid_t(std::stol(name));
        } catch (const std::exception&) {
            continue;
        }
        // A program that ended leaves its last map behind.
        if (ended_.count(pid) || kill(pid, 0) != 0)
            continue;
        std::istringstream in(ReadFile(e.path().string()));
        std::string line;
        while (std::getline(in, line)) {
            Win w;
            if (ParseLine(line, pid, w))
                all.push_back(std::move(w));
        }
    }
    return all;
}

std::optional<Win> Session::FindWindow(const std::function<bool(const Win&)>& match) {
    for (Win& w : Windows())
        if (match(w))
            return std::move(w);
    return std::nullopt;
}

std::optional<Win> Session::WaitWindow(const std::function<bool(const Win&)>& match, int ms) {
    std::optional<Win> found;
    WaitUntil([&] { return (found = FindWindow(match)).has_value(); }, ms);
    return found;
}

bool Session::WaitUntil(const std::function<bool()>& condition, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= until)
            return false;
        Pause(40);
    }
}

bool Session::WaitSettled(int quietMs, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    auto snapshot = [&] {
        std::string all;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(maps_, ec))
            all += e.path().string() + "\n" + ReadFile(e.path().string());
        return all;
    };
    std::string last = snapshot();
    auto since = Clock::now();
    while (Clock::now() < until) {
        Pause(50);
        std::string now = snapshot();
        if (now != last) {
            last = std::move(now);
            since = Clock::now();
        } else if (Clock::now() - since >= std::chrono::milliseconds(quietMs)) {
            return true;
        }
    }
    return false;
}

void Session::MoveTo(int x, int y) {
    Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

void Session::Click(int x, int y, int button) {
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

bool Session::ShownAt(const Win& w, int x, int y, int ms) {
    // The top-level window that holds w, as the program's map has it.
    Box top = w.rect;
    const std::vector<Win> all = Windows();
    for (uint64_t parent = w.parent; parent != 0;) {
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const Win& x) { return x.handle == parent; });
        if (it == all.end())
            break;
        top = it->rect;
        parent = it->parent;
    }
    // A window the program has just shown is in its map before the X server has put it on
    // the screen; a click sent meanwhile goes to what lies beneath. So: the window the X
    // server has under the pointer must be the one that holds w, where the map says.
    MoveTo(x, y);
    ::Display* display = gdk_x11_get_default_xdisplay();
    if (!display)
        return false;
    return WaitUntil(
        [&] {
            // The root's child under the pointer: the topmost viewable top-level window there.
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned int mask = 0;
            XSync(display, False);
            if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX,
                               &winY, &mask) ||
                child == 0)
                return false;
            XWindowAttributes a{};
            if (!XGetWindowAttributes(display, child, &a) || a.map_state != IsViewable)
                return false;
            return a.x == top.left && a.y == top.top && a.width == top.Width() && a.height == top.Height();
        },
        ms);
}

void Session::Click(const Win& w) {
    ClickIn(w, w.rect.CenterX(), w.rect.CenterY());
}

void Session::ClickIn(const Win& w, int x, int y, int button) {
    if (!ShownAt(w, x, y))
        ADD_FAILURE() << "the X server never showed the window of \"" << w.text << "\" (" << w.cls << ") at "
                      << x << "," << y;
    Click(x, y, button);
}

void Session::ClickWith(const std::string& modifiers, int x, int y, int button) {
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "keydown", modifiers, "click",
             std::to_string(button), "keyup", modifiers});
}

void Session::DoubleClick(int x, int y) {
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat", "2", "--delay",
             "60", "1"});
}

void Session::Drag(int x1, int y1, int x2, int y2, int button) {
    DragWith("", x1, y1, x2, y2, button);
}

void Session::DragWith(const std::string& modifiers, int x1, int y1, int x2, int y2, int button) {
    // Press, then move in steps as a hand does (a drag starts only once the pointer has
    // gone far enough), then release where it ends.
    std::vector<std::string> args{"mousemove", std::to_string(x1), std::to_string(y1),
                                  "mousedown", std::to_string(button)};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        args.insert(args.end(), {"sleep", "0.03", "mousemove", std::to_string(x1 + (x2 - x1) * i / kSteps),
                                 std::to_string(y1 + (y2 - y1) * i / kSteps)});
        if (i == 1 && !modifiers.empty())
            args.insert(args.end(), {"keydown", modifiers});
    }
    args.insert(args.end(), {"sleep", "0.1", "mouseup", std::to_string(button)});
    if (!modifiers.empty())
        args.insert(args.end(), {"keyup", modifiers});
    Xdotool(args);
}

void Session::Wheel(int x, int y, int steps) {
    if (steps == 0)
        return;
    Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(std::abs(steps)), "--delay", "30", steps < 0 ? "4" : "5"});
}

void Session::Key(const std::string& keys) {
    std::vector<std::string> args{"key", "--delay", "30"};
    std::istringstream in(keys);
    for (std::string k; in >> k;)
        args.push_back(k);
    Xdotool(args);
}

void Session::Type(const std::string& text) {
    Xdotool({"type", "--delay", "30", "--", text});
}

std::string Session::ClipboardText() {
    std::string out;
    Run({"xclip", "-selection", "clipboard", "-o"}, &out);
    return out;
}

void Session::SetClipboardText(const std::string& text) {
    // xclip keeps the selection from a process of its own that it leaves behind; that
    // process ends when another program takes the clipboard or the X server ends.
    const std::string file = root_ + "/clipboard.txt";
    std::ofstream(file, std::ios::binary) << text;
    Run({"xclip", "-selection", "clipboard", "-i", file});
}

Screenshot Session::Shot() {
    GdkWindow* root = gdk_get_default_root_window();
    if (!root)
        return Screenshot();
    gdk_display_sync(gdk_display_get_default());
    return Screenshot(
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root)));
}

void Session::SaveArtifact(const Screenshot& shot, const std::string& name) {
    if (!shot.Valid())
        return;
    fs::create_directories("test-artifacts");
    const std::string path = "test-artifacts/" + name + ".png";
    GError* error = nullptr;
    if (!gdk_pixbuf_save(shot.Pixbuf(), path.c_str(), "png", &error, nullptr)) {
        ADD_FAILURE() << "cannot save " << path << ": " << (error ? error->message : "?");
        if (error)
            g_error_free(error);
    }
}

// ---- Checksums

std::string FileSum(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    // FNV-1a over the content, and its length: enough to tell a changed file.
    uint64_t hash = 1469598103934665603ull, length = 0;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            hash ^= uint8_t(buffer[i]);
            hash *= 1099511628211ull;
        }
        length += uint64_t(n);
    }
    char text[48];
    std::snprintf(text, sizeof text, "%016llx:%llu", static_cast<unsigned long long>(hash),
                  static_cast<unsigned long long>(length));
    return text;
}

std::map<std::string, std::string> TreeSums(const std::string& root) {
    std::map<std::string, std::string> sums;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec)
            break;
        if (it->is_regular_file(ec))
            sums[fs::relative(it->path(), root, ec).string()] = FileSum(it->path().string());
    }
    return sums;
}

} // namespace journey
