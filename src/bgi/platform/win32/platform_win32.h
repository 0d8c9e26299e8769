// platform_win32.h — what the Win32 backend's files share: the window (platform_win32.cpp), its console
// (console_win32.cpp), its screen as UI Automation shows it to a screen reader (platform_win32_uia.cpp),
// and its voice (speech_win32.cpp). Windows only.
#ifndef PISICA_BGI_PLATFORM_WIN32_H
#define PISICA_BGI_PLATFORM_WIN32_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace bgi {
class Speaker;
}
#include "scanner.h"

namespace bgi::platform {

// A function of `module` found by its name, as the type it is; null where the module lacks it.
template <class Function>
Function from(HMODULE module, const char* name) {
    FARPROC f = module ? GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(f));
}

// A DLL of the system's own folder, loaded by its full path: never a file of that name beside the
// program. Null when it cannot be.
inline HMODULE system_library(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + 1 + lstrlenW(name) >= MAX_PATH) return nullptr;
    path[n] = L'\\';
    lstrcpyW(path + n + 1, name);
    return LoadLibraryW(path);
}

// The console (console_win32.cpp): what the program writes shows as UTF-8 while it runs; and a console
// that Windows made for the program alone is let go as the window opens.
void utf8_console();
void release_own_console();
// Whether the program let its own console go: what it writes there reaches no one.
bool console_released();

namespace speech {

// The game's voice's speech service, SAPI 5 (speech_win32.cpp), which the core's voice speaks through,
// and how it tells the player its messages.
Speaker& speaker();
void tell(const std::string& message);
// The window opened, with its title: the voice's notices, shown beside it, carry it.
void opened(HWND window, const std::wstring& title);

}  // namespace speech

namespace scan_strip {

// The wait's choices, offered one by one (scan_win32.cpp). The window was made: scanning takes the
// program's settings, the strip is part of the window from the start with --switch.
void opened(HWND window);
void closed();
// The strip's height in canvas pixels at scale 1 (0 while it is no part of the window), and in the client
// area's pixels for a client area of this size.
int band_rows();
int band_pixels(int client_width, int client_height);
// A key's press (WM_KEYDOWN; `repeat`: the key held): true when it is a switch's, which never reaches
// the game. WM_CHAR of a switch's key: true, to be dropped.
bool key_down(WPARAM vk, bool repeat);
bool character(WPARAM c);
// A click in the window: the first switch.
void click();
// A gamepad's press (gamepad_win32.cpp).
void pad(bgi::scan::Pad button);
// Before each sleep of the wait: the scanner started or ended for the wait's choices; the longest the
// sleep may last (INFINITE: until a message). After it: the scan's step, when due.
DWORD before_wait();
void woke();
// WM_PAINT: the strip, in its band.
void paint(HDC dc);

}  // namespace scan_strip

namespace gamepad {

// XInput's pads (gamepad_win32.cpp). WM_DEVICECHANGE: a pad may have come or gone.
void devices_changed();
// Before each sleep of the wait: the longest it may last for the pads (INFINITE with none connected);
// the first call, and the first after a change of devices, looks for pads. After the sleep: the pads'
// presses, handed to the strip.
DWORD timeout();
void poll();

}  // namespace gamepad

namespace uia {

// The window opened, with its title (the screen's name when the program gave it none).
void opened(HWND window, const std::wstring& title);
// WM_GETOBJECT: true, with the answer, when UI Automation asks for the window's provider; false for any
// other request, which DefWindowProc answers.
bool answer(WPARAM wparam, LPARAM lparam, LRESULT& result);
// The window goes: the clients are told, and the provider answers no more.
void closing();

}  // namespace uia
}  // namespace bgi::platform

#endif
