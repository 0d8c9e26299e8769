// x11_keys.cpp — SDL's keys as the desktop's (x11_keys.h).
#include "x11_keys.h"

#include <SDL.h>

#include "utf8.h"

namespace bgi {
namespace {

// Turns an SDL key event into the desktop's X terms, with x11_key as the way in. The keysym comes
// from the scancode for named and keypad keys and from the layout's keycode for characters, while
// the key code depends on the scancode alone, so it stays the same under every layout. The
// modifiers are translated bit by bit. The text is made last, because it is chosen by the keysym
// already found. Nothing is kept between calls except constant tables.
unsigned keysym_of(const SDL_Keysym& k) {
    // SDL gives a keypad key the same scancode whether Num Lock is on or off, so this bit decides
    // between digit and move.
    const bool num = k.mod & KMOD_NUM;
    // Named keys are settled before the character test below: Delete's keycode is 127, which would
    // pass there as a character and give 0x7f.
    switch (k.scancode) {
        case SDL_SCANCODE_RETURN: return 0xff0d;
        case SDL_SCANCODE_ESCAPE: return 0xff1b;
        case SDL_SCANCODE_BACKSPACE: return 0xff08;
        case SDL_SCANCODE_TAB: return 0xff09;
        case SDL_SCANCODE_CAPSLOCK: return 0xffe5;
        case SDL_SCANCODE_PRINTSCREEN: return 0xff61;
        case SDL_SCANCODE_SCROLLLOCK: return 0xff14;
        case SDL_SCANCODE_PAUSE: return 0xff13;
        case SDL_SCANCODE_INSERT: return 0xff63;
        case SDL_SCANCODE_HOME: return 0xff50;
        case SDL_SCANCODE_PAGEUP: return 0xff55;
        case SDL_SCANCODE_DELETE: return 0xffff;
        case SDL_SCANCODE_END: return 0xff57;
        case SDL_SCANCODE_PAGEDOWN: return 0xff56;
        case SDL_SCANCODE_RIGHT: return 0xff53;
        case SDL_SCANCODE_LEFT: return 0xff51;
        case SDL_SCANCODE_DOWN: return 0xff54;
        case SDL_SCANCODE_UP: return 0xff52;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 0xff7f;
        case SDL_SCANCODE_KP_DIVIDE: return 0xffaf;
        case SDL_SCANCODE_KP_MULTIPLY: return 0xffaa;
        case SDL_SCANCODE_KP_MINUS: return 0xffad;
        case SDL_SCANCODE_KP_PLUS: return 0xffab;
        case SDL_SCANCODE_KP_ENTER: return 0xff8d;
        case SDL_SCANCODE_KP_PERIOD: return num ? 0xffae : 0xff9f;
        case SDL_SCANCODE_APPLICATION: return 0xff67;
        case SDL_SCANCODE_LCTRL: return 0xffe3;
        case SDL_SCANCODE_LSHIFT: return 0xffe1;
        case SDL_SCANCODE_LALT: return 0xffe9;
        case SDL_SCANCODE_LGUI: return 0xffeb;
        case SDL_SCANCODE_RCTRL: return 0xffe4;
        case SDL_SCANCODE_RSHIFT: return 0xffe2;
        case SDL_SCANCODE_RALT: return 0xffea;
        case SDL_SCANCODE_RGUI: return 0xffec;
        default: break;
    }
    // Both sides number F1 to F12 in a row: F5 gives 0xffbe + 4 = 0xffc2.
    if (k.scancode >= SDL_SCANCODE_F1 && k.scancode <= SDL_SCANCODE_F12) return 0xffbe + (k.scancode - SDL_SCANCODE_F1);
    if (k.scancode >= SDL_SCANCODE_KP_1 && k.scancode <= SDL_SCANCODE_KP_0) {
        // 1..9 then 0; without Num Lock, the moves: End, Down, Next, Left, Begin, Right, Home, Up, Prior, Insert.
        static const unsigned moves[10] = {0xff9c, 0xff99, 0xff9b, 0xff96, 0xff9d, 0xff98, 0xff95, 0xff97, 0xff9a, 0xff9e};
        const int i = k.scancode - SDL_SCANCODE_KP_1;
        // SDL puts keypad 0 after 9, X puts it before 1: keypad 1 (i = 0) gives 0xffb1, keypad 0
        // (i = 9) wraps round to 0xffb0.
        return num ? 0xffb0 + (i + 1) % 10 : moves[i];
    }
    unsigned c = static_cast<unsigned>(k.sym);
    // SDL sets bit 0x40000000 in the keycode of a key that has no character; those, and control
    // codes below 0x20, fall through to VoidSymbol.
    if (c >= 0x20 && c < 0x40000000) {
        if ((k.mod & KMOD_SHIFT) && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        // Latin-1 characters are their own keysyms; others are the code point plus 0x1000000, so
        // U+0142 gives 0x1000142.
        return c < 0x100 ? c : 0x1000000 + c;
    }
    return 0xffffff;  // VoidSymbol
}

// Returns the X key code, or 0 for a key found neither in the table nor in the switch.
unsigned keycode_of(SDL_Scancode s) {
    // Linux's key codes (linux/input-event-codes.h) by SDL's scancode, from A (4) to Keypad . (99).
    static const unsigned char codes[] = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // A..Z
        2, 3, 4, 5, 6, 7, 8, 9, 10, 11,                                                                 // 1..0
        28, 1, 14, 15, 57, 12, 13, 26, 27, 43, 43, 39, 40, 41, 51, 52, 53, 58,  // Return .. Caps Lock
        59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,                         // F1..F12
        99, 70, 119, 110, 102, 104, 111, 107, 109, 106, 105, 108, 103,          // Print .. Up
        69, 98, 55, 74, 78, 96, 79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83,     // Num Lock .. Keypad .
    };
    // Keeps the index below within the table; it checks the count (96), not the order, which must
    // follow SDL's scancodes.
    static_assert(sizeof codes == SDL_SCANCODE_KP_PERIOD - SDL_SCANCODE_A + 1);
    unsigned code = 0;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_KP_PERIOD) code = codes[s - SDL_SCANCODE_A];
    // These scancodes all lie past the table's end, so no case overrides an entry read from it.
    switch (s) {
        case SDL_SCANCODE_NONUSBACKSLASH: code = 86; break;
        case SDL_SCANCODE_APPLICATION: code = 127; break;
        case SDL_SCANCODE_LCTRL: code = 29; break;
        case SDL_SCANCODE_LSHIFT: code = 42; break;
        case SDL_SCANCODE_LALT: code = 56; break;
        case SDL_SCANCODE_LGUI: code = 125; break;
        case SDL_SCANCODE_RCTRL: code = 97; break;
        case SDL_SCANCODE_RSHIFT: code = 54; break;
        case SDL_SCANCODE_RALT: code = 100; break;
        case SDL_SCANCODE_RGUI: code = 126; break;
        default: break;
    }
    // The 8 is added only to a code that was found, so that 0 still means none: A is 30, then 38.
    return code ? code + 8 : 0;
}

// Each KMOD mask covers the left and right key alike; Ctrl with Shift gives 4 + 1 = 5. Bit 5
// (Mod3) is never set.
unsigned state_of(Uint16 mod) {
    unsigned s = 0;
    if (mod & KMOD_SHIFT) s |= 1 << 0;
    if (mod & KMOD_CAPS) s |= 1 << 1;
    if (mod & KMOD_CTRL) s |= 1 << 2;
    if (mod & KMOD_ALT) s |= 1 << 3;
    if (mod & KMOD_NUM) s |= 1 << 4;
    if (mod & KMOD_GUI) s |= 1 << 6;
    return s;
}

}  // namespace

X11Key x11_key(const SDL_KeyboardEvent& e) {
    X11Key k;
    const SDL_Keysym& s = e.keysym;
    k.press = e.type == SDL_KEYDOWN;
    k.keysym = keysym_of(s);
    k.keycode = keycode_of(s.scancode);
    k.state = state_of(s.mod);
    // Below 0x100 the keysym is the code point itself, so it can be encoded directly: 0xe9 becomes
    // the two bytes C3 A9. Larger keysyms are not code points and take SDL's name for the key.
    if (k.keysym < 0x100 && k.keysym >= 0x20) utf8::append(k.string, static_cast<char32_t>(k.keysym));
    else k.string = SDL_GetKeyName(s.sym);
    k.timestamp = e.timestamp;
    return k;
}

}  // namespace bgi
