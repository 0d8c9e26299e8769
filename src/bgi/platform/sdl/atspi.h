// atspi.h — the desktop's screen reader on Linux (AT-SPI, through ATK and its bridge), for the SDL
// backend.
//
// The window becomes an application that a screen reader such as Orca follows: a frame holding the
// game's screen, an object of role terminal whose text is a transcript of every screen's words, each
// wait's new words appended to it. Only when the desktop asks for a screen reader (its accessibility
// bus says so) are ATK, GLib and the bridge loaded, at run time. Asking costs something at each window's
// first opening: libdbus is loaded (where a session bus is there), a private connection to the session
// bus is made, and up to two calls wait for the accessibility bus's answer, half a second each at most
// (only when it never answers; a desktop without it answers at once that it is not there). When the
// answer is no, nothing else is loaded, and every call here costs one test.
#ifndef PISICA_BGI_ATSPI_H
#define PISICA_BGI_ATSPI_H

#include "core.h"
#include "listener.h"
#include "x11_keys.h"

namespace bgi::atspi {

// Asks the session bus whether the desktop wants a screen reader (a11y_status.h; never when
// NO_AT_BRIDGE=1), and if so loads ATK and the bridge and starts serving the accessibility bus on a
// thread of its own. The window is named `title`. Once started, a start that follows (a window opened
// after closegraph) asks nothing and gives the application a new frame and screen.
void start(const char* title);
// Whether start found a screen reader wanted and its libraries; every call below needs it.
bool on();

// What the listener hears at a wait: appended to the transcript, a new screen after the ones before.
void hear(const News& news);
// The window closes: its frame and screen become defunct (no longer showing), and the screen reader is
// told, waited for half a second at most.
void close();
// The window's place on the desktop and its size, in screen pixels, for the text's extents.
void place(int x, int y, int width, int height);
// A key pressed or released, for the screen reader first; true when it took the key, which then
// never reaches the game.
bool key(const X11Key& key);

}  // namespace bgi::atspi

#endif
