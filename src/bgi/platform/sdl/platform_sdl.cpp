// platform_sdl.cpp — the SDL2 backend: a real window on Linux (X11, Wayland).
//
// Platform:     anything SDL2 drives with a real window system; built and tested on Linux.
// Limitations:  built for, but not tested on, macOS. Keys arrive as Latin-1 bytes: characters above 255
//               queue nothing. Only the video drivers that show a window are tried (not "offscreen" or
//               "dummy"), unless SDL_VIDEODRIVER names one. On Wayland the compositor places the window:
//               the position asked for is not kept. Under X, full screen is the window manager's to
//               grant (_NET_WM_STATE_FULLSCREEN): without one, the window keeps its size while SDL
//               takes it for the screen's, and the picture is shown out of place.
// Keys:         F11 and Alt+Enter switch full screen on and off: borderless, on the window's own display,
//               at the desktop's resolution (no change of video mode). Neither queues a byte, and Enter
//               pressed with Alt is no Enter for the game. Alt+F4 closes the window, also without a
//               window manager. F2 turns the game's voice on and off, F3 says the current screen again
//               (voice.h); neither reaches the game, and a key held down counts once.
// Choices:      each wait's choices, as the program offers them (core.h's choices()), drive the scanner
//               (scan/scanner.h) on SDL's clock: with --switch from the start, or from a gamepad's first
//               press (gamepad.h). The strip of big keys (scan/strip.h) is shown in a band of
//               strip_height pixels below the picture, which the window has from its opening with
//               --switch, or gains (taller by as much) at a pad's first press; the picture is fitted into
//               the rest, its pixels the canvas' as ever. In scanning, Space and Enter (the first switch),
//               Tab (the second) and a click anywhere on the game never reach the game. The wait sleeps
//               in SDL_WaitEventTimeout until the scan's next step, and in SDL_WaitEvent when nothing is
//               lit or the light is stepped; while the voice says the screen's words before the scan
//               begins, it sleeps until the speech service has said them all (speech.h wakes it).
// Size:         the window opens with a drawing area of the canvas' size and may be resized or maximised;
//               the canvas is shown at the largest whole scale that fits, centred on black, each pixel an
//               exact block, or scaled down with its aspect when the area is smaller (scale.h). High DPI
//               is allowed: a Wayland output at scale 2 gives the window twice the pixels, and the canvas
//               shows at x2.
// Dependencies: SDL2 (libsdl2-dev). Where SDL's driver has a window surface in memory (X11, Windows),
//               it is filled in software: no GPU, no OpenGL. Where it has none (Wayland), an
//               SDL_Renderer shows a streaming texture, over EGL and OpenGL (Mesa's software rasteriser
//               does where there is no GPU). The window's icon comes from icon.h; its class (X) and
//               application id (Wayland) are the desktop entry's id, PISICA_APP_ID. The voice speaks
//               through speech-dispatcher (speech.h), loaded only when it is first turned on; its
//               messages go to standard error. The screen
//               reader's bridge takes libdbus (a11y_status.h: whether the desktop asks for a screen
//               reader, followed on a thread of its own that sleeps on the session bus), and ATK with
//               GLib and GObject and ATK's bridge to AT-SPI (atspi.h, with a thread for GLib's loop),
//               loaded only when the desktop asks for a screen reader; all of them at run time, with
//               dlopen (libdl), and the threads are pthreads. Their headers (libatk1.0-dev,
//               libatk-bridge2.0-dev and the libdbus-1-dev it brings, libspeechd-dev) are all the build
//               takes of them.
//
// Why our own renderer there, and not SDL's accelerated window surface (SDL_HINT_FRAMEBUFFER_ACCELERATION
// "1"): SDL decides once per video start whether that surface is a texture, and with the hint at "0"
// (the X11 fast path) it never tries again; it also uploads the whole window at every update, where our
// texture takes only the rectangle that changed. Either way the texture is the canvas' own pixel format,
// copied one to one: the pixels on screen are the canvas'.
//
// At scale 1 the canvas' changed rectangle is converted straight into the window surface, with no
// texture between; at any other scale draw_view writes the changed blocks there. Through a texture, the renderer
// scales the whole texture as it shows it (nearest neighbour at a whole scale, linear when smaller).
// The wait for a key sleeps in SDL_WaitEvent and repaints from the canvas whenever the system asks.
// Through a texture, the window is shown as each wait begins (see show_window_texture).
// Closing the window ends the program at once with status 0, without tearing SDL down: under X,
// tearing down right after a close request can die on a BadWindow error with status 1. For the same
// reason closegraph only hides the window (see close_window).
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "a11y_status.h"
#include "atspi.h"
#include "core.h"
#include "gamepad.h"
#include "icon.h"
#include "keycodes.h"
#include "listener.h"
#include "platform.h"
#include "scale.h"
#include "scan_timing.h"
#include "scanner.h"
#include "speech.h"
#include "strip.h"
#include "utf8.h"
#include "x11_keys.h"

