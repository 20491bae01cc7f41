// GDK key values to the virtual-key codes of the window system.
#pragma once

#include <cstdint>

struct KeyMapping {
    int virtualKey = 0; // 0: the key has no code; its character comes as text
    uint32_t text = 0;  // a character to deliver as text instead (0: none)
};

// `baseKeyval` is the key's value without modifiers (what the key is), `keyval` what it
// makes with them; `shift` whether Shift is held. A printable key keeps its code only
// when translating the code gives the character the key really makes: on other layouts
// the character comes as text, never twice.
KeyMapping MapKey(uint32_t baseKeyval, uint32_t keyval, bool shift);
