// platform_win32.cpp — the Win32 backend: a window of its own on the Windows desktop, over GDI.
//
// Platform:     Windows (the desktop; also Wine). Built by mingw-w64 or MSVC, as a console program so
//               that a start that failed can say so on standard output; the console is let go when no
//               one else uses it (see release_own_console).
// Limitations:  keys arrive as Latin-1 bytes: characters above 255 queue nothing. The window is neither
//               resizable nor scaled: one canvas pixel is one screen pixel.
// Dependencies: user32 and gdi32 only; the program links statically and needs nothing installed.
//
// The canvas' pixels (0x00RRGGBB) are already a top-down 32-bit DIB, so they go to the screen as they
// are, with SetDIBitsToDevice. The wait for a key sleeps in GetMessage. Closing the window ends the
// process at once with status 0, and closegraph leaves the window to the process' end as well: neither
// destroys it, since under Wine destroying a window waits two seconds for a window manager that may not
// be there. The window takes the program's icon (resource 1) when the program carries one.
//
// The program's arguments (arguments.h) come from the wide command line, split as the C runtime splits
// it, and go to the game as UTF-8: main's own argv is in the ANSI code page, which loses letters. A file
// they name is opened by its wide name (the wchar_t overload that mingw-w64's libstdc++ and MSVC give
// file streams; std::filesystem::path would do the same at some 40 KB more).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

#include "arguments.h"
#include "core.h"
#include "keycodes.h"
#include "platform.h"

