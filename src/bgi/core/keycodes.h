// keycodes.h — the bytes the key queue holds for keys that type no printable character, named once.
//
// A key without a character (an arrow, Home, a function key...) queues two bytes: 0, then its code
// below. A few keys that type a control character queue that character alone. Every backend maps its
// platform's keys to these names; the page's table is made from them too (platform_web.cpp), so no
// backend writes a code as a bare number. Keys not named here queue nothing, unless they type a
// Latin-1 character, which queues its byte.
#ifndef PISICA_BGI_KEYCODES_H
#define PISICA_BGI_KEYCODES_H

namespace bgi::key {

// The second byte after 0. The keypad with Num Lock off gives the keys it stands for, its centre 76.
// F2 and F3 have codes as the others, but a backend with a player at its keys keeps them for the voice
// (voice.h), and they never reach the game there; the headless backend queues whatever its script says.
enum Code : unsigned char {
    f1 = 59, f2, f3, f4, f5, f6, f7, f8, f9,  // 59 .. 67
    home = 71,
    up = 72,
    page_up = 73,
    left = 75,
    centre = 76,
    right = 77,
    end = 79,
    down = 80,
    page_down = 81,
    insert = 82,
    del = 83,
};

// The control characters that keys type, queued as they are.
enum Control : unsigned char { backspace = 8, tab = 9, enter = 13, escape = 27 };

}  // namespace bgi::key

#endif
