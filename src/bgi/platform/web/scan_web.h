// scan_web.h — the page's choices: scanning for one or two switches, and gamepads, over the
// platform-free scanner (scan/scanner.h). The backend's wait sleeps here, so that the scan's steps wake
// it as a key does; the page (web/scan.js) shows the strip and turns its switches and pads into presses.
//
// What the page sees of the module, beside platform_web.cpp's:
//   Module.press(code)        a press: 0-15 a gamepad's button or direction (scanner.h's Pad, in its
//                             order), 100 the first switch (Space, Enter, a click or a tap), 101 the second
//                             (Tab); it wakes the wait
//   Module.scanSet(on, step)  scanning on or off, its step in seconds, from now on (the page's toggle)
//   Module.onScan(shown, lit, choices, module)
//                             the strip as it is to be shown: shown false hides it; lit the lit choice's
//                             index (-1 none); choices [{keys: [bytes], words: "Da"}] in the order offered
#ifndef PISICA_BGI_PLATFORM_WEB_SCAN_WEB_H
#define PISICA_BGI_PLATFORM_WEB_SCAN_WEB_H

#include <string>

namespace bgi::platform::web_scan {

// What the scan needs of the rest of the backend.
struct Hooks {
    bool (*voice_on)();                       // the game's voice speaks
    void (*say)(const std::string& words);    // said at once, cutting off what is being said
    void (*toggle_voice)();                   // F2, from a pad's Y
};

// The canvas is open: the page's calls are in place; the scan takes the program's settings.
void opened(const Hooks& hooks);
// One sleep of the backend's wait: the scanner started for the wait's choices (or ended without), then
// asleep until a key, a command, a press or the scan's next step; the presses and the step carried out.
void wait();
// The game closed its window: the strip is hidden.
void closed();

}  // namespace bgi::platform::web_scan

#endif
