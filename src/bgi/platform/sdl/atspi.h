// atspi.h — the desktop's screen reader on Linux (AT-SPI, through ATK and its bridge), for the SDL
// backend.
//
// The window becomes an application that a screen reader such as Orca follows: a frame holding the
// game's screen, an object of role terminal whose text is a transcript of every screen's words, each
// wait's new words appended to it, its caret then at the start of the line to answer (what a braille
// display shows). The backend starts it only when the desktop asks for a screen reader
// (a11y_status.h): then, at run time, ATK, GLib and the bridge are loaded; until then nothing is, and
// every call here costs one test.
#ifndef PISICA_BGI_ATSPI_H
#define PISICA_BGI_ATSPI_H

#include "core.h"
#include "listener.h"
#include "x11_keys.h"

namespace bgi::atspi {

// Loads ATK and the bridge and starts serving the accessibility bus on a thread of its own; a start
// after closegraph (a window opened anew) gives the application a new frame and screen. The window is
// named `title`. Nothing is asked here: the backend starts it once a11y_status.h says a screen reader
// is wanted, at the window's opening or later.
void start(const char* title);
// Whether start found its libraries; every call below needs it.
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
