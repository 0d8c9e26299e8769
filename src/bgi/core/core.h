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

// What a listener hears of the current screen: each text as valid UTF-8, or as the words the program
// said for it (words.h). Listeners are handed them through listener.h, each what is new to it.
const std::vector<std::string>& screen_words();
// The screen's name, as the program said it (words.h's name_screen), as valid UTF-8; empty when it
// said none.
const std::string& screen_name();
// The words' language, as the program said it (words.h's name_language): a BCP 47 code, or empty.
const std::string& words_language();
// What the game's voice says of itself, as the program said it (words.h's voice_words), valid UTF-8.
struct VoiceWords {
    std::string on, off, screen_reader, no_voice, failed;
};
const VoiceWords& voice_words();
// Whether the program asked for the voice from the window's opening (words.h's voice_from_start).
bool voice_at_start();

// The current wait's choices, as the program offered them (words.h's offer): each its key bytes and its
// words (valid UTF-8). Empty when the program named none for this wait; emptied when the wait's key is
// read (getch). choices_number() grows by one at each offer, so a backend tells a new wait's choices from
// the same ones seen again.
struct Offered {
    std::string keys;
    std::string words;
};
const std::vector<Offered>& choices();
int choices_number();
// Scanning, as the program asked for it (words.h's scan_from_start): off unless it did. The values are
// already inside their ranges.
struct ScanSettings {
    bool on = false;
    double step = 1.5;      // seconds, 0.5..5
    double debounce = 0.5;  // seconds, 0..5
};
const ScanSettings& scan_settings();
// What the scan says when it stops (words.h's scan_words), valid UTF-8; empty when none was said.
const std::string& scan_stopped_words();

// The player closed the window: the game's voice stops (listener.h's gone), standard output is flushed
// and the program ends with status 0, wherever it is. Nothing else is torn down: the system takes the
// window back with the process, and no other listener hears of it (a listener's close comes from
// closegraph alone).
[[noreturn]] void window_closed();

// When set, every drawing call and every key read is also written to `log`, one line each:
//   "clear", "rect x0 y0 x1 y1 colour", "text x y colour <text>", "getch <value>".
void set_call_log(std::vector<std::string>* log);

}  // namespace bgi

#endif
