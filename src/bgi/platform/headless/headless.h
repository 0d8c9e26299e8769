// The headless backend's controls, for tests and for rendering pictures without a screen.
#ifndef PISICA_BGI_HEADLESS_H
#define PISICA_BGI_HEADLESS_H

#include <string>
#include <string_view>
#include <vector>

#include "core.h"
#include "scanner.h"

namespace bgi::headless {

// Thrown from getch when the game waits for a key and the script has none left (after reset()).
struct OutOfKeys {
    std::string message;
};

// A fresh script: no keys, no close, windows open, running out of keys throws OutOfKeys.
void reset();
// Keys the player will press, as queue bytes; they reach the game one per wait, in order.
void press(std::string_view bytes);
// After the keys pressed so far, the player closes the window.
void close_window_later();
// Whether the next initwindow fails, as on a machine without a display.
void fail_start(bool fail);
// Number of times the game has waited for a key with the queue empty.
int waits();
// Called at each such wait, before the next key is taken, so that a test can look at the game there
// (the fuzzer checks its rules at every wait). None after reset().
void on_wait(void (*observer)());

// What a listener has heard: what was new (listener.h's News) at each wait, and at the window's close.
struct Heard {
    bool new_screen = false;
    std::vector<std::string> words;
    bool closed = false;  // the window's close, not a wait
};
const std::vector<Heard>& heard();

// What each wait offered (core.h's choices), one entry a wait with the queue empty, in order; an empty
// one for a wait that named none.
const std::vector<std::vector<Offered>>& offers();

// Scanning under a clock of the script's own, that moves only as the script says. With scanning on (the
// program's scan_from_start, or scan() here), each wait with choices starts the scanner at the clock's
// time, its screen's words already said; the script's presses and passing time then drive it, and what
// it queues reaches the game as a key would. scan() overrides the program's settings until reset().
void scan(const ScanSettings& settings);
// A switch's press (or a gamepad's, `from_pad`), in the script after the keys pressed so far.
void switch_press(scan::Press what, bool from_pad = false);
// The clock moves on by `seconds`, the scanner woken at each of its steps on the way.
void pass(double seconds);
// What the scan said, in order: each choice's words as it lit, and its stop.
const std::vector<std::string>& scan_said();
// The clock's time, in seconds since reset().
double clock();

bool write_png(const std::string& path);
// The screen's words (core.h's screen_texts), one a line.
bool write_texts(const std::string& path);

// Appends a script in the language of the standalone program: bytes as typed; "\xNN" is a byte
// in hex, "\\" a backslash, "\c" a close of the window; with scanning, "\s" the first switch's press,
// "\m" the second's, "\p" the clock one step on. On a malformed escape it appends nothing,
// sets `error` and returns false.
bool press_script(std::string_view script, std::string& error);

}  // namespace bgi::headless

#endif
