// atspi.h — the desktop's screen reader on Linux (AT-SPI, through ATK and its bridge), for the SDL
// backend.
//
// The window becomes an application that a screen reader such as Orca follows: a frame holding the
// game's screen, an object of role terminal whose text is a transcript of every screen's words, each
// wait's new words appended to it. Only when the desktop asks for a screen reader (its accessibility
// bus says so) are ATK, GLib and the bridge loaded, at run time; otherwise nothing is loaded and every
// call here costs one test.
#ifndef PISICA_BGI_ATSPI_H
#define PISICA_BGI_ATSPI_H

#include "core.h"
#include "listener.h"
#include "x11_keys.h"

namespace bgi::atspi {

// Asks the session bus whether the desktop wants a screen reader (never when NO_AT_BRIDGE=1), and if
// so loads ATK and the bridge and starts serving the accessibility bus on a thread of its own. The
// window is named `title`.
void start(const char* title);
// Whether start found a screen reader wanted and its libraries; every call below needs it.
bool on();

// What the listener hears at a wait: appended to the transcript, a new screen after the ones before.
void hear(const News& news);
// The window closes: its frame and screen become defunct (no longer showing), and the screen reader is
// told, waited for half a second at most. A start that follows (a window opened anew) gives the
// application a new frame and screen.
void close();
// The window's place on the desktop and its size, in screen pixels, for the text's extents.
void place(int x, int y, int width, int height);
// A key pressed or released, for the screen reader first; true when it took the key, which then
// never reaches the game.
bool key(const X11Key& key);

}  // namespace bgi::atspi

#endif
