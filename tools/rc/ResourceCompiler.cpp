#include "tools/rc/ResourceCompiler.h"

#include "platform/resources/BundleFormat.h"
#include "platform/resources/LayoutTable.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

struct Token {
    enum Kind { Word, String, Open, Close, End } kind = End;
    std::string text;
    int line = 0;
};

struct Named {
    const char* name;
    int64_t value;
};

// Window, dialog and control styles by the names the originals give them.
constexpr Named kStyles[] = {
    {"WS_OVERLAPPED", 0},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_EX_DLGMODALFRAME", 0x1},
    {"WS_EX_NOPARENTNOTIFY", 0x4},
    {"WS_EX_TOPMOST", 0x8},
    {"WS_EX_ACCEPTFILES", 0x10},
    {"WS_EX_TRANSPARENT", 0x20},
    {"WS_EX_TOOLWINDOW", 0x80},
    {"WS_EX_WINDOWEDGE", 0x100},
    {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},
    {"WS_EX_STATICEDGE", 0x20000},
    {"DS_ABSALIGN", 0x1},
    {"DS_SYSMODAL", 0x2},
    {"DS_3DLOOK", 0x4},
    {"DS_FIXEDSYS", 0x8},
    {"DS_NOFAILCREATE", 0x10},
    {"DS_LOCALEDIT", 0x20},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_NOIDLEMSG", 0x100},
    {"DS_SETFOREGROUND", 0x200},
    {"DS_CONTROL", 0x400},
    {"DS_CENTER", 0x800},
    {"DS_CENTERMOUSE", 0x1000},
    {"DS_CONTEXTHELP", 0x2000},
    {"BS_PUSHBUTTON", 0x0},
    {"BS_DEFPUSHBUTTON", 0x1},
    {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4},
    {"BS_3STATE", 0x5},
    {"BS_AUTO3STATE", 0x6},
    {"BS_GROUPBOX", 0x7},
    {"BS_AUTORADIOBUTTON", 0x9},
    {"BS_OWNERDRAW", 0xB},
    {"BS_LEFTTEXT", 0x20},
    {"BS_ICON", 0x40},
    {"BS_BITMAP", 0x80},
    {"BS_LEFT", 0x100},
    {"BS_RIGHT", 0x200},
    {"BS_CENTER", 0x300},
    {"BS_TOP", 0x400},
    {"BS_BOTTOM", 0x800},
    {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000},
    {"BS_MULTILINE", 0x2000},
    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},
    {"ES_LEFT", 0x0},
    {"ES_CENTER", 0x1},
    {"ES_RIGHT", 0x2},
    {"ES_MULTILINE", 0x4},
    {"ES_UPPERCASE", 0x8},
    {"ES_LOWERCASE", 0x10},
    {"ES_PASSWORD", 0x20},
    {"ES_AUTOVSCROLL", 0x40},
    {"ES_AUTOHSCROLL", 0x80},
    {"ES_NOHIDESEL", 0x100},
    {"ES_OEMCONVERT", 0x400},
    {"ES_READONLY", 0x800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    {"SS_LEFT", 0x0},
    {"SS_CENTER", 0x1},
    {"SS_RIGHT", 0x2},
    {"SS_ICON", 0x3},
    {"SS_BLACKRECT", 0x4},
    {"SS_GRAYRECT", 0x5},
    {"SS_WHITERECT", 0x6},
    {"SS_BLACKFRAME", 0x7},
    {"SS_GRAYFRAME", 0x8},
    {"SS_WHITEFRAME", 0x9},
    {"SS_SIMPLE", 0xB},
    {"SS_LEFTNOWORDWRAP", 0xC},
    {"SS_OWNERDRAW", 0xD},
    {"SS_BITMAP", 0xE},
    {"SS_ETCHEDHORZ", 0x10},
    {"SS_ETCHEDVERT", 0x11},
    {"SS_ETCHEDFRAME", 0x12},
    {"SS_NOPREFIX", 0x80},
    {"SS_NOTIFY", 0x100},
    {"SS_CENTERIMAGE", 0x200},
    {"SS_RIGHTJUST", 0x400},
    {"SS_SUNKEN", 0x1000},
    {"SS_ENDELLIPSIS", 0x4000},
    {"SS_PATHELLIPSIS", 0x8000},
    {"LBS_NOTIFY", 0x1},
    {"LBS_SORT", 0x2},
    {"LBS_NOREDRAW", 0x4},
    {"LBS_MULTIPLESEL", 0x8},
    {"LBS_OWNERDRAWFIXED", 0x10},
    {"LBS_OWNERDRAWVARIABLE", 0x20},
    {"LBS_HASSTRINGS", 0x40},
    {"LBS_USETABSTOPS", 0x80},
    {"LBS_NOINTEGRALHEIGHT", 0x100},
    {"LBS_EXTENDEDSEL", 0x800},
    {"LBS_DISABLENOSCROLL", 0x1000},
    {"LBS_NOSEL", 0x4000},
    {"CBS_SIMPLE", 0x1},
    {"CBS_DROPDOWN", 0x2},
    {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_OWNERDRAWVARIABLE", 0x20},
    {"CBS_AUTOHSCROLL", 0x40},
    {"CBS_OEMCONVERT", 0x80},
    {"CBS_SORT", 0x100},
    {"CBS_HASSTRINGS", 0x200},
    {"CBS_NOINTEGRALHEIGHT", 0x400},
    {"CBS_DISABLENOSCROLL", 0x800},
    {"SBS_HORZ", 0x0},
    {"SBS_VERT", 0x1},
    {"PBS_SMOOTH", 0x1},
};

// Virtual-key names for accelerators.
constexpr Named kKeys[] = {
    {"VK_BACK", 0x08},  {"VK_TAB", 0x09},      {"VK_RETURN", 0x0D}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
    {"VK_PRIOR", 0x21}, {"VK_NEXT", 0x22},     {"VK_END", 0x23},    {"VK_HOME", 0x24},   {"VK_LEFT", 0x25},
    {"VK_UP", 0x26},    {"VK_RIGHT", 0x27},    {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E},
    {"VK_ADD", 0x6B},   {"VK_SUBTRACT", 0x6D}, {"VK_F1", 0x70},     {"VK_F2", 0x71},     {"VK_F3", 0x72},
    {"VK_F4", 0x73},    {"VK_F5", 0x74},       {"VK_F6", 0x75},     {"VK_F7", 0x76},     {"VK_F8", 0x77},
    {"VK_F9", 0x78},    {"VK_F10", 0x79},      {"VK_F11", 0x7A},    {"VK_F12", 0x7B},
};

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        uint8_t c = uint8_t(s[i]);
        int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0 || (n == 1 && c < 0xC2) || s.size() - i <= size_t(n))
            return false;
        for (int k = 1; k <= n; ++k)
            if ((uint8_t(s[i + size_t(k)]) & 0xC0) != 0x80)
                return false;
        i += size_t(n) + 1;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

