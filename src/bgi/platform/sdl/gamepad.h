// gamepad.h — gamepads on the SDL port, through SDL's GameController API (its mapping database knows the
// pads players own), with hot-plug.
//
// Nothing of it is started before the window's first picture is shown and the game waits (at_wait()),
// and SDL's subsystem only when a pad may be there: a joystick's device under /dev/input at that first
// wait, or a device that comes later (a thread of its own sleeps on /dev/input with inotify and wakes the
// game's thread only then). So a player without a pad pays no start-up, no memory and no CPU for it;
// while a pad is connected, SDL polls it (its event wait sleeps a millisecond at a time).
// Events come while the window has no focus (SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS) where the
// desktop lets a program read the pad then: X11 and most Wayland desktops do.
//
// For tests only: with PISICA_TEST_PAD naming a file (a FIFO), a thread reads lines from it and the port
// plays them with SDL's virtual game controller: "attach", "detach", "down BUTTON", "up BUTTON",
// "axis AXIS VALUE" (SDL's names: a, b, x, y, dpup, rightshoulder...; leftx, lefty).
#ifndef PISICA_BGI_SDL_GAMEPAD_H
#define PISICA_BGI_SDL_GAMEPAD_H

#include <SDL.h>

#include "scanner.h"

namespace bgi::gamepad {

// At every wait, after the picture is shown: the first one starts the watcher, and the subsystem when a
// pad's device is there (or a test's pad is asked for); later ones do nothing.
void at_wait();
// An event of the pads': a pad connected or gone is opened or closed; a button pressed, or the left stick
// pushed past its dead zone, is told in `pressed`. Returns true when the event was a press.
bool handle(const SDL_Event& e, scan::Pad& pressed);
// Whether a pad is connected now.
bool connected();

}  // namespace bgi::gamepad

#endif
