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
// The window opened, with its title, or goes: the voice's messages are shown over it.
void opened(HWND window, const std::wstring& title);

}  // namespace speech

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
