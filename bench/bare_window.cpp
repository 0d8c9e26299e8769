// The floor the game is measured against: the least an SDL2 program does to show the same window.
// One 1200x650 window on the same path as the game, one black frame, then it sleeps until the window is
// closed. The path is the game's: the window surface filled in software (no GPU) where the video driver
// has one (X11), else a renderer with a streaming texture (Wayland).
//   bare_window            what the start-up, memory and idle figures are measured on
//   bare_window --keys N   answers N keys as the game does, with a box of the echo's size, and
//                          prints the key → screen times ("median_us p99_us"); on the software path only
//   bare_window --keys N --each FILE
//                          and a line a key in FILE: its time and what the thread did for it (key_timer.h)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "key_timer.h"

namespace {

SDL_Window* window = nullptr;

[[noreturn]] void closed() {
    std::fflush(stdout);
    std::_Exit(0);
}

void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) closed();
}

// Waits for one typed character, then fills a box where the game's echo goes and shows only that box.
void read_and_echo() {
    SDL_Event e;
    do {
        if (!SDL_WaitEvent(&e)) return;
        handle(e);
    } while (e.type != SDL_TEXTINPUT);
    SDL_Surface* s = SDL_GetWindowSurface(window);
    SDL_Rect box{430, 140, 16, 21};
    SDL_FillRect(s, &box, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_UpdateWindowSurfaceRects(window, &box, 1);
}

// One black frame through a streaming texture, as the game shows its canvas where there is no surface.
bool black_texture() {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 1200, 650) : nullptr;
    void* pixels;
    int pitch;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    std::memset(pixels, 0, static_cast<std::size_t>(pitch) * 650);
    SDL_UnlockTexture(texture);
    SDL_ShowWindow(window);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
}

[[noreturn]] void fail() {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail();
    window = SDL_CreateWindow("bare window", 0, 0, 1200, 650, SDL_WINDOW_HIDDEN);
    if (!window) fail();
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s) {
        SDL_ShowWindow(window);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window);
    } else if (!black_texture()) {
        fail();
    }

    if ((argc == 3 || (argc == 5 && std::strcmp(argv[3], "--each") == 0)) && std::strcmp(argv[1], "--keys") == 0) {
        if (!s) fail();
        SDL_StartTextInput();
        bench::print(bench::time_keys(std::atoi(argv[2]), read_and_echo, argc == 5 ? argv[4] : nullptr));
        return 0;
    }
    SDL_Event e;
    while (SDL_WaitEvent(&e)) handle(e);
    return 0;
}
