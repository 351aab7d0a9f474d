// Virtual-key codes from SDL key events: places for the navigation and modifier keys, produced
// characters for letters and digits, and the layouts where the two disagree.
#include "backend/sdl/KeyMap.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

struct KeyCase {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    UINT expected;
};

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    return key;
}

const KeyCase kCases[] = {
    {"left arrow", SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
    {"up arrow", SDL_SCANCODE_UP, SDLK_UP, 0x26},
    {"right arrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
    {"down arrow", SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
    {"page up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21},
    {"page down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22},
    // A layout that moves the arrows' symbols does not move the keys.
    {"arrow by place", SDL_SCANCODE_LEFT, SDLK_RIGHT, 0x25},
    {"escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
    {"return", SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
    {"keypad enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
    {"tab", SDL_SCANCODE_TAB, SDLK_TAB, VK_TAB},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0x70},
    {"F4", SDL_SCANCODE_F4, SDLK_F4, 0x73},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, 0x79},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, 0x7B},
    {"left shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
    {"right shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, VK_SHIFT},
    {"left ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, VK_CONTROL},
    {"right ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL},
    {"left alt", SDL_SCANCODE_LALT, SDLK_LALT, VK_MENU},
    {"right alt", SDL_SCANCODE_RALT, SDLK_RALT, VK_MENU},
    {"menu key", SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, VK_APPS},
    {"keypad 0", SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},
    {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, 0x61},
    {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},
    {"letter a", SDL_SCANCODE_A, SDLK_a, 0x41},
    {"letter d", SDL_SCANCODE_D, SDLK_d, 0x44},
    {"letter s", SDL_SCANCODE_S, SDLK_s, 0x53},
    {"letter w", SDL_SCANCODE_W, SDLK_w, 0x57},
    {"letter z", SDL_SCANCODE_Z, SDLK_z, 0x5A},
    {"digit 0", SDL_SCANCODE_0, SDLK_0, 0x30},
    {"digit 1", SDL_SCANCODE_1, SDLK_1, 0x31},
    {"digit 4", SDL_SCANCODE_4, SDLK_4, 0x34},
    {"digit 9", SDL_SCANCODE_9, SDLK_9, 0x39},
    // AZERTY: the key at the US Q produces 'a' and is A; the US A place produces 'q'.
    {"AZERTY a", SDL_SCANCODE_Q, SDLK_a, 0x41},
    {"AZERTY q", SDL_SCANCODE_A, SDLK_q, 0x51},
    {"AZERTY m on the semicolon key", SDL_SCANCODE_SEMICOLON, SDLK_m, 0x4D},
    {"AZERTY comma on the M key", SDL_SCANCODE_M, SDLK_COMMA, 0},
    // AZERTY's digit row produces symbols unshifted; the keys are still the digits.
    {"AZERTY 1 key", SDL_SCANCODE_1, SDLK_AMPERSAND, 0x31},
    {"AZERTY 0 key", SDL_SCANCODE_0, 0xE0, 0x30},
    {"AZERTY 4 key", SDL_SCANCODE_4, SDLK_QUOTE, 0x34},
    // A Cyrillic layout: the letter keys are the Latin letters at their places.
    {"Cyrillic on the F key", SDL_SCANCODE_F, 0x430, 0x46},
    {"Cyrillic on the Q key", SDL_SCANCODE_Q, 0x439, 0x51},
    {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0},
    {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
};

TEST(KeyMapTest, VirtualKeyCodes) {
    for (const KeyCase& c : kCases) {
        EXPECT_EQ(platform::backend::sdl::VirtualKeyFor(Keysym(c.scancode, c.sym)), c.expected)
            << c.what;
    }
}

TEST(KeyMapTest, EveryFunctionKeyInOrder) {
    for (int i = 0; i < 12; i++) {
        const auto sc = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i);
        EXPECT_EQ(platform::backend::sdl::VirtualKeyFor(Keysym(sc, SDL_SCANCODE_TO_KEYCODE(sc))),
                  static_cast<UINT>(VK_F1 + i))
            << "F" << i + 1;
    }
}

TEST(KeyMapTest, EveryLetterByTheCharacterItProduces) {
    for (char c = 'a'; c <= 'z'; c++) {
        // The place is deliberately another letter's.
        EXPECT_EQ(platform::backend::sdl::VirtualKeyFor(Keysym(SDL_SCANCODE_B, c)),
                  static_cast<UINT>(c - 'a' + 'A'))
            << c;
    }
}

}  // namespace