// One source text: tokens and the statements over them. Errors are collected so that one
// run reports them all; after an error in a block the parser skips to the block's end.
class SourceParser {
  public:
    SourceParser(ResourceCompiler& rc, const std::string& text, const std::string& file)
        : rc_(rc), file_(file), folder_(FolderOf(file)) {
        Tokenize(text);
    }

    void Run() {
        while (Peek().kind != Token::End) {
            size_t before = pos_;
            Statement();
            if (pos_ == before)
                Next();
        }
    }

  private:
    // -- tokens -------------------------------------------------------------------------
    void Tokenize(const std::string& s) {
        int line = 1;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                ++line;
                ++i;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                while (i < s.size() && s[i] != '\n')
                    ++i;
            } else if (c == '{' || c == '}') {
                tokens_.push_back({c == '{' ? Token::Open : Token::Close, std::string(1, c), line});
                ++i;
            } else if (c == '"') {
                Token t{Token::String, "", line};
                ++i;
                bool closed = false;
                while (i < s.size()) {
                    char d = s[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\n') {
                        Error(line, "a text runs past the end of its line");
                        ++line;
                        break;
                    }
                    if (d == '\\' && i < s.size()) {
                        char e = s[i++];
                        switch (e) {
                        case 'n':
                            t.text += '\n';
                            break;
                        case 'r':
                            t.text += '\r';
                            break;
                        case 't':
                            t.text += '\t';
                            break;
                        case '\\':
                            t.text += '\\';
                            break;
                        case '"':
                            t.text += '"';
                            break;
                        default:
                            Error(line, std::string("unknown escape \\") + e);
                        }
                        continue;
                    }
                    t.text += d;
                }
                if (!closed && i >= s.size())
                    Error(line, "a text is not closed");
                if (!ValidUtf8(t.text))
                    Error(line, "a text is not valid UTF-8");
                tokens_.push_back(std::move(t));
            } else {
                Token t{Token::Word, "", line};
                while (i < s.size() && !std::strchr(" \t\r\n{}\"#", s[i]))
                    t.text += s[i++];
                tokens_.push_back(std::move(t));
            }
        }
        tokens_.push_back({Token::End, "", line});
    }

    const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
    const Token& Next() {
        const Token& t = Peek();
        if (pos_ < tokens_.size() - 1)
            ++pos_;
        return t;
    }
    bool IsWord(const char* w, size_t ahead = 0) const {
        return Peek(ahead).kind == Token::Word && Peek(ahead).text == w;
    }
    bool LineEnds(int line) const {
        return Peek().line != line || Peek().kind == Token::Close || Peek().kind == Token::End;
    }

    void Error(int line, const std::string& what) {
        rc_.errors_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
    }
    void Error(const std::string& what) { Error(Peek().line, what); }

    // Skips the rest of a block after an error in it.
    void SkipBlock() {
        int depth = 0;
        while (Peek().kind != Token::End) {
            const Token& t = Next();
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && --depth <= 0)
                return;
        }
    }
    // Skips to the end of a statement that failed outside any block.
    void SkipLine(int line) {
        while (!LineEnds(line))
            Next();
        if (Peek().kind == Token::Open)
            SkipBlock();
    }

    bool Open() {
        if (Peek().kind != Token::Open) {
            Error("'{' expected");
            return false;
        }
        Next();
        return true;
    }

    // -- values -------------------------------------------------------------------------
    bool Number(const std::string& w, int64_t& v) {
        if (w.empty())
            return false;
        const char* s = w.c_str();
        char* end = nullptr;
        errno = 0;
        long long x = std::strtoll(s, &end, 0);
        if (end && *end == 0 && errno == 0 && (std::isdigit(uint8_t(s[0])) || s[0] == '-' || s[0] == '+')) {
            v = x;
            return true;
        }
        return false;
    }

    // A number, a defined name or a style name, or several joined by '|'.
    bool Value(const Token& t, int64_t& v, bool styles) {
        if (t.kind != Token::Word) {
            Error(t.line, "a number or name expected, found " + Describe(t));
            return false;
        }
        v = 0;
        std::string w = t.text;
        size_t start = 0;
        while (start <= w.size()) {
            size_t bar = w.find('|', start);
            std::string part = w.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            int64_t x = 0;
            if (!Number(part, x) && !Lookup(part, x, styles)) {
                Error(t.line, "unknown name or bad number \"" + part + "\"");
                return false;
            }
            v |= x;
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        return true;
    }

    bool Lookup(const std::string& name, int64_t& v, bool styles) {
        auto it = rc_.defines_.find(name);
        if (it != rc_.defines_.end()) {
            v = it->second;
            return true;
        }
        if (styles)
            for (const Named& n : kStyles)
                if (name == n.name) {
                    v = n.value;
                    return true;
                }
        return false;
    }

    bool Int(int64_t& v, int64_t lo, int64_t hi, const char* what, bool styles = false) {
        const Token& t = Next();
        if (!Value(t, v, styles))
            return false;
        if (v < lo || v > hi) {
            Error(t.line, std::string(what) + " " + std::to_string(v) + " out of range");
            return false;
        }
        return true;
    }
    bool Id(UINT& id) {
        int64_t v = 0;
        if (!Int(v, 0, 0xFFFFFFFF, "id"))
            return false;
        id = UINT(v);
        return true;
    }
    bool Style(DWORD& style) {
        int64_t v = 0;
        if (!Int(v, INT32_MIN, 0xFFFFFFFF, "style", true))
            return false;
        style = DWORD(v);
        return true;
    }
    bool Short(int16_t& out, const char* what) {
        int64_t v = 0;
        if (!Int(v, INT16_MIN, INT16_MAX, what))
            return false;
        out = int16_t(v);
        return true;
    }
    bool Text(std::string& out) {
        const Token& t = Next();
        if (t.kind != Token::String) {
            Error(t.line, "a quoted text expected, found " + Describe(t));
            return false;
        }
        out = t.text;
        return true;
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
        case Token::Word:
            return "\"" + t.text + "\"";
        case Token::String:
            return "a text";
        case Token::Open:
            return "'{'";
        case Token::Close:
            return "'}'";
        default:
            return "the end of the file";
        }
    }

    std::string Resolve(const std::string& name) {
        if (!name.empty() && name[0] == '/')
            return name;
        std::vector<std::string> folders{folder_};
        folders.insert(folders.end(), rc_.searchFolders_.begin(), rc_.searchFolders_.end());
        for (const std::string& f : folders) {
            std::string p = f + "/" + name;
            if (::access(p.c_str(), R_OK) == 0)
                return p;
        }
        return {};
    }

    void Duplicate(int line, const char* kind, UINT id) {
        Error(line, std::string(kind) + " " + std::to_string(id) + " is defined twice");
    }

    // -- statements ---------------------------------------------------------------------
    void Statement() {
        const Token& t = Peek();
        const int line = t.line;
        if (t.kind != Token::Word) {
            Error(line, "a statement expected, found " + Describe(t));
            Next();
            if (t.kind == Token::Open)
                SkipBlock();
            return;
        }
        const std::string kw = Next().text;
        bool ok = true;
        if (kw == "define")
            ok = Define();
        else if (kw == "include")
            ok = Include(line);
        else if (kw == "string")
            ok = StringStatement();
        else if (kw == "strings")
            ok = Strings();
        else if (kw == "menu")
            ok = Menu(line);
        else if (kw == "dialog")
            ok = Dialog(line);
        else if (kw == "accelerators")
            ok = Accelerators(line);
        else if (kw == "bitmap")
            ok = Bitmap(line);
        else if (kw == "icon" || kw == "cursor")
            ok = IconOrCursor(line, kw == "cursor");
        else if (kw == "layout")
            ok = Layout(line);
        else if (kw == "data")
            ok = Data(line);
        else {
            Error(line, "unknown statement \"" + kw + "\"");
            ok = false;
        }
        if (!ok)
            SkipLine(line);
    }

    bool Define() {
        const Token& name = Next();
        if (name.kind != Token::Word || name.text.empty() || std::isdigit(uint8_t(name.text[0])) ||
            name.text.find('|') != std::string::npos) {
            Error(name.line, "a name expected after define");
            return false;
        }
        int64_t v = 0;
        if (!Int(v, INT32_MIN, 0xFFFFFFFF, "value", true))
            return false;
        auto [it, added] = rc_.defines_.emplace(name.text, v);
        if (!added && it->second != v) {
            Error(name.line, "\"" + name.text + "\" is defined twice with different values");
            return false;
        }
        return true;
    }

    bool Include(int line) {
        std::string name;
        if (!Text(name))
            return false;
        std::string path = Resolve(name);
        if (path.empty()) {
            Error(line, "cannot find \"" + name + "\"");
            return true;
        }
        if (rc_.includeDepth_ >= 16) {
            Error(line, "includes nested too deep");
            return true;
        }
        ++rc_.includeDepth_;
        rc_.CompileFile(path);
        --rc_.includeDepth_;
        return true;
    }

    bool StringEntry(int line) {
        UINT id = 0;
        std::string text;
        if (!Id(id) || !Text(text))
            return false;
        if (!rc_.writer_.AddString(id, text))
            Duplicate(line, "string", id);
        return true;
    }

    bool StringStatement() { return StringEntry(Peek().line); }

    bool Strings() {
        if (!Open())
            return false;
        while (Peek().kind != Token::Close && Peek().kind != Token::End) {
            int line = Peek().line;
            if (!StringEntry(line))
                while (!LineEnds(line))
                    Next();
        }
        return Close();
    }

    bool Close() {
        if (Peek().kind != Token::Close) {
            Error("'}' expected");
            return false;
        }
        Next();
        return true;
    }

    bool MenuItems(std::vector<MenuItem>& items, int depth) {
        if (!Open())
            return false;
        while (Peek().kind != Token::Close && Peek().kind != Token::End) {
            const Token& t = Next();
            MenuItem item;
            if (t.kind == Token::Word && t.text == "separator") {
                item.flags = MF_SEPARATOR;
            } else if (t.kind == Token::Word && (t.text == "item" || t.text == "popup")) {
                bool popup = t.text == "popup";
                if (popup)
                    item.flags = MF_POPUP;
                else if (!Id(item.id))
                    return false;
                if (!Text(item.text))
                    return false;
                while (Peek().kind == Token::Word && Peek().line == t.line) {
                    static const Named flags[] = {{"grayed", MF_GRAYED},         {"disabled", MF_DISABLED},
                                                  {"checked", MF_CHECKED},       {"break", MF_MENUBREAK},
                                                  {"barbreak", MF_MENUBARBREAK}, {"help", MF_HELP}};
                    const Token& f = Next();
                    bool known = false;
                    for (const Named& n : flags)
                        if (f.text == n.name) {
                            item.flags |= UINT(n.value);
                            known = true;
                        }
                    if (!known) {
                        Error(f.line, "unknown menu item option \"" + f.text + "\"");
                        return false;
                    }
                }
                if (popup) {
                    if (depth >= kMaxMenuDepth) {
                        Error(t.line, "menus nest at most " + std::to_string(kMaxMenuDepth) + " levels");
                        return false;
                    }
                    if (!MenuItems(item.items, depth + 1))
                        return false;
                }
            } else {
                Error(t.line, "item, popup or separator expected, found " + Describe(t));
                return false;
            }
            items.push_back(std::move(item));
        }
        return Close();
    }

    bool Menu(int line) {
        UINT id = 0;
        MenuTemplate menu;
        if (!Id(id) || !MenuItems(menu.items, 1))
            return false;
        if (!rc_.writer_.AddMenu(id, menu))
            Duplicate(line, "menu", id);
        return true;
    }

    bool Dialog(int line) {
        UINT id = 0;
        DialogTemplate d;
        if (!Id(id) || !Open())
            return false;
        bool sized = false;
        while (Peek().kind != Token::Close && Peek().kind != Token::End) {
            const Token& t = Next();
            const std::string kw = t.kind == Token::Word ? t.text : "";
            bool ok = true;
            if (kw == "rect") {
                ok = Short(d.x, "x") && Short(d.y, "y") && Short(d.cx, "width") && Short(d.cy, "height");
                sized = ok;
            } else if (kw == "style")
                ok = Style(d.style);
            else if (kw == "exstyle")
                ok = Style(d.exStyle);
            else if (kw == "caption")
                ok = Text(d.caption);
            else if (kw == "font") {
                int64_t size = 0;
                ok = Int(size, 1, 72, "point size") && Text(d.fontName);
                d.pointSize = WORD(size);
            } else if (kw == "control") {
                DialogControl c;
                int64_t cid = 0;
                ok = Text(c.className) && Int(cid, INT32_MIN, INT32_MAX, "control id") && Short(c.x, "x") &&
                     Short(c.y, "y") && Short(c.cx, "width") && Short(c.cy, "height") && Style(c.style) &&
                     Text(c.text);
                c.id = int32_t(cid);
                if (ok && IsWord("exstyle") && Peek().line == t.line) {
                    Next();
                    ok = Style(c.exStyle);
                }
                // The entries a list or combo box starts with.
                if (ok && IsWord("items") && Peek().line == t.line) {
                    Next();
                    while (ok && Peek().kind == Token::String && Peek().line == t.line)
                        c.items.push_back(Next().text);
                }
                if (ok && c.className.empty()) {
                    Error(t.line, "a control needs a class");
                    ok = false;
                }
                if (ok)
                    d.controls.push_back(std::move(c));
            } else {
                Error(t.line,
                      "rect, style, exstyle, caption, font or control expected, found " + Describe(t));
                ok = false;
            }
            if (!ok) {
                SkipBlockFromInside();
                return true;
            }
        }
        if (!Close())
            return false;
        if (!sized) {
            Error(line, "dialog " + std::to_string(id) + " has no rect");
            return true;
        }
        if (!rc_.writer_.AddDialog(id, d))
            Duplicate(line, "dialog", id);
        return true;
    }

    // After an error inside a block whose '{' was already read.
    void SkipBlockFromInside() {
        int depth = 1;
        while (Peek().kind != Token::End) {
            const Token& t = Next();
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && --depth == 0)
                return;
        }
    }

    bool Accelerators(int line) {
        UINT id = 0;
        AcceleratorTable table;
        if (!Id(id) || !Open())
            return false;
        while (Peek().kind != Token::Close && Peek().kind != Token::End) {
            const Token& keyTok = Next();
            ACCEL a;
            int64_t key = -1;
            bool quoted = keyTok.kind == Token::String;
            if (quoted) {
                const std::string& k = keyTok.text;
                if (k.size() == 1 && uint8_t(k[0]) < 0x80)
                    key = uint8_t(k[0]);
                else if (k.size() == 2 && k[0] == '^' && std::isalpha(uint8_t(k[1])))
                    key = std::toupper(uint8_t(k[1])) - 'A' + 1;
            } else if (keyTok.kind == Token::Word) {
                for (const Named& n : kKeys)
                    if (keyTok.text == n.name)
                        key = n.value;
                if (key < 0 && !Number(keyTok.text, key))
                    key = -1;
            }
            if (key < 0 || key > 0xFFFF) {
                Error(keyTok.line,
                      "a key (\"A\", \"^C\", a VK_ name or a number) expected, found " + Describe(keyTok));
                SkipBlockFromInside();
                return true;
            }
            int64_t cmd = 0;
            if (!Int(cmd, 0, 0xFFFF, "command")) {
                SkipBlockFromInside();
                return true;
            }
            while (Peek().kind == Token::Word && Peek().line == keyTok.line) {
                static const Named flags[] = {{"VIRTKEY", FVIRTKEY},   {"CONTROL", FCONTROL},
                                              {"SHIFT", FSHIFT},       {"ALT", FALT},
                                              {"NOINVERT", FNOINVERT}, {"ASCII", 0}};
                const Token& f = Next();
                bool known = false;
                for (const Named& n : flags)
                    if (f.text == n.name) {
                        a.fVirt |= BYTE(n.value);
                        known = true;
                    }
                if (!known) {
                    Error(f.line, "unknown accelerator option \"" + f.text + "\"");
                    SkipBlockFromInside();
                    return true;
                }
            }
            // A virtual key given as a letter is the upper-case letter's key code.
            if (quoted && (a.fVirt & FVIRTKEY) && key >= 'a' && key <= 'z')
                key -= 'a' - 'A';
            a.key = WORD(key);
            a.cmd = WORD(cmd);
            table.entries.push_back(a);
        }
        if (!Close())
            return false;
        if (!rc_.writer_.AddAccelerators(id, table))
            Duplicate(line, "accelerators", id);
        return true;
    }

    bool Bitmap(int line) {
        UINT id = 0;
        std::string name;
        if (!Id(id) || !Text(name))
            return false;
        std::string path = Resolve(name);
        std::string why;
        std::vector<uint8_t> dib = path.empty() ? std::vector<uint8_t>() : ReadBmpFile(path, why);
        if (path.empty())
            Error(line, "cannot find \"" + name + "\"");
        else if (dib.empty())
            Error(line, why);
        else if (!rc_.writer_.AddBitmap(id, std::move(dib)))
            Duplicate(line, "bitmap", id);
        return true;
    }

    bool IconOrCursor(int line, bool cursor) {
        UINT id = 0;
        IconResource res;
        res.isCursor = cursor;
        if (!Id(id))
            return false;
        // One or more pictures, each a file name with an optional hot spot.
        while (Peek().kind == Token::String && Peek().line == line) {
            std::string name;
            Text(name);
            IconImage img;
            bool hot = false;
            if (IsWord("hotspot") && Peek().line == line) {
                Next();
                int64_t x = 0, y = 0;
                if (!Int(x, 0, 0x7FFF, "hot spot x") || !Int(y, 0, 0x7FFF, "hot spot y"))
                    return false;
                img.hotSpot = {LONG(x), LONG(y)};
                hot = true;
            }
            std::string path = Resolve(name), why;
            std::vector<uint8_t> dib = path.empty() ? std::vector<uint8_t>() : ReadBmpFile(path, why);
            if (path.empty()) {
                Error(line, "cannot find \"" + name + "\"");
                return true;
            }
            if (dib.empty()) {
                Error(line, why);
                return true;
            }
            BITMAPINFOHEADER h;
            std::memcpy(&h, dib.data(), sizeof h);
            if (h.biBitCount != 32 || h.biCompression != BI_RGB) {
                Error(line, name + ": icons and cursors are drawn from 32-bit bitmaps with alpha");
                return true;
            }
            img.width = h.biWidth;
            img.height = h.biHeight;
            if (!hot)
                img.hotSpot = {h.biWidth / 2, h.biHeight / 2};
            if (img.hotSpot.x >= h.biWidth || img.hotSpot.y >= h.biHeight) {
                Error(line, name + ": hot spot outside the picture");
                return true;
            }
            img.packedBitmap = std::move(dib);
            res.images.push_back(std::move(img));
        }
        if (res.images.empty()) {
            Error(line, std::string(cursor ? "cursor" : "icon") + " without a picture file");
            return false;
        }
        bool added = cursor ? rc_.writer_.AddCursor(id, res) : rc_.writer_.AddIcon(id, res);
        if (!added)
            Duplicate(line, cursor ? "cursor" : "icon", id);
        return true;
    }

    // Signed 32-bit values until the block ends; `perLine` > 0 demands that many a line.
    bool Int32Block(std::vector<uint8_t>& out, int perLine) {
        if (!Open())
            return false;
        while (Peek().kind != Token::Close && Peek().kind != Token::End) {
            const int line = Peek().line;
            int n = 0;
            while (!LineEnds(line)) {
                int64_t v = 0;
                if (!Int(v, INT32_MIN, INT32_MAX, "value")) {
                    SkipBlockFromInside();
                    return false;
                }
                for (int k = 0; k < 4; ++k)
                    out.push_back(uint8_t(uint32_t(int32_t(v)) >> (8 * k)));
                ++n;
            }
            if (perLine > 0 && n != perLine) {
                Error(line, "a record is left, top, right, bottom: " + std::to_string(perLine) +
                                " values, found " + std::to_string(n));
                SkipBlockFromInside();
                return false;
            }
        }
        return Close();
    }

    bool Layout(int line) {
        UINT id = 0;
        if (!Id(id))
            return false;
        std::vector<uint8_t> data;
        if (!Int32Block(data, 4))
            return true;
        if (!rc_.writer_.Add(kLayoutDataType, id, std::move(data)))
            Duplicate(line, "layout", id);
        return true;
    }

    bool Data(int line) {
        const Token& type = Next();
        int64_t numeric = 0;
        if (type.kind != Token::String && !(type.kind == Token::Word && Number(type.text, numeric))) {
            Error(type.line, "a quoted type name or a type number expected");
            return false;
        }
        if (type.kind == Token::Word && (numeric <= 0 || numeric > 0xFFFF)) {
            Error(type.line, "type number out of range");
            return false;
        }
        UINT id = 0;
        if (!Id(id))
            return false;
        std::vector<uint8_t> data;
        if (IsWord("file")) {
            Next();
            std::string name, text;
            if (!Text(name))
                return false;
            std::string path = Resolve(name);
            if (path.empty() || !ReadWholeFile(path, text)) {
                Error(line, "cannot read \"" + name + "\"");
                return true;
            }
            data.assign(text.begin(), text.end());
        } else if (!Int32Block(data, 0)) {
            return true;
        }
        bool added = type.kind == Token::String ? rc_.writer_.Add(type.text, id, std::move(data))
                                                : rc_.writer_.Add(UINT(numeric), id, std::move(data));
        if (!added) {
            if (type.kind == Token::String && type.text.empty())
                Error(line, "an empty type name");
            else
                Duplicate(line, "data", id);
        }
        return true;
    }

    ResourceCompiler& rc_;
    std::string file_;
    std::string folder_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

