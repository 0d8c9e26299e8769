// x11_keys.h — SDL's key events as the desktop's: X keysyms, evdev key codes plus 8, X modifier masks,
// which is how a screen reader on Linux (AT-SPI's key listeners) knows its keys, Wayland's included.
#ifndef PISICA_BGI_X11_KEYS_H
#define PISICA_BGI_X11_KEYS_H

#include <cstdint>
#include <string>

struct SDL_KeyboardEvent;

namespace bgi {

// A key pressed or released, as the desktop names it.
struct X11Key {
    bool press = true;       // else released
    unsigned keysym = 0;     // 0xffffff (VoidSymbol) for a key without one
    unsigned keycode = 0;    // 0 for a key without one
    unsigned state = 0;      // Shift 1, Lock 2, Control 4, Mod1 (Alt) 8, Mod2 (Num Lock) 16, Mod4 (Super) 64
    std::string string;      // the character it types (UTF-8), else the key's name
    std::uint32_t timestamp = 0;  // SDL's, in milliseconds
};

X11Key x11_key(const SDL_KeyboardEvent& e);

}  // namespace bgi

#endif
