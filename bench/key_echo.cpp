// Key → screen in the game itself: the game's own window on the SDL2 backend, and the game's own
// prompt-and-echo routine (citeste) answering the keys that the timer queues.
//   key_echo N                 prints the times of N keys: "median_us p99_us"
//   key_echo N --full-screen   the same with the window full screen (F11, as the player presses it),
//                              where the canvas is shown scaled; it fails unless the window then fills
//                              its display
//   key_echo N --voice         the same with the game's voice on from the start, its speech service
//                              wherever SPEECHD_ADDRESS says (the benchmark's: one that never answers)
//   ... --each FILE            also writes a line a key to FILE: its time and what the game's thread did
//                              for it (key_timer.h)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "graphics.h"
#include "key_timer.h"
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

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    bool full_screen = false;
    const char* each = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full-screen") == 0) {
            full_screen = true;
        } else if (std::strcmp(argv[i], "--voice") == 0) {
            bgi::voice_from_start();
        } else if (std::strcmp(argv[i], "--each") == 0 && i + 1 < argc) {
            each = argv[++i];
        } else {
            std::fprintf(stderr, "key_echo: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra, 0, 0, false, true);
    if (graphresult() != grOk) return 1;
    if (full_screen && !go_full_screen()) {
        std::fprintf(stderr, "key_echo: the window did not go full screen (is there a window manager?)\n");
        return 1;
    }
    bench::print(bench::time_keys(count, [] { citeste(50, 140, WHITE, question); }, each));
    closegraph();
    return 0;
}
