/*
 * Maps an SDL key to a virtual key in steps, the first match winning: a table and two runs by
 * scancode, then the character the key produces, then the key's place in the digit row or among
 * the letters. It keeps no state and ignores the modifiers in the event, so the same key and
 * layout give the same code with or without Shift or Num Lock.
 */
#include "backend/sdl/KeyMap.h"

#include <winuser.h>

namespace platform::backend::sdl {

namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    UINT vk;
};

// Left and right Shift, Ctrl and Alt share one code each, as do the Enter keys, so the mapping
// cannot be turned back into a scancode. Keypad 0 stands here because SDL numbers it after keypad
// 9, outside the run below.
constexpr ScancodeKey kByScancode[] = {
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
};

UINT ByScancode(SDL_Scancode sc) {
    for (const ScancodeKey& entry : kByScancode)
        if (entry.scancode == sc) return entry.vk;
    // SDL numbers the function keys and keypad digits 1..9 in runs.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
    // Keypad 7 lies six after keypad 1, which gives VK_NUMPAD0 + 1 + 6, the code of VK_NUMPAD7.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    return 0;
}

bool IsAsciiLetter(SDL_Keycode k) { return k >= 'a' && k <= 'z'; }
bool IsAsciiDigit(SDL_Keycode k) { return k >= '0' && k <= '9'; }

}  // namespace

UINT VirtualKeyFor(const SDL_Keysym& key) {
    if (UINT vk = ByScancode(key.scancode)) return vk;

    // Letter codes are the upper-case ASCII values: 'q' is 16 past 'a' and becomes 'Q', 0x51.
    if (IsAsciiLetter(key.sym)) return static_cast<UINT>('A' + (key.sym - 'a'));
    if (IsAsciiDigit(key.sym)) return static_cast<UINT>(key.sym);

    // SDL numbers the digit row 1..9 then 0.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (key.scancode - SDL_SCANCODE_1));
    if (key.scancode == SDL_SCANCODE_0) return '0';

    // A letter key that produces no ASCII character belongs to a non-Latin layout.
    const bool producesAscii = key.sym > 0 && key.sym < 0x80;
    // A Cyrillic character on the A key is above 0x7F and gives 'A'. A comma on the M key, as on
    // AZERTY, is ASCII and gives 0, so punctuation is not taken for a letter.
    if (!producesAscii && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
        return static_cast<UINT>('A' + (key.scancode - SDL_SCANCODE_A));
    return 0;
}

}  // namespace platform::backend::sdl
