// Key → screen in the game itself: the game's own window on the SDL2 backend, and the game's own
// prompt-and-echo routine (citeste) answering the keys that the timer queues.
//   key_echo N                 prints the times of N keys: "median_us p99_us"
//   key_echo N --full-screen   the same with the window full screen (F11, as the player presses it),
//                              where the canvas is shown scaled; it fails unless the window then fills
//                              its display
//   key_echo N --switch        the same through the one switch: scanning on, the prompt offering its
//                              choices, Space takes the lit one, whose key the game reads and echoes
//   key_echo N --pad           the same through a gamepad's A (its first press, which only shows the
//                              strip, before the timing)
//   key_echo N --scan          prints how late the scan's steps come (the voice off, a step of 0.5 s,
//                              N steps): "median_us p99_us"
//   key_echo N --voice         the same with the game's voice on from the start, its speech service
//                              wherever SPEECHD_ADDRESS says (the benchmark's: one that never answers)
//   ... --each FILE            also writes a line a key to FILE: its time and what the game's thread did
//                              for it (key_timer.h)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <vector>

#include "game.h"
#include "graphics.h"
#include "key_timer.h"
#include "scan_timing.h"
#include "screen.h"
#include "words.h"

namespace {

const char* const question = "Doresti sa joci?  DA --> 1 / NU --> 0";

// A key-down of the player's, into SDL's queue as the X server's would come.
void press(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

// A typed '1', read and echoed by the game: its wait handles every event queued before it.
void read_one() {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "1");
    SDL_PushEvent(&text);
    citeste(50, 140, WHITE, question);
}

// F11, then keys that the game reads until the window has its new size and has painted it whole.
bool go_full_screen() {
    SDL_Window* window = SDL_GetWindowFromID(1);  // the game's one window
    SDL_DisplayMode display;
    if (!window || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &display) != 0) return false;
    press(SDLK_F11, SDL_SCANCODE_F11);
    for (int i = 0; i < 200; ++i) {
        SDL_Delay(10);
        read_one();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == display.w && h == display.h) {
            SDL_Delay(100);
            read_one();  // the events of the new size, if still queued
            return true;
        }
    }
    return false;
}

// The prompt with its choices offered, as the game asks for a row: 1, 2, 3 and 0.
void offer_and_read() {
    const bgi::Choice choices[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"0", "0"}};
    bgi::offer(choices, 4);
    citeste(50, 140, WHITE, question);
}

void queue_switch(int) { press(SDLK_SPACE, SDL_SCANCODE_SPACE); }

void queue_pad(int) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    e.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

// A 1 typed `ms` milliseconds from now, on SDL's timer thread: it ends a wait that has begun.
void type_one_in(Uint32 ms) {
    SDL_AddTimer(ms, [](Uint32, void*) -> Uint32 {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.text[0] = '1';
        SDL_PushEvent(&t);
        return 0;
    }, nullptr);
}

// The scan left to itself for `steps` steps: a wait whose choices nobody takes, ended by a key once
// enough steps were seen (the scan stops after three rounds: the prompt is offered again).
int time_steps(int steps) {
    std::vector<double> late;
    while (static_cast<int>(late.size()) < steps) {
        const std::vector<double>& seen = bgi::platform::scan_lateness();
        const std::size_t before = seen.size();
        // Nine steps make three rounds of three choices: the light stops after them, then a key ends the wait.
        type_one_in(5000);
        const bgi::Choice choices[] = {{"1", "1"}, {"2", "2"}, {"3", "3"}};
        bgi::offer(choices, 3);
        citeste(50, 140, WHITE, question);
        for (std::size_t i = before; i < seen.size(); ++i) late.push_back(seen[i] * 1e6);
        if (seen.size() == before) {
            std::fprintf(stderr, "key_echo: the scan made no step\n");
            return 1;
        }
    }
    std::sort(late.begin(), late.end());
    auto at = [&](double p) { return late[std::min(late.size() - 1, static_cast<std::size_t>(p * static_cast<double>(late.size() - 1) + 0.5))]; };
    std::printf("%.1f %.1f\n", at(0.5), at(0.99));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    bool full_screen = false;
    enum { keys, by_switch, by_pad, scan_steps } way = keys;
    const char* each = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full-screen") == 0) {
            full_screen = true;
        } else if (std::strcmp(argv[i], "--switch") == 0) {
            way = by_switch;
        } else if (std::strcmp(argv[i], "--pad") == 0) {
            way = by_pad;
        } else if (std::strcmp(argv[i], "--scan") == 0) {
            way = scan_steps;
        } else if (std::strcmp(argv[i], "--voice") == 0) {
            bgi::voice_from_start();
        } else if (std::strcmp(argv[i], "--each") == 0 && i + 1 < argc) {
            each = argv[++i];
        } else {
            std::fprintf(stderr, "key_echo: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    // The switch's presses all count (no debounce); the scan's steps at their shortest.
    if (way == by_switch || way == scan_steps) bgi::scan_from_start(way == scan_steps ? 0.5 : 5, 0);
    if (way != keys && SDL_InitSubSystem(SDL_INIT_TIMER) != 0) return 1;
    initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra, 0, 0, false, true);
    if (graphresult() != grOk) return 1;
    if (full_screen && !go_full_screen()) {
        std::fprintf(stderr, "key_echo: the window did not go full screen (is there a window manager?)\n");
        return 1;
    }
    if (way == scan_steps) return time_steps(count);
    if (way == by_switch || way == by_pad) {
        // A wait before the timing starts the scan, and a 1 typed once it sleeps ends it (a key already
        // queued would end the wait before its scan started); a pad's first press before it shows the
        // strip. Without a scan started, a press that came before the first timed wait had begun would
        // find no choice to take, and the timing would wait for its key for ever (a busy machine is slow
        // to reach that wait).
        if (way == by_pad) queue_pad(0);
        type_one_in(300);
        offer_and_read();
    }
    if (way == keys) {
        bench::print(bench::time_keys(count, [] { citeste(50, 140, WHITE, question); }, each));
    } else {
        bench::print(bench::time_keys(count, offer_and_read, each, way == by_switch ? queue_switch : queue_pad));
    }
    closegraph();
    return 0;
}
