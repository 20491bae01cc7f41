// The harness of the journeys: tests that start the suite's real programs on real windows
// (the GTK desktop on a private X server), drive them only with real input (xdotool for the
// pointer and the keys, xclip for the clipboard) and look at the result on disk and on the
// screen. Where each window is comes from the window maps the programs write when
// MQ_WINDOW_MAP names a folder (docs/ui.md). Waiting polls the maps or the screen against a
// deadline: a real program in another process has no virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _GdkPixbuf;

namespace journey {

// A rectangle on the screen, right and bottom exclusive.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CenterX() const { return (left + right) / 2; }
    int CenterY() const { return (top + bottom) / 2; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// One visible window of a program, as its window map tells it.
struct Win {
    uint64_t handle = 0, parent = 0; // parent 0: a top-level window
    std::string cls;
    int id = 0; // the control id of a child window
    std::string text;
    Box rect; // on the screen
    pid_t pid = 0;
};

// The whole screen at one moment.
class Screenshot {
  public:
    Screenshot() = default;
    explicit Screenshot(_GdkPixbuf* adopted);
    Screenshot(const Screenshot& other);
    Screenshot& operator=(const Screenshot& other);
    ~Screenshot();

    // 0xRRGGBB; 0 outside the picture.
    uint32_t At(int x, int y) const;
    int Width() const;
    int Height() const;
    bool Valid() const { return pixels_ != nullptr; }
    _GdkPixbuf* Pixbuf() const { return pixels_; }
    // How many pixels of the area, sampled every `step` pixels, have exactly this colour.
    int Count(const Box& area, uint32_t colour, int step = 2) const;
    // How many different colours the area's samples have.
    int Colours(const Box& area, int step = 2) const;
    // The bounding box of the pixels of this colour (sampled every `step`); empty if none.
    Box Bounds(uint32_t colour, int step = 2) const;
    // Whether a picture shows around (x, y): within `halfWidth` x `halfHeight` pixels of it
    // many colours and little of the background. A blank cell or an icon does not count.
    bool PictureAt(int x, int y, uint32_t background, int halfWidth = 40, int halfHeight = 20) const;

  private:
    _GdkPixbuf* pixels_ = nullptr;
};

// Where the browser's thumbnail list (the SysListView32 of id 1001) draws its cells in the
// thumbnail display, scrolled to the top: 14 pixels of margin, cells of the thumbnail side
// + 26 with 4 pixels between them across and 15 down, the picture 13 pixels in from the
// cell's left and 4 down from its top.
struct ThumbGrid {
    static constexpr uint32_t kBackground = 0x444444; // the list's own background
    Box list;        // the list window on the screen
    int side = 128;  // 128, 96, 64, 48 or 32

    int Columns() const;
    Box Cell(int index) const;
    // The middle of the cell's picture area.
    int PictureX(int index) const;
    int PictureY(int index) const;
    // Whether the cell shows a picture (not a blank cell, an icon or the background).
    bool ShowsPicture(const Screenshot& shot, int index) const;
    // How many of the first `count` cells show a picture.
    int Pictures(const Screenshot& shot, int count) const;
};

// The browser's folder tree (the SysTreeView32 of id 3000): rows 18 pixels apart from 8
// below its top, the expander boxes of the top-level items 11 pixels in from its left.
struct FolderTree {
    static constexpr int kRowPitch = 18;
    Box tree;

    int RowY(int row) const { return tree.top + 8 + row * kRowPitch; }
    int ExpanderX() const { return tree.left + 11; }
    // The row of the last top-level item ("ホーム"): where the line through the expanders
    // ends; -1 when none is drawn.
    int LastTopLevelRow(const Screenshot& shot) const;
};

// One per test: a private home and run-time folders, the window-map folder, the programs it
// started and the cards it made. Its environment is set on the test process itself, so every
// program it starts (and what they start) inherits it.
class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::string Home() const;
    // $XDG_DATA_HOME of the programs: the desktop's trash is its Trash folder.
    std::string DataHome() const;
    // The folder of the programs (bin/).
    static std::string BinDir();

    // The sample card (bin/sample-card) in a folder presented as a removable volume.
    std::string MakeCard();
    // The sample card written onto a FAT image (mkfs.vfat) mounted read-write through
    // fusefat, presented as a removable volume; "" when this machine cannot mount it (the
    // reason in WhyNoFatCard()).
    std::string MakeFatCard();
    const std::string& WhyNoFatCard() const { return whyNoFat_; }
    // The FAT card where the machine can mount one, else a folder card (saying why).
    std::string MakeAnyCard();
    // Unmounts the FAT card (lazily when it is busy) and takes it off the volume table.
    void PullCard();

    // Starts a program of bin/ with this session's environment; 0 when it cannot start.
    pid_t Start(const std::string& program, const std::vector<std::string>& args = {});
    pid_t StartBrowser(const std::vector<std::string>& args = {});
    // Waits until the browser `pid` is ready for a user: its main frame up, the splash gone
    // and the DV bar's start done (without a camcorder it says once that it cannot reach
    // one: that box is answered OK, as a user does), and with a card in, the folder pane's
    // look for it done (the tree open down to the card's picture folder). The main frame, or
    // nothing after `ms`.
    std::optional<Win> WaitBrowserReady(pid_t pid, int ms = 30000);
    // The program's exit status (128 + the signal when a signal ended it); -1 when it is
    // still running after `ms`.
    int WaitExit(pid_t pid, int ms);

    // Every visible window of every program, from the maps of the programs still running.
    std::vector<Win> Windows();
    std::optional<Win> FindWindow(const std::function<bool(const Win&)>& match);
    std::optional<Win> WaitWindow(const std::function<bool(const Win&)>& match, int ms = 15000);
    bool WaitUntil(const std::function<bool()>& condition, int ms = 15000);
    // Waits until the maps stop changing for `quietMs` (at most `ms`): the programs have
    // done what the last input started, as far as their windows show.
    bool WaitSettled(int quietMs = 400, int ms = 10000);

    // Real input through the X server (xdotool): the pointer moves there first.
    void Click(int x, int y, int button = 1);
    // Clicks the middle of w once the X server shows w's top-level window there (a
    // failure of the test when it does not within a few seconds).
    void Click(const Win& w);
    // The same at a point of the screen inside w (a window that has just appeared, say).
    void ClickIn(const Win& w, int x, int y, int button = 1);
    // Moves the pointer to x, y (inside w) and waits until the X server's window under it
    // is w's top-level window, at the place and size the program's map gives it.
    bool ShownAt(const Win& w, int x, int y, int ms = 5000);
    // A click with keys held ("ctrl", "shift", "ctrl+shift").
    void ClickWith(const std::string& modifiers, int x, int y, int button = 1);
    void DoubleClick(int x, int y);
    void Drag(int x1, int y1, int x2, int y2, int button = 1);
    // A drag that holds keys ("ctrl", "shift") from its first step on to the release, so
    // the press itself is a plain one (a Ctrl press on a cell would toggle it).
    void DragWith(const std::string& modifiers, int x1, int y1, int x2, int y2, int button = 1);
    void Wheel(int x, int y, int steps); // steps < 0: up
    void MoveTo(int x, int y);
    // To the window that has the keyboard focus; xdotool key syntax ("ctrl+c", "Delete").
    void Key(const std::string& keys);
    void Type(const std::string& text);

    // The desktop's clipboard as text (xclip).
    std::string ClipboardText();
    void SetClipboardText(const std::string& text);

    Screenshot Shot();
    // test-artifacts/<name>.png in the test's working folder.
    void SaveArtifact(const Screenshot& shot, const std::string& name);

  private:
    void WriteVolumeTable();
    void Reap();

    std::string root_, home_, maps_, table_;
    std::vector<std::pair<std::string, std::string>> volumes_; // path, label
    std::vector<pid_t> started_;
    std::map<pid_t, int> ended_;
    std::string fatImage_, fatMount_, whyNoFat_;
    int cards_ = 0;
};

// A checksum of a file's content ("" when it cannot be read).
std::string FileSum(const std::string& path);
// Relative path -> checksum of every file below root.
std::map<std::string, std::string> TreeSums(const std::string& root);
// Runs a command (no shell) to its end; its exit status, -1 when it could not start. Its
// standard output goes to `output` (or nowhere); `quiet` sends its errors nowhere too.
int Run(const std::vector<std::string>& args, std::string* output = nullptr, bool quiet = false);

} // namespace journey