bool ResourceCompiler::CompileText(const std::string& text, const std::string& fileName) {
    const size_t before = errors_.size();
    SourceParser(*this, text, fileName).Run();
    return errors_.size() == before;
}

bool ResourceCompiler::CompileFile(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        errors_.push_back(path + ": cannot be read");
        return false;
    }
    return CompileText(text, path);
}

std::vector<uint8_t> ReadBmpFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = path + ": cannot be read";
        return {};
    }
    if (bytes.size() < sizeof(BITMAPFILEHEADER) || bytes[0] != 'B' || bytes[1] != 'M') {
        error = path + ": not a BMP file";
        return {};
    }
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, bytes.data(), sizeof fh);
    const auto* dib = reinterpret_cast<const uint8_t*>(bytes.data()) + sizeof fh;
    const size_t size = bytes.size() - sizeof fh;
    size_t needed = 0;
    std::string why;
    if (!bundle_format::CheckPackedBitmap(dib, size, needed, why)) {
        error = path + ": " + why;
        return {};
    }
    // The pixels must follow the header and colour table directly, as in a packed bitmap.
    const size_t stride = bundle_format::RowStride(LONG(dib[4] | dib[5] << 8 | dib[6] << 16 | dib[7] << 24),
                                                   WORD(dib[14] | dib[15] << 8));
    const size_t pixelsAt =
        needed - stride * size_t(int32_t(dib[8] | dib[9] << 8 | dib[10] << 16 | dib[11] << 24));
    if (fh.bfOffBits != sizeof fh + pixelsAt) {
        error = path + ": pixels do not follow the colour table";
        return {};
    }
    return std::vector<uint8_t>(dib, dib + needed);
}
