// platform.h — the seam between the core and a platform: the few calls a backend fills in.
//
// The core draws every pixel into its canvas and keeps the key queue. A backend only:
//   1. opens a window whose drawing area is the canvas' size, with its title, at (left, top);
//   2. shows the canvas: the changed rectangle after each drawing call, on screen by the next wait for a
//      key at the latest; all of it on a repaint; in a
//      window the player made larger or smaller, as scale.h's view says (whole scale, centred on black);
//   3. turns the platform's key events into bytes of the key queue (push_key) and waits without spinning;
//   4. where the player can close the window, ends the program with status 0 (window_closed) when they
//      do, also mid-wait;
//   5. reports a window it could not open by returning false from open_window;
//   6. adds the platform's listeners (listen/listener.h): whoever hears the screen there (an
//      accessibility bridge, the page's live region, the game's voice over the system's speech service,
//      voice.h). The core tells them when the window opens and as it closes; the backend calls
//      listen::waiting() where it truly waits (its key queue and the platform's own both empty: keys
//      typed ahead make no wait), and tells them of the rest: the voice's keys F2 (voice.toggle) and F3 (listen::again), which never reach
//      the game, and a screen reader running beside it (listen::screen_reader). A listener is handed
//      only what is new to it; a port that adds none pays nothing;
//   7. where it can, offers each wait's choices (core.h's choices()) to players who cannot press the
//      keys: a scanner (scan/scanner.h) on its clock, driven by a switch's or a gamepad's presses, its
//      strip (scan/strip.h) shown beside the canvas, never over it. A port that offers none loses
//      nothing: keys work as ever.
// A new port is a folder of its own, platform/<name>/, holding everything about its platform; it starts
// from platform/template/platform_template.cpp, which holds these four calls, each with its contract. It
// takes core/arguments.cpp for the command line (arguments.h), unless its main gets the arguments in some
// other form than the bytes of the names they give, as on Windows.
#ifndef PISICA_BGI_PLATFORM_H
#define PISICA_BGI_PLATFORM_H

#include "canvas.h"

namespace bgi::platform {

bool open_window(int width, int height, const char* title, int left, int top);
void present(const Canvas& canvas, Rect changed);
// Returns once at least one key has been queued. Never returns when the window is closed instead.
void wait_for_key();
void close_window();

}  // namespace bgi::platform

#endif