namespace bgi::platform {
namespace {

SDL_Window* window = nullptr;
// Only where the driver has no window surface: what shows the canvas instead.
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
bool texture_shown = true;  // false while the texture holds changes that the window does not show yet
// How the window surface shows the canvas now; a surface of another size paints it anew.
View surface_view;
std::vector<Pixel> line;  // one row of a scaled picture, for a surface of another pixel format

// The drivers that show nothing: SDL falls back on them quietly when there is no display, and the
// game would then play unseen and never end.
bool shows_a_window(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev", "KMSDRM"})
        if (SDL_strcasecmp(driver, unseen) == 0) return false;
    return true;
}

bool start_video() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!shows_a_window(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    return false;
}

bool repaint = false;  // the next present paints the whole drawing area: the surface may be new

// The choices' strip (strip.h): a band below the picture, which the window gains when scanning is on
// from the start (--switch) or at a gamepad's first press. The picture is fitted into the rest.
bool band = false;
int picture_height(int h) { return band ? (h > scan::strip_height ? h - scan::strip_height : 0) : h; }

void show_all() {
    if (texture) {
        texture_shown = false;  // it holds the whole canvas already: only to be shown again
        return;
    }
    repaint = true;
    present(canvas(), canvas().bounds());
}

void set_icon() {
    Icon icon = window_icon();
    if (icon.rgba.empty()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                        icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

// The keypad's keys with Num Lock off, and the keys without a character: the byte 0, then this code.
int extended_code(const SDL_Keysym& k) {
    if (!(k.mod & KMOD_NUM)) {
        switch (k.scancode) {
            case SDL_SCANCODE_KP_7: return key::home;
            case SDL_SCANCODE_KP_8: return key::up;
            case SDL_SCANCODE_KP_9: return key::page_up;
            case SDL_SCANCODE_KP_4: return key::left;
            case SDL_SCANCODE_KP_5: return key::centre;
            case SDL_SCANCODE_KP_6: return key::right;
            case SDL_SCANCODE_KP_1: return key::end;
            case SDL_SCANCODE_KP_2: return key::down;
            case SDL_SCANCODE_KP_3: return key::page_down;
            case SDL_SCANCODE_KP_0: return key::insert;
            case SDL_SCANCODE_KP_PERIOD: return key::del;
            default: break;
        }
    }
    switch (k.sym) {
        case SDLK_HOME: return key::home;
        case SDLK_UP: return key::up;
        case SDLK_PAGEUP: return key::page_up;
        case SDLK_LEFT: return key::left;
        case SDLK_RIGHT: return key::right;
        case SDLK_END: return key::end;
        case SDLK_DOWN: return key::down;
        case SDLK_PAGEDOWN: return key::page_down;
        case SDLK_INSERT: return key::insert;
        case SDLK_DELETE: return key::del;
        default: break;
    }
    if (k.sym >= SDLK_F1 && k.sym <= SDLK_F9) return key::f1 + (k.sym - SDLK_F1);
    return 0;
}

// Keys whose character SDL does not send as text.
int control_character(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return key::enter;
        case SDLK_ESCAPE: return key::escape;
        case SDLK_BACKSPACE: return key::backspace;
        case SDLK_TAB: return key::tab;
        default: return 0;
    }
}

void toggle_full_screen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A keyboard game: in full screen the pointer is hidden over it.
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    // The surface may be new even where the size is not (no window manager to grant full screen).
    show_all();
}

// The game's voice speaks through speech-dispatcher; its messages go to standard error. The service's
// answer wakes the wait with an event of its own, so that the voice tells it then; so does the end of
// the last of its words, which the scan may be waiting for.
void tell(const std::string& message) { std::fprintf(stderr, "pisica: %s\n", message.c_str()); }
Uint32 speech_event = 0;
void speech_news() {
    if (speech_event == 0 || speech_event == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = speech_event;
    SDL_PushEvent(&e);
}

// F2 and F3, the voice's keys; false for any other.
bool voice_key(const SDL_KeyboardEvent& e) {
    const SDL_Keycode sym = e.keysym.sym;
    if (sym != SDLK_F2 && sym != SDLK_F3) return false;
    if (!e.repeat) sym == SDLK_F2 ? listen::voice() : listen::again();
    return true;
}

bool scanning();
void switch_press(scan::Press what, bool from_pad);
void pad_press(scan::Pad button);

void key_down(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& k = e.keysym;
    // Without a window manager nobody turns Alt+F4 into a close request; do it here.
    if (k.sym == SDLK_F4 && (k.mod & KMOD_ALT)) window_closed();
    // Full screen on and off; a key held down switches once.
    const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
    if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) {
        if (!e.repeat) toggle_full_screen();
        return;
    }
    if (voice_key(e)) return;
    // Scanning: Space, Enter and Tab are the switches, and never reach the game. A switch held down
    // counts once.
    if (scanning() && (k.sym == SDLK_SPACE || enter || k.sym == SDLK_TAB)) {
        if (!e.repeat) switch_press(k.sym == SDLK_TAB ? scan::Press::move : scan::Press::take, false);
        return;
    }
    if (int c = control_character(k.sym)) {
        push_key(static_cast<unsigned char>(c));
    } else if (int code = extended_code(k)) {
        push_key(0);
        push_key(static_cast<unsigned char>(code));
    }
}

// Printable characters come as UTF-8 text: each one that Latin-1 holds becomes its byte.
void text_input(const char* text) {
    const std::string_view s(text);
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = utf8::next(s, i);
        if (c == ' ' && scanning()) continue;  // the switch's
        if (c >= 0x20 && c <= 0xFF && c != 0x7F) push_key(static_cast<unsigned char>(c));
    }
}

bool key_taken = false;  // the screen reader took the last key pressed: its text is not the game's either

// The accessibility bus's news: a11y_status's watcher wakes the game's thread with an event of this type.
Uint32 a11y_event = 0;
void a11y_news(Sint32 status);

void handle(const SDL_Event& e) {
    if (a11y_event && e.type == a11y_event) return a11y_news(e.user.code);
    switch (e.type) {
        case SDL_QUIT: window_closed();
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) window_closed();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                show_all();
            break;
        case SDL_KEYDOWN:
            key_taken = atspi::on() && atspi::key(x11_key(e.key));
            if (!key_taken) key_down(e.key);
            break;
        case SDL_KEYUP:
            if (atspi::on()) atspi::key(x11_key(e.key));
            break;
        case SDL_TEXTINPUT:
            if (!key_taken) text_input(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Scanning: a click anywhere on the game is the switch.
            if (scanning()) switch_press(scan::Press::take, false);
            break;
        default: {
            scan::Pad pressed = scan::Pad::other;
            if (gamepad::handle(e, pressed)) pad_press(pressed);
            break;
        }
    }
}

// A texture of the canvas' size and format, for a window that has no surface of its own.
bool make_texture(int width, int height) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    return texture != nullptr;
}

