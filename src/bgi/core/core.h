// What the core offers its backends and tests, beside the plain graphics.h face.
#ifndef PISICA_BGI_CORE_H
#define PISICA_BGI_CORE_H

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace bgi {

// The colour of BGI palette number `colour` (0..15; other numbers wrap).
Pixel palette(int colour);

const Canvas& canvas();

// The key queue: bytes in the order the keys came, kept while nobody waits.
void push_key(unsigned char byte);
void push_keys(std::string_view bytes);
bool key_waiting();
unsigned char pop_key();  // the oldest byte; only when key_waiting()
void clear_keys();

// The screen's texts: every text that outtextxy wrote since the screen began, in drawing order, as it
// was drawn. A screen begins when the window opens and at each cleardevice; screen_number() then grows
// by one.
const std::vector<std::string>& screen_texts();
int screen_number();

// What a listener hears: the one channel every backend takes its words from. Each text of the screen is
// heard as valid UTF-8, or as the words the program said for it (words.h). A backend with a listener (a
// page's live region, the desktop's accessibility interface, the headless record) asks for the new words
// as it truly waits for a key, and once more as the window closes; one with no listener never asks, and
// pays nothing but the copy of each text.
struct Words {
    bool new_screen = false;  // a screen began since the last words: what was heard before is gone
    const std::vector<std::string>* screen = nullptr;  // the current screen's words so far, as heard
    std::size_t first_new = 0;  // screen[first_new...] came since the last words
    bool fresh() const { return new_screen || first_new < screen->size(); }
};
// The words since the last call (all of the screen's when a screen has begun since), marked heard.
Words new_words();
// The current screen's words, as heard.
const std::vector<std::string>& screen_words();
// The screen's name, as the program said it (words.h's name_screen), as valid UTF-8; empty when it
// said none.
const std::string& screen_name();

// The player closed the window: standard output is flushed and the program ends with status 0,
// wherever it is. Nothing else is torn down: the system takes the window back with the process.
[[noreturn]] void window_closed();

// When set, every drawing call and every key read is also written to `log`, one line each:
//   "clear", "rect x0 y0 x1 y1 colour", "text x y colour <text>", "getch <value>".
void set_call_log(std::vector<std::string>* log);

}  // namespace bgi

#endif
