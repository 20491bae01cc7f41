#include "platform/ui/backend/gtk/KeyMapping.h"

#include "platform/ui/system/Keys.h"
#include "platform/ui/system/Window.h"

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace {

struct Pair {
    uint32_t keyval;
    int vk;
};

// Keys that are no characters.
constexpr Pair kNamed[] = {
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Tab, VK_TAB},
    {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_Return, VK_RETURN},
    {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE},
    {GDK_KEY_Shift_L, VK_SHIFT},
    {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL},
    {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU},
    {GDK_KEY_Alt_R, VK_MENU},
    {GDK_KEY_Pause, VK_PAUSE},
    {GDK_KEY_Caps_Lock, VK_CAPITAL},
    {GDK_KEY_Page_Up, VK_PRIOR},
    {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_End, VK_END},
    {GDK_KEY_Home, VK_HOME},
    {GDK_KEY_Left, VK_LEFT},
    {GDK_KEY_Up, VK_UP},
    {GDK_KEY_Right, VK_RIGHT},
    {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Print, VK_SNAPSHOT},
    {GDK_KEY_Insert, VK_INSERT},
    {GDK_KEY_Delete, VK_DELETE},
    {GDK_KEY_KP_Delete, VK_DELETE},
    {GDK_KEY_Help, VK_HELP},
    {GDK_KEY_Super_L, VK_LWIN},
    {GDK_KEY_Super_R, VK_RWIN},
    {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_Num_Lock, VK_NUMLOCK},
    {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_KP_Home, VK_HOME},
    {GDK_KEY_KP_End, VK_END},
    {GDK_KEY_KP_Left, VK_LEFT},
    {GDK_KEY_KP_Right, VK_RIGHT},
    {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Down, VK_DOWN},
    {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Down, VK_NEXT},
    {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_Henkan, VK_CONVERT},
    {GDK_KEY_Muhenkan, VK_NONCONVERT},
    {GDK_KEY_Kanji, VK_KANJI},
    {GDK_KEY_Zenkaku_Hankaku, VK_KANJI},
    {GDK_KEY_Hiragana_Katakana, VK_KANA},
};

// Keys whose code makes a character.
constexpr Pair kPrintable[] = {
    {GDK_KEY_space, VK_SPACE},          {GDK_KEY_minus, VK_OEM_MINUS},      {GDK_KEY_equal, VK_OEM_PLUS},
    {GDK_KEY_comma, VK_OEM_COMMA},      {GDK_KEY_period, VK_OEM_PERIOD},    {GDK_KEY_slash, VK_OEM_2},
    {GDK_KEY_semicolon, VK_OEM_1},      {GDK_KEY_KP_Multiply, VK_MULTIPLY}, {GDK_KEY_KP_Add, VK_ADD},
    {GDK_KEY_KP_Subtract, VK_SUBTRACT}, {GDK_KEY_KP_Decimal, VK_DECIMAL},   {GDK_KEY_KP_Divide, VK_DIVIDE},
};

int PrintableCode(uint32_t base) {
    if (base >= GDK_KEY_a && base <= GDK_KEY_z)
        return int('A' + (base - GDK_KEY_a));
    if (base >= GDK_KEY_A && base <= GDK_KEY_Z)
        return int(base);
    if (base >= GDK_KEY_0 && base <= GDK_KEY_9)
        return int(base);
    if (base >= GDK_KEY_KP_0 && base <= GDK_KEY_KP_9)
        return VK_NUMPAD0 + int(base - GDK_KEY_KP_0);
    for (const Pair& p : kPrintable)
        if (p.keyval == base)
            return p.vk;
    return 0;
}

} // namespace

KeyMapping MapKey(uint32_t base, uint32_t keyval, bool shift) {
    // What the key made decides first: with Num Lock a keypad key makes a digit although
    // the key itself is an arrow.
    for (const Pair& p : kNamed)
        if (p.keyval == keyval)
            return {p.vk, 0};
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return {VK_F1 + int(keyval - GDK_KEY_F1), 0};
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return {VK_NUMPAD0 + int(keyval - GDK_KEY_KP_0), 0};
    const uint32_t made = gdk_keyval_to_unicode(keyval);
    int vk = PrintableCode(base);
    if (!vk)
        vk = PrintableCode(keyval); // keypad keys make their characters only with Num Lock
    if (vk && made && CharOfKey(WPARAM(vk), shift, false, false) == made)
        return {vk, 0};
    if (vk && !made)
        return {vk, 0};
    if (!made)
        for (const Pair& p : kNamed)
            if (p.keyval == base)
                return {p.vk, 0};
    return {0, made};
}