// The first picture needs a way to show it, or the game would play unseen: no way is a failed start.
bool can_show(int width, int height) { return SDL_GetWindowSurface(window) || make_texture(width, height); }

void show_texture(const Canvas& canvas, Rect changed) {
    SDL_Rect r{changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0};
    const Pixel* from = canvas.row(changed.y0) + changed.x0;
    SDL_UpdateTexture(texture, &r, from, canvas.width() * static_cast<int>(sizeof(Pixel)));
    texture_shown = false;
}

void copy_strip_texture(int w, int h);

// The texture to the window, whole: after a present, what the renderer drew before is gone. So it is
// done once before each wait rather than after every drawing call: the few calls that draw a screen
// then cost one copy of the window, and nobody can see the canvas between them.
void show_window_texture() {
    if (!texture || texture_shown) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const View v = fit(canvas().width(), canvas().height(), w, picture_height(h));
    const Rect p = v.picture;
    if (band || p.x0 != 0 || p.y0 != 0 || p.x1 != w || p.y1 != h) {  // black around the picture
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (!p.empty()) {
        SDL_SetTextureScaleMode(texture, v.scale > 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_Rect all{0, 0, canvas().width(), canvas().height()};
        SDL_Rect to{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
        SDL_RenderCopy(renderer, texture, &all, &to);
    }
    if (band) copy_strip_texture(w, h);
    SDL_RenderPresent(renderer);
    texture_shown = true;
}

// The view's rectangle `area` of the drawing area into the window surface: straight in when the surface
// holds the canvas' own pixel format (X11 at depth 24), else a row at a time through `line`.
void draw_into(SDL_Surface* surface, const Canvas& canvas, const View& v, Rect area) {
    auto* first = static_cast<unsigned char*>(surface->pixels) + area.y0 * surface->pitch + area.x0 * 4;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        draw_view(canvas, v, area, reinterpret_cast<Pixel*>(first), surface->pitch / 4);
        return;
    }
    const int w = area.x1 - area.x0;
    line.resize(static_cast<std::size_t>(w));
    auto* to = static_cast<unsigned char*>(surface->pixels) + area.y0 * surface->pitch +
               area.x0 * surface->format->BytesPerPixel;
    for (int y = area.y0; y < area.y1; ++y, to += surface->pitch) {
        draw_view(canvas, v, {area.x0, y, area.x1, y + 1}, line.data(), w);
        SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, line.data(), w * 4, surface->format->format, to, surface->pitch);
    }
}

}  // namespace