namespace bgi::platform {
namespace {

HWND window = nullptr;
const wchar_t* const class_name = L"pisica";
const DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// The icon group that the program's resources hold (packaging/windows/pisica.rc.in).
const int icon_resource = 1;

// Copies the canvas' rectangle r (already clipped) to the window at the same place.
void blit(HDC dc, const Canvas& canvas, Rect r) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (canvas.blank()) {
        // All black: painted so without reading the canvas, whose pages stay untouched.
        PatBlt(dc, r.x0, r.y0, w, h, BLACKNESS);
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = canvas.width();  // the row stride
    info.bmiHeader.biHeight = -h;           // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The DIB handed over starts at the rectangle's first row and holds just its rows, so the source
    // rows are counted from 0 whichever way up the call counts them.
    const Pixel* rows = canvas.row(r.y0);
    SetDIBitsToDevice(dc, r.x0, r.y0, static_cast<DWORD>(w), static_cast<DWORD>(h), r.x0, 0, 0,
                      static_cast<UINT>(h), rows, &info, DIB_RGB_COLORS);
}

// The keys without a character: the byte 0, then this code; 0 for a key that is not one of them. The
// keypad's keys with Num Lock off arrive as the keys they stand for (VK_CLEAR for its centre).
int extended_code(WPARAM vk) {
    switch (vk) {
        case VK_HOME: return key::home;
        case VK_UP: return key::up;
        case VK_PRIOR: return key::page_up;
        case VK_LEFT: return key::left;
        case VK_CLEAR: return key::centre;
        case VK_RIGHT: return key::right;
        case VK_END: return key::end;
        case VK_DOWN: return key::down;
        case VK_NEXT: return key::page_down;
        case VK_INSERT: return key::insert;
        case VK_DELETE: return key::del;
        default: return vk >= VK_F1 && vk <= VK_F9 ? key::f1 + static_cast<int>(vk - VK_F1) : 0;
    }
}

// The characters that become a byte: Latin-1's printable ones, and Backspace, Tab, Enter and Esc.
void character(WPARAM c) {
    if (c == key::backspace || c == key::tab || c == key::enter || c == key::escape || (c >= 0x20 && c <= 0xFF && c != 0x7F))
        push_key(static_cast<unsigned char>(c));
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Rect dirty = canvas().clip({ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
            if (!dirty.empty()) blit(dc, canvas(), dirty);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the canvas covers the whole client area
        case WM_CHAR:
            character(wparam);
            return 0;
        case WM_KEYDOWN:
            if (int code = extended_code(wparam)) {
                push_key(0);
                push_key(static_cast<unsigned char>(code));
            }
            return 0;
        case WM_CLOSE:
            window_closed();
        default:
            return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

// The title's bytes are Latin-1 characters, as the keys are.
std::wstring widen(const char* s) {
    std::wstring w;
    for (; *s; ++s) w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
    return w;
}

// The program is a console program, and stays one: started from a command prompt, the prompt waits for
// it, shows what it prints, takes its exit status, and `pisica.exe > out.txt` captures its output. (A
// GUI program that attached to its parent's console would give the prompt back at once and print over
// it, and its status would be lost.) Started from Explorer or the Start menu, though, Windows makes a
// console for it alone: when no other process shares the console, the game lets it go, and the console
// window closes. Standard streams redirected to a file or a pipe are not the console's and stay as they
// are.
void release_own_console() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

// The program's icon at the size the system asks for (the small one for the title bar), or Windows'
// own when the program carries none.
HICON program_icon(HINSTANCE instance, int size_metric) {
    const int size = GetSystemMetrics(size_metric);
    HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
    return icon ? static_cast<HICON>(icon) : LoadIcon(nullptr, IDI_APPLICATION);
}

}  // namespace

bool open_window(int width, int height, const char* title, int left, int top) {
    release_own_console();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = program_icon(instance, SM_CXICON);
    wc.hIconSm = program_icon(instance, SM_CXSMICON);
    wc.lpszClassName = class_name;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    // (left, top) is the window's own corner; its client area, the canvas, is width x height.
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, window_style, FALSE);
    window = CreateWindowW(class_name, widen(title).c_str(), window_style, left, top, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    UpdateWindow(window);
    return true;
}

void present(const Canvas& canvas, Rect changed) {
    if (!window) return;
    changed = canvas.clip(changed);
    if (changed.empty()) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    blit(dc, canvas, changed);
    ReleaseDC(window, dc);
    GdiFlush();
}

void wait_for_key() {
    while (!key_waiting()) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) window_closed();  // WM_QUIT: the session is ending
        if (got == -1) {
            Sleep(10);  // the message queue failed; do not spin
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The window stays until the process ends, which takes it with it, as a close does.
void close_window() { window = nullptr; }

}  // namespace bgi::platform

namespace bgi {
namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The command line's arguments after the program's name, split as the C runtime splits them: blanks
// part them, except between double quotes; 2n backslashes before a quote are n backslashes and the quote
// opens or closes, 2n + 1 are n backslashes and a quote; a doubled quote inside quotes is one quote.
std::vector<std::wstring> split(const wchar_t* p) {
    // The program's name: up to the next quote when it starts with one, else up to a blank.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && !blank(*p)) ++p;
    }
    std::vector<std::wstring> words;
    for (;;) {
        while (blank(*p)) ++p;
        if (!*p) return words;
        std::wstring word;
        bool quoted = false;
        while (*p && (quoted || !blank(*p))) {
            if (*p == L'\\') {
                std::size_t n = 0;
                while (p[n] == L'\\') ++n;
                word.append(p[n] == L'"' ? n / 2 : n, L'\\');
                p += n;
                if (*p == L'"' && n % 2) word += *p++;
            } else if (*p == L'"') {
                if (quoted && p[1] == L'"') {
                    word += L'"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                word += *p++;
            }
        }
        words.push_back(word);
    }
}

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), size, nullptr, nullptr);
    return s;
}

std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), size);
    return w;
}

}  // namespace

void open_file(std::ifstream& file, const std::string& name) { file.open(wide(name).c_str()); }

std::vector<std::string> arguments(int, char**) {
    std::vector<std::string> result;
    for (const std::wstring& word : split(GetCommandLineW())) result.push_back(utf8(word));
    return result;
}

}  // namespace bgi
