// scanner.h — the wait's choices offered one by one, for one switch, two switches or a gamepad: a state
// machine with no platform, no clock and no thread of its own. A backend drives it and does what it says.
//
// Using it, in a backend:
//   - at a wait, when core.h's choices_number() differs from the one it started with, call start() with
//     the choices (core.h's choices()), the time, and whether the voice is still saying the screen's new
//     words; call words_said() when it has finished them;
//   - turn the platform's presses into Press values (pad_press() for a gamepad's buttons, switch_press()
//     for the keyboard's switches and a click) and hand each to press();
//   - sleep in its own event wait until the Step's `wake` (never: until an event comes), then call tick();
//   - after every call do what the Step says: queue its `keys` (push_keys), say its `say` (cutting off what
//     the voice says), show lit() and shown() in its strip;
//   - once the wait's key was read (core's choices() is empty again), call end().
// Time is in seconds, from any origin that only grows (SDL_GetTicks()/1000.0, a test's fake clock).
//
// The scan, as the player meets it:
//   - Timed (pisica --switch): the first choice lights once the screen's words have been said (at once
//     with the voice off; a press while they are said starts it at once, and takes nothing). It holds two
//     steps, every other choice one; the light goes round and round. After three rounds with no press it
//     stops (nothing lit), says so, and the next press starts it again (taking nothing).
//   - One switch: `take` queues the lit choice's keys. A press of the same switch within the debounce time
//     of its last press is ignored, across waits too: a tremor's double press never takes the next
//     screen's first choice.
//   - Two switches: `move` lights the next choice. Its first use stops the timer for good: from then on the
//     scan is stepped, the light moving only by `move` (and `back`).
//   - A gamepad without --switch: stepped from the start, the strip shown from the pad's first press
//     (which only shows it and lights the first choice); its D-pad and stick move, A takes.
//   - Each choice is said as it lights (`say`, its words), cut off at the next: with the voice off the
//     backend drops `say`.
// Nothing here is timed against the player: a slow press is never lost, nothing must be held.
#ifndef PISICA_BGI_SCAN_SCANNER_H
#define PISICA_BGI_SCAN_SCANNER_H

#include <limits>
#include <string>
#include <vector>

#include "core.h"

namespace bgi::scan {

constexpr double never = std::numeric_limits<double>::infinity();
// The longest a backend lets the scan wait for the screen's words, in seconds: a speech service that
// never says it has finished holds the light back no longer than this.
constexpr double most_words = 60;

// What the player did, as the scanner knows it.
enum class Press {
    take,   // the first switch (Space, Enter, a click; a gamepad's A; with --switch any pad button)
    move,   // the second switch (Tab; a gamepad's right shoulder), or the D-pad/stick forward
    back,   // the D-pad/stick backwards: the previous choice (a gamepad only)
    again,  // the screen said again, as F3 (a gamepad's B)
    voice,  // the voice on or off, as F2 (a gamepad's Y)
    none,   // nothing the scan knows
};

// A gamepad's buttons and directions, as SDL's GameController, XInput and the page's "standard" mapping
// all name them (south = A on the common layout).
enum class Pad {
    south, east, west, north, left_shoulder, right_shoulder, back, start, guide, left_stick, right_stick,
    up, down, left, right,  // the D-pad, or the left stick pushed past its dead zone
    other,
};

// What a gamepad's button means: with --switch (`switching`) every button is the first switch but the
// right shoulder (the second) and the directions (which move); without, A takes, B says again, Y the
// voice, the directions move, the right shoulder moves, the rest nothing.
Press pad_press(Pad button, bool switching);

// What the scan's settings read from a value a player typed (pisica --switch=2.5): the seconds, or false
// when it is no number. In range or not is the caller's to tell; clamp() brings it in.
bool read_seconds(const char* text, double& seconds);
double clamp_step(double seconds);      // 0.5..5
double clamp_debounce(double seconds);  // 0..5

// What the backend does after a call.
struct Step {
    std::string keys;           // bytes to queue now, in order (push_keys); empty: none
    std::string say;            // words to say now, cutting off what is being said; empty: nothing new
    bool changed = false;       // lit() or shown() changed: draw the strip again
    double wake = never;        // when tick() is due next (absolute time); never: only on events
};

class Scanner {
public:
    struct Settings {
        bool timed = false;     // pisica --switch: the light moves by itself
        double step = 1.5;      // seconds between lights, 0.5..5
        double debounce = 0.5;  // seconds in which a second press of the same switch is ignored
        std::string stopped;    // said when the scan stops after three rounds
    };
    explicit Scanner(Settings settings);

    // A wait begins, with its choices (none: the scanner stays idle and the strip hidden).
    Step start(const std::vector<Offered>& choices, double now, bool words_being_said);
    // The voice has said the screen's words: a timed scan begins now.
    Step words_said(double now);
    // A press from the player (keyboard switch, click, pad). `from_pad`: it came from a gamepad, which
    // shows the strip at its first press.
    Step press(Press what, double now, bool from_pad = false);
    // The time the last Step's `wake` named has come (a call before it changes nothing).
    Step tick(double now);
    // The wait's key was read: nothing is lit or offered until the next start.
    void end();

    bool active() const { return !choices_.empty(); }  // a wait with choices is on
    bool shown() const;                                // the strip is on screen
    int lit() const { return lit_; }                   // the lit choice, -1 none
    bool stepped() const { return stepped_; }          // the timer was stopped by a second switch or a pad
    bool waiting_words() const { return waiting_words_; }  // started, waiting for words_said()
    double wake() const { return wake_; }
    const std::vector<Offered>& offered() const { return choices_; }

private:
    Step light(int index, double now, double hold);
    Step begin(double now);
    Settings settings_;
    std::vector<Offered> choices_;
    int lit_ = -1;
    int rounds_ = 0;           // rounds gone since the light began
    bool waiting_words_ = false;
    bool stopped_ = false;     // stopped after three rounds
    bool stepped_ = false;
    bool pad_seen_ = false;
    double wake_ = never;
    double last_press_[2] = {-never, -never};  // take, move: for the debounce
};

}  // namespace bgi::scan

#endif
