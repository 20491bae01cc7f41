#include "platform/ui/backend/gtk/KeyMapping.h"
#include "platform/ui/system/Keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

extern "C" const char* __asan_default_options() {
    return "detect_leaks=0"; // GLib keeps allocations for the life of the process
}

namespace {

// A key's character comes once: from TranslateMessage when the code translates to what
// the key made, else as text.
TEST(KeyMapping, EveryCharacterComesOnceAndKeysKeepTheirCodes) {
    struct Case {
        const char* what;
        uint32_t base, keyval;
        bool shift;
        int vk;
        uint32_t text;
    } cases[] = {
        {"letter", GDK_KEY_a, GDK_KEY_a, false, 'A', 0},
        {"capital", GDK_KEY_a, GDK_KEY_A, true, 'A', 0},
        {"digit", GDK_KEY_1, GDK_KEY_1, false, '1', 0},
        {"shifted digit as on a US layout", GDK_KEY_1, GDK_KEY_exclam, true, '1', 0},
        {"shifted digit on another layout", GDK_KEY_2, GDK_KEY_quotedbl, true, 0, '"'},
        {"space", GDK_KEY_space, GDK_KEY_space, false, VK_SPACE, 0},
        {"semicolon", GDK_KEY_semicolon, GDK_KEY_semicolon, false, VK_OEM_1, 0},
        {"a key without a code of its own", GDK_KEY_bracketleft, GDK_KEY_bracketleft, false, 0, '['},
        {"accented letter", GDK_KEY_eacute, GDK_KEY_eacute, false, 0, 0xE9},
        {"return", GDK_KEY_Return, GDK_KEY_Return, false, VK_RETURN, 0},
        {"keypad enter", GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, false, VK_RETURN, 0},
        {"back tab", GDK_KEY_Tab, GDK_KEY_ISO_Left_Tab, true, VK_TAB, 0},
        {"F5", GDK_KEY_F5, GDK_KEY_F5, false, VK_F5, 0},
        {"arrow", GDK_KEY_Left, GDK_KEY_Left, false, VK_LEFT, 0},
        {"keypad arrow", GDK_KEY_KP_4, GDK_KEY_KP_Left, false, VK_LEFT, 0},
        {"keypad digit", GDK_KEY_KP_4, GDK_KEY_KP_4, false, VK_NUMPAD0 + 4, 0},
        {"keypad digit with Num Lock", GDK_KEY_KP_Left, GDK_KEY_KP_4, false, VK_NUMPAD0 + 4, 0},
        {"keypad decimal", GDK_KEY_KP_Delete, GDK_KEY_KP_Decimal, false, VK_DECIMAL, 0},
        {"shift", GDK_KEY_Shift_L, GDK_KEY_Shift_L, true, VK_SHIFT, 0},
        {"delete", GDK_KEY_Delete, GDK_KEY_Delete, false, VK_DELETE, 0},
        {"conversion key", GDK_KEY_Henkan, GDK_KEY_Henkan, false, VK_CONVERT, 0},
    };
    for (const Case& c : cases) {
        const KeyMapping m = MapKey(c.base, c.keyval, c.shift);
        EXPECT_EQ(m.virtualKey, c.vk) << c.what;
        EXPECT_EQ(m.text, c.text) << c.what;
    }
}

} // namespace
