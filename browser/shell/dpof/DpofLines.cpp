#include "browser/shell/dpof/DpofLines.h"

#include "platform/resources/Resources.h"

BOOL ReadTextLine(CDpofFile& file, std::string& line, bool* cut) {
    line.clear();
    bool dropped = false;
    bool any = false;
    for (;;) {
        const int c = file.ReadByte();
        if (c < 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (c == '\r' && file.PeekByte() == '\n') {
            file.ReadByte();
            break;
        }
        if (line.size() < kDpofLineMax)
            line.push_back(char(c));
        else
            dropped = true;
    }
    if (cut)
        *cut = dropped;
    if (file.Failed())
        return FALSE;
    return any ? TRUE : FALSE;
}

BOOL SkipDpofHeader(CDpofFile& file) {
    std::string line;
    for (int i = 0; i < 3; ++i)
        ReadTextLine(file, line);
    return TRUE;
}

BOOL WriteDpofHeader(CDpofFile& file, HINSTANCE texts) {
    std::string bytes;
    for (UINT i = 0; i < kDpofHeaderTextCount; ++i) {
        std::string text;
        if (!LoadString(texts, kDpofHeaderTextFirst + i, text))
            return FALSE;
        bytes.append(text).append(kDpofLineEnd);
    }
    bytes.append(kDpofLineEnd);
    return file.Write(bytes) ? TRUE : FALSE;
}

BOOL IsShortBaseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return TRUE;
    return dot < 9 ? TRUE : FALSE;
}

BOOL IsValidDpofPath(std::string_view pathOnCard) {
    if (pathOnCard.size() > kDpofPathMax)
        return FALSE;
    for (const char ch : pathOnCard) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x21 || c > 0x7E)
            return FALSE;
    }
    return TRUE;
}