namespace {

// The screen reader hears what the wait has to say, with the window where it is now.
struct ScreenReader final : Listener {
    void hear(const News& news) override {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        atspi::place(x, y, w, h);
        atspi::hear(news);
    }
    void close(const News& last) override {
        if (!last.empty()) hear(last);
        atspi::close();
    }
};
ScreenReader screen_reader;

// The desktop's screen reader, started (or, for a window opened anew, shown again), hears the window.
void start_screen_reader(const char* title) {
    atspi::start(title);
    if (atspi::on()) listen::add(screen_reader);
}

// On the watcher's thread: the status, to the game's thread.
void a11y_changed(a11y_status::Status status) {
    SDL_Event e{};
    e.type = a11y_event;
    e.user.code = (status.wanted ? 1 : 0) | (status.screen_reader ? 2 : 0);
    SDL_PushEvent(&e);
}

// A screen reader wanted is started as the watcher first says so (as the window opens, or later), and
// hears at once the screen that waits; once started, it stays whatever the desktop says later. Whether
// one runs goes to the listeners (the voice speaks of it).
void a11y_news(Sint32 status) {
    if ((status & 1) && window && !atspi::on()) {
        start_screen_reader(SDL_GetWindowTitle(window));
        if (atspi::on()) {
            News now = listen::catch_up(screen_reader);
            if (!now.empty()) screen_reader.hear(now);
        }
    }
    listen::screen_reader(status & 2);
}

}  // namespace

