// console_win32.cpp — the Win32 program's console: what it writes, and whose console it is. Part of the
// Win32 backend (platform_win32.cpp).
#include <cstdio>
#include <cstdlib>

#include "platform_win32.h"

namespace bgi::platform {

// What the program writes is UTF-8 (its messages in every language): the console shows it as such while
// the program runs, and gets its own code page back when the program ends.
void utf8_console() {
    static const UINT console_page = GetConsoleOutputCP();
    if (console_page != 0 && console_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { SetConsoleOutputCP(console_page); });
}

// The program is a console program, and stays one: started from a command prompt, the prompt waits for
// it, shows what it prints, takes its exit status, and `pisica.exe > out.txt` captures its output. (A
// GUI program that attached to its parent's console would give the prompt back at once and print over
// it, and its status would be lost.) Started from Explorer or the Start menu, though, Windows makes a
// console for it alone: when no other process shares the console, the game lets it go, and the console
// window closes. Standard streams redirected to a file or a pipe are not the console's and stay as they
// are.
namespace {
bool released = false;
}  // namespace

void release_own_console() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1 && FreeConsole()) released = true;
}

bool console_released() { return released; }

}  // namespace bgi::platform

#if defined(__GLIBCXX__)
// An exception that nobody catches ends the program through this handler. libstdc++'s own names the
// exception's type, and for that alone carries a whole C++ name demangler into the static program
// (some 45 KB); defined here, it is this one that links, and it only says so and aborts.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::fputs("pisica: an error ended the program\n", stderr);
    std::abort();
}
}  // namespace __gnu_cxx
#endif
