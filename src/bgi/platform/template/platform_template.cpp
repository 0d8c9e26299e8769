// platform_template.cpp — what a new backend fills in: copy this folder to platform/<name>/, and this
// file to platform_<name>.cpp.
//
// Platform:     <the system and its window or screen>
// Limitations:  <what the port does not do: keys it cannot give, a window it cannot place...>
// Dependencies: <the libraries it links, and where they come from>
//
// The core draws every pixel into its canvas and keeps the key queue (core.h, keycodes.h); a backend
// only shows the canvas and feeds the queue. This file is compiled with the others, and linked into
// no program.
#include "core.h"
#include "listener.h"
#include "platform.h"

namespace bgi::platform {

// Opens the one window: a drawing area of width x height pixels, with `title`, its top-left corner at
// (left, top) where the system lets the program place it. Returns false when no window can be shown
// (no display): the game then says so and ends. The core calls present() with the whole canvas as soon
// as this returns true, then opens every listener. Add the platform's listeners here (listener.h: an
// accessibility bridge, listen::add(bridge)), and give the system's speech service to the game's voice,
// a bgi::Speaker (voice.h) that never waits on the service: listen::speaker(speaker, tell). The core owns
// the voice and turns it on when the program asked for it from the start. Each listener is told the
// words new to it at every wait, and close() as the window goes. Where the system says whether a screen
// reader runs, tell it: listen::screen_reader(runs), now and at each change.
bool open_window(int width, int height, const char* title, int left, int top) {
    (void)width, (void)height, (void)title, (void)left, (void)top;
    return false;
}

// Shows the rectangle `changed` of the canvas (already inside it). It must be on screen by the time the
// game next waits for a key, at the latest: show it here, at once, or note it here and show what changed
// as wait_for_key begins (the way to go where each present costs the whole window). Read the pixels through canvas.row(y); while canvas.blank(), every pixel is
// black and may be painted so without reading them. Repaint from canvas() whenever the system asks.
// Where the window can take another size than the canvas' (resized, full screen, a high-DPI display),
// show the view that scale.h's fit gives for its drawing area: the part on_screen(view, changed), its
// pixels from draw_view, black around the picture.
void present(const Canvas& canvas, Rect changed) { (void)canvas, (void)changed; }

// Waits, without spinning, until at least one key has been queued (push_key): a character as its
// Latin-1 byte; a key without one as 0 and its key::Code; any other key queues nothing. Keys that come
// while nobody waits are queued too, in order. The voice's keys are the layer's, never queued: F2 calls
// listen::voice(), F3 listen::again(). When the player closes the window, call window_closed(),
// which never returns.
void wait_for_key() {
    while (!key_waiting()) {
        // Keys the platform already holds go to the queue first (keys typed ahead make no wait); then,
        // the queue still empty, before sleeping, the listeners hear the wait's words: listen::waiting().
        // Sleep in the system's event wait, then turn each key event into push_key calls.
    }
}

// Takes the window off the screen; the core opens another with open_window if the game asks for one.
void close_window() {}

}  // namespace bgi::platform