namespace {

// ---- The choices: the scanner, its strip, the switches and the pads.

std::unique_ptr<scan::Scanner> scanner;
int started_with = -1;  // the choices_number the scanner started with
double wait_began = 0;  // when it started
Canvas strip;           // the band's pixels, drawn by strip.h
SDL_Texture* strip_texture = nullptr;  // the band where the window has no surface

double seconds() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

void draw_strip_canvas(int w) {
    static const std::vector<Offered> none;
    scan::draw_strip(strip, w, scan::strip_height, scanner && scanner->shown() ? scanner->offered() : none,
                     scanner ? scanner->lit() : -1);
}

void draw_strip_into(SDL_Surface* surface) {
    draw_strip_canvas(surface->w);
    const int y = surface->h - scan::strip_height;
    if (y < 0) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* to = static_cast<unsigned char*>(surface->pixels) + y * surface->pitch;
    SDL_ConvertPixels(strip.width(), strip.height(), SDL_PIXELFORMAT_RGB888, strip.row(0),
                      strip.width() * static_cast<int>(sizeof(Pixel)), surface->format->format, to, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void copy_strip_texture(int w, int h) {
    draw_strip_canvas(w);
    if (strip_texture) {
        int tw = 0;
        SDL_QueryTexture(strip_texture, nullptr, nullptr, &tw, nullptr);
        if (tw != w) SDL_DestroyTexture(strip_texture), strip_texture = nullptr;
    }
    if (!strip_texture)
        strip_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w,
                                          scan::strip_height);
    if (!strip_texture) return;
    SDL_UpdateTexture(strip_texture, nullptr, strip.row(0), strip.width() * static_cast<int>(sizeof(Pixel)));
    SDL_Rect to{0, h - scan::strip_height, w, scan::strip_height};
    SDL_RenderCopy(renderer, strip_texture, nullptr, &to);
}

// The strip shown again: its band alone.
void show_strip() {
    if (!band || !window) return;
    if (texture) {
        texture_shown = false;
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->h < scan::strip_height) return;
    draw_strip_into(surface);
    SDL_Rect r{0, surface->h - scan::strip_height, surface->w, scan::strip_height};
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

// The window gains the band (a gamepad's first press): taller by it, unless the player sized it.
void gain_band() {
    if (band) return;
    band = true;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_SetWindowSize(window, w, h + scan::strip_height);
    }
    show_all();
}

// What the scanner says, done: keys queued, the choice said as it lights, the strip shown again.
void apply(const scan::Step& step) {
    if (!step.keys.empty()) push_keys(step.keys);
    if (!step.say.empty()) listen::say_now(step.say);
    if (step.changed) show_strip();
}

bool scanning() { return scan_settings().on; }

void switch_press(scan::Press what, bool from_pad) {
    if (!scanner) return;
    apply(scanner->press(what, seconds(), from_pad));
}

// A wait begins: new choices start the scan; none end it.
void scan_wait() {
    if (!scanner) return;
    if (choices().empty()) {
        if (scanner->active()) {
            scanner->end();
            show_strip();
        }
        return;
    }
    if (choices_number() == started_with) return;
    started_with = choices_number();
    wait_began = seconds();
    apply(scanner->start(choices(), seconds(), listen::speaking()));
}

// The time a wait may sleep, in milliseconds: until the scan's next step, or, while the scan waits for
// the voice to finish the screen's words, until the longest it waits for them (the end of the words
// wakes it before); -1: until an event.
int sleep_for() {
    if (!scanner || !scanner->active()) return -1;
    const double wake = scanner->waiting_words() ? wait_began + scan::most_words : scanner->wake();
    if (wake == scan::never) return -1;
    const double ms = std::ceil((wake - seconds()) * 1000.0);
    return ms < 0 ? 0 : static_cast<int>(ms);
}

std::vector<double> lateness;  // scan_timing.h's

// Time passed: the step that is due, and the words that were being said.
void scan_time() {
    if (!scanner || !scanner->active()) return;
    if (scanner->waiting_words() && (!listen::speaking() || seconds() - wait_began > scan::most_words))
        apply(scanner->words_said(seconds()));
    const double due = scanner->wake();
    if (seconds() + 0.001 < due) return;
    apply(scanner->tick(seconds()));
    if (lateness.size() >= 1000) lateness.erase(lateness.begin());
    lateness.push_back(seconds() - due);
}

void pad_press(scan::Pad button) {
    const scan::Press p = scan::pad_press(button, scanning());
    if (p == scan::Press::again) return listen::again();
    if (p == scan::Press::voice) return listen::voice();
    if (p == scan::Press::none) return;
    gain_band();
    switch_press(p, true);
}

}  // namespace

bool open_window(int width, int height, const char* title, int left, int top) {
    // The window surface in software; without this SDL puts it on OpenGL, slower to start, much larger.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The window's class (X) or application id (Wayland) names the desktop entry, so that a dock shows
    // the window under the entry's icon. SDL reads them from the environment; one the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", PISICA_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", PISICA_APP_ID, 0);
    if (!start_video()) return false;
    // Scanning from the start: the window has the strip's band below the picture from its opening.
    band = scan_settings().on;
    scanner = std::make_unique<scan::Scanner>(scan::Scanner::Settings{
        scan_settings().on, scan_settings().step, scan_settings().debounce, scan_stopped_words()});
    started_with = -1;
    const int window_height = band ? height + scan::strip_height : height;
    // Hidden until it has a way to show the canvas: making a renderer may make the window anew.
    window = SDL_CreateWindow(title, left, top, width, window_height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !can_show(width, height)) {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        window = nullptr, renderer = nullptr, texture = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    set_icon();
    // The surface's view as it opens: one to one, so that its first picture is the plain copy.
    surface_view = fit(width, height, width, height);
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    if (atspi::on()) start_screen_reader(title);
    // Whether the desktop wants a screen reader, and whether one runs, is asked and then followed on the
    // watcher's thread: its first answer starts the bridge, its later ones follow the desktop.
    if (!a11y_event && (a11y_event = SDL_RegisterEvents(1)) != static_cast<Uint32>(-1)) a11y_status::watch(a11y_changed);
    if (!speech_event) speech_event = SDL_RegisterEvents(1);
    listen::speaker(speech::dispatcher(speech_news), tell);
    // The window is mapped by now, and its first exposure is queued. The core shows the whole canvas
    // as soon as this returns, so answering that exposure too would only paint it all again.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

const std::vector<double>& scan_lateness() { return lateness; }

void present(const Canvas& canvas, Rect changed) {
    if (!window) return;
    changed = canvas.clip(changed);
    if (texture) {
        if (!changed.empty()) show_texture(canvas, changed);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const int ph = picture_height(surface->h);
    const View v = fit(canvas.width(), canvas.height(), surface->w, ph);
    bool whole = false;
    if (v != surface_view || repaint) {
        // A new size (resized, maximised, full screen) or a repaint: black around the picture, and all of
        // the picture.
        surface_view = v;
        repaint = false;
        for (const Rect& a : around(v, {0, 0, surface->w, surface->h})) {
            const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
            if (!a.empty()) SDL_FillRect(surface, &r, black);
        }
        changed = canvas.bounds();
        whole = true;
    }
    Rect area = on_screen(v, changed);
    if (!area.empty() && !canvas.blank() && v.scale != 1) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        draw_into(surface, canvas, v, area);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else if (!area.empty()) {
        const int w = area.x1 - area.x0, h = area.y1 - area.y0;
        SDL_Rect r{area.x0, area.y0, w, h};
        if (canvas.blank()) {
            // All black: painted so without reading the canvas, whose pages stay untouched.
            SDL_FillRect(surface, &r, black);
        } else {
            // One to one: the changed rectangle converted straight into the surface.
            if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
            const Pixel* from = canvas.row(changed.y0) + changed.x0;
            auto* to = static_cast<unsigned char*>(surface->pixels) + area.y0 * surface->pitch +
                       area.x0 * surface->format->BytesPerPixel;
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, from, canvas.width() * static_cast<int>(sizeof(Pixel)),
                              surface->format->format, to, surface->pitch);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
    }
    if (whole) {
        if (band) draw_strip_into(surface);
        SDL_UpdateWindowSurface(window);
    } else if (!area.empty()) {
        SDL_Rect r{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_UpdateWindowSurfaceRects(window, &r, 1);
    }
}


void wait_for_key() {
    for (;;) {
        // Every event there is, before the window is shown again: a close request behind a run of
        // exposures ends the game at once, the exposures cost one showing, not one each, and keys typed
        // ahead make no wait.
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        scan_time();
        if (key_waiting()) return;
        listen::waiting();
        // The scan starts once the voice has been handed the screen's words, so that it waits for them.
        scan_wait();
        show_window_texture();
        // The pads are looked for once the first picture is on the screen, never before it.
        gamepad::at_wait();
        const int sleep = sleep_for();
        const bool got = sleep < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, sleep) != 0;
        if (got) {
            handle(e);
        } else if (sleep < 0) {
            SDL_Delay(10);  // the event queue failed; do not spin
            continue;
        }
    }
}

void close_window() {
    // The window leaves the screen at once; it and SDL go with the process. Under X, a key that comes
    // during a wait makes SDL send a wake-up event to the window over a second connection of its own.
    // If the window were destroyed while that event is still on its way (the key that ends the game,
    // then this), the server would answer BadWindow, and SDL_Quit would read it and Xlib end the
    // program with status 1 after a game that ended well.
    if (window) SDL_HideWindow(window);
    window = nullptr, renderer = nullptr, texture = nullptr;
}

}  // namespace bgi::platform
