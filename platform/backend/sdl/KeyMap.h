// Which virtual key an SDL key event stands for.
#pragma once

#include <SDL.h>

#include <wintypes.h>

namespace platform::backend::sdl {

// Keys whose place on the keyboard is what matters (arrows, paging, editing, function, modifier
// and keypad keys) by scancode; letters and digits by the character the key produces, so that
// 'a' on any layout is 0x41. A digit-row key that produces a symbol (as on AZERTY) is still its
// digit, and a letter key of a non-Latin layout is the Latin letter at its place. 0: no code.
UINT VirtualKeyFor(const SDL_Keysym& key);

}  // namespace platform::backend::sdl
