// platform_win32.cpp — the Win32 backend: a window of its own on the Windows desktop, over GDI.
//
// Platform:     Windows (the desktop; also Wine). Built by mingw-w64 or MSVC, as a console program so
//               that a start that failed can say so on standard output; the console is let go when no
//               one else uses it (console_win32.cpp).
// Limitations:  keys arrive as Latin-1 bytes: characters above 255 queue nothing. Wine's speech is stubs:
//               there the voice says once that it cannot speak, and the game plays on.
// Keys:         F11 and Alt+Enter switch full screen on and off: the window without its frame over the
//               whole of its own monitor, at the desktop's resolution (no change of display mode).
//               Neither queues a byte (Alt+Enter is a system key, which types nothing). Alt+F4 closes.
//               F2 turns the game's voice on and off, F3 says the current screen again (voice.h);
//               neither reaches the game.
// Size:         the window may be resized or maximised; the canvas is shown at the largest whole scale
//               that fits its client area, centred on black, each pixel an exact block, or scaled down
//               with its aspect when the area is smaller (scale.h). The program's manifest
//               (packaging/windows/pisica.manifest) makes it per-monitor DPI aware (v2): Windows never
//               stretches its window. It opens with its client area at the display's whole scale (x2 at
//               200 %, x1 at 100 %, 125 % and 150 %) where that fits the work area, else the largest that
//               does, and takes the same rule again when moved to a monitor of another DPI.
// Dependencies: user32 and gdi32 only; the program links statically and needs nothing installed. The
//               calls of Windows 10 for a window's DPI are looked up when the program starts, so that it
//               still runs where they are missing (there, at the system's DPI). A screen reader reads
//               the screen through UI Automation (platform_win32_uia.cpp), whose DLLs are loaded only
//               when one asks; the voice speaks through SAPI 5 (speech_win32.cpp), whose COM (ole32.dll)
//               is loaded only when the voice first comes on; gamepads are read through XInput
//               (gamepad_win32.cpp), loaded from the system's folder at the first wait.
//
// The canvas' pixels (0x00RRGGBB) are already a top-down 32-bit DIB, so at scale 1 they go to the screen
// as they are, with SetDIBitsToDevice; at any other scale draw_view writes the changed part into a band
// of rows at a time, which goes the same way. The wait for a key sleeps in GetMessage. Closing the window
// ends the process at once with status 0. closegraph destroys the window, so that a program that runs on
// after it keeps no window that answers nothing. (Under Wine with no window manager, taking a framed
// window off the screen waits two seconds for the manager's answer; with one, as on every desktop, it is
// at once.) The window takes the program's icon (resource 1) when the program carries one.
//
// The backend's other files: the program's arguments and the files they name (arguments_win32.cpp), its
// console (console_win32.cpp), the screen for UI Automation (platform_win32_uia.cpp), the voice
// (speech_win32.cpp), the wait's choices for a switch or a gamepad and their strip (scan_win32.cpp), the
// pads (gamepad_win32.cpp, xinput_map.h). While the scan has a step to come, or a pad is connected, the
// wait sleeps in MsgWaitForMultipleObjectsEx until then at most, instead of GetMessage.
#include <algorithm>
#include <string>

#include "core.h"
#include "keycodes.h"
#include "listener.h"
#include "platform.h"
#include "platform_win32.h"
#include "scale.h"
#include "utf8.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace bgi::platform {
namespace {

HWND window = nullptr;
const wchar_t* const class_name = L"pisica";
const DWORD window_style = WS_OVERLAPPEDWINDOW;
// The icon group that the program's resources hold (packaging/windows/pisica.rc.in).
const int icon_resource = 1;
int canvas_width = 0, canvas_height = 0;  // the window's size at scale 1
bool full_screen = false;
WINDOWPLACEMENT windowed{};  // where the window was before full screen
Pixel band[16384];           // rows of a scaled picture on their way to the screen (64 KB, zeroed by the loader)

// Windows 10's calls for a window's DPI, where the system has them.
template <class Function>
Function from_user32(const char* name) {
    return from<Function>(GetModuleHandleW(L"user32.dll"), name);
}
const auto dpi_for_window = from_user32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
const auto adjust_for_dpi = from_user32<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");

int dpi_of(HWND hwnd) {
    if (dpi_for_window) return static_cast<int>(dpi_for_window(hwnd));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The window's outer rectangle, at (left, top), for a client area of the canvas at the whole scale that
// a display of `dpi` asks for and `monitor`'s work area has room for.
RECT window_rect(int dpi, HMONITOR monitor, int left, int top) {
    RECT frame{0, 0, 0, 0};
    if (adjust_for_dpi)
        adjust_for_dpi(&frame, window_style, FALSE, 0, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&frame, window_style, FALSE, 0);
    const int frame_w = frame.right - frame.left, frame_h = frame.bottom - frame.top;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    int room_w = canvas_width, room_h = canvas_height;
    if (GetMonitorInfoW(monitor, &info)) {
        room_w = info.rcWork.right - info.rcWork.left - frame_w;
        room_h = info.rcWork.bottom - info.rcWork.top - frame_h;
    }
    // With the strip (scan_win32.cpp), the window is taller by its band.
    const int tall = canvas_height + scan_strip::band_rows();
    const int s = window_scale(dpi, canvas_width, tall, room_w, room_h);
    return {left, top, left + canvas_width * s + frame_w, top + tall * s + frame_h};
}

// The view of the canvas in the window's client area as it is now.
View current_view() {
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    // The strip's band, when there is one, stands under the picture.
    const int band = scan_strip::band_pixels(client.right, client.bottom);
    return fit(canvas().width(), canvas().height(), client.right, client.bottom - band);
}

// Shows the client area's rectangle `area`, within the picture, as the view `v` shows the canvas.
void show_area(HDC dc, const Canvas& canvas, const View& v, Rect area) {
    if (area.empty()) return;
    const int w = area.x1 - area.x0, h = area.y1 - area.y0;
    if (canvas.blank()) {
        // All black: painted so without reading the canvas, whose pages stay untouched.
        PatBlt(dc, area.x0, area.y0, w, h, BLACKNESS);
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (v.scale == 1) {
        // The canvas' own rows. The DIB handed over starts at the rectangle's first row and holds just
        // its rows, so the source rows are counted from 0 whichever way up the call counts them.
        const int x = area.x0 - v.picture.x0, y = area.y0 - v.picture.y0;
        info.bmiHeader.biWidth = canvas.width();  // the row stride
        info.bmiHeader.biHeight = -h;             // negative: the first row is the top one
        SetDIBitsToDevice(dc, area.x0, area.y0, static_cast<DWORD>(w), static_cast<DWORD>(h), x, 0, 0,
                          static_cast<UINT>(h), canvas.row(y), &info, DIB_RGB_COLORS);
        return;
    }
    // Scaled: a band of rows at a time; a row wider than the band goes in pieces.
    const int piece = std::min(w, static_cast<int>(sizeof band / sizeof band[0]));
    const int rows = std::max(1, std::min(h, static_cast<int>(sizeof band / sizeof band[0]) / piece));
    for (int x = area.x0; x < area.x1; x += piece) {
        const int pw = std::min(piece, area.x1 - x);
        info.bmiHeader.biWidth = pw;
        for (int y = area.y0; y < area.y1; y += rows) {
            const int n = std::min(rows, area.y1 - y);
            draw_view(canvas, v, {x, y, x + pw, y + n}, band, pw);
            info.bmiHeader.biHeight = -n;
            SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(pw), static_cast<DWORD>(n), 0, 0, 0,
                              static_cast<UINT>(n), band, &info, DIB_RGB_COLORS);
        }
    }
}

// A repaint of the client area's rectangle `dirty`: black around the picture, the picture within it.
void repaint(HDC dc, Rect dirty) {
    const View v = current_view();
    const Rect p = v.picture;
    for (const Rect& r : around(v, dirty))
        if (!r.empty()) PatBlt(dc, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, BLACKNESS);
    if (p.empty()) return;
    show_area(dc, canvas(), v, {std::max(dirty.x0, p.x0), std::max(dirty.y0, p.y0), std::min(dirty.x1, p.x1),
                                std::min(dirty.y1, p.y1)});
    scan_strip::paint(dc);
}

// Full screen: the window without its frame over its whole monitor; then back where it was.
void toggle_full_screen() {
    if (!full_screen) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        windowed.length = sizeof windowed;
        if (!GetWindowPlacement(window, &windowed) ||
            !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info))
            return;
        const RECT& m = info.rcMonitor;
        SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowPos(window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, window_style | WS_VISIBLE);
        SetWindowPlacement(window, &windowed);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    full_screen = !full_screen;
    InvalidateRect(window, nullptr, FALSE);
}

// Moved to a monitor of another DPI: the same rule as at the start, where Windows suggests; in full screen
// or maximised, the place Windows suggests (the new monitor's).
void dpi_changed(int dpi, const RECT& suggested) {
    RECT r = suggested;
    if (full_screen) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &info)) r = info.rcMonitor;
    } else if (!IsZoomed(window)) {
        r = window_rect(dpi, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), suggested.left, suggested.top);
    }
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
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

// Whether the system's screen reader setting is on: a screen reader runs beside the game.
bool screen_reader_runs() {
    BOOL reader = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &reader, 0) && reader;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
            if (!dirty.empty()) repaint(dc, dirty);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the canvas and the black around it cover the whole client area
        case WM_CHAR:
            if (scan_strip::character(wparam)) return 0;  // a switch's key
            character(wparam);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Enter; any other system key (Alt+F4...) is Windows' own.
            if (wparam != VK_RETURN) break;
            if (!(lparam & (1 << 30))) toggle_full_screen();  // once a press, not as it repeats
            return 0;
        case WM_SYSCHAR:
            if (wparam == '\r') return 0;  // Alt+Enter's character: nothing, not even a beep
            break;
        case WM_DPICHANGED:
            dpi_changed(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_LBUTTONDOWN:
            scan_strip::click();
            return 0;
        case WM_KEYDOWN:
            if (scan_strip::key_down(wparam, lparam & (1 << 30))) return 0;
            if (wparam == VK_F11) {
                if (!(lparam & (1 << 30))) toggle_full_screen();
                return 0;
            }
            // The voice's keys, the layer's own: once a press, and never the game's.
            if (wparam == VK_F2 || wparam == VK_F3) {
                if (!(lparam & (1 << 30))) wparam == VK_F2 ? listen::voice() : listen::again();
                return 0;
            }
            if (int code = extended_code(wparam)) {
                push_key(0);
                push_key(static_cast<unsigned char>(code));
            }
            return 0;
        case WM_DEVICECHANGE:
            gamepad::devices_changed();  // a pad may have come or gone (gamepad_win32.cpp)
            break;
        case WM_SETTINGCHANGE:
            if (wparam == SPI_SETSCREENREADER) listen::screen_reader(screen_reader_runs());
            break;
        case WM_GETOBJECT: {
            LRESULT answer = 0;
            if (uia::answer(wparam, lparam, answer)) return answer;
            break;
        }
        case WM_CLOSE:
            window_closed();  // the voice goes with the window (listen::gone), before the process ends
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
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
    wc.style = CS_HREDRAW | CS_VREDRAW;  // a new size repaints all: the picture moves, or scales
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
    const std::wstring wide_title = utf8::wide(title ? title : "");  // as every text is read (utf8.h)
    window = CreateWindowW(class_name, wide_title.c_str(), window_style, left, top, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    uia::opened(window, wide_title);
    scan_strip::opened(window);
    canvas_width = width, canvas_height = height;
    // Now that the window is on a monitor: that monitor's DPI gives the frame's size and the scale.
    RECT fitted = window_rect(dpi_of(window), MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), left, top);
    if (fitted.right - fitted.left != outer.right - outer.left || fitted.bottom - fitted.top != outer.bottom - outer.top)
        SetWindowPos(window, nullptr, left, top, fitted.right - fitted.left, fitted.bottom - fitted.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    UpdateWindow(window);
    speech::opened(window, wide_title);
    listen::speaker(speech::speaker(), speech::tell);
    listen::screen_reader(screen_reader_runs());
    return true;
}

void present(const Canvas& canvas, Rect changed) {
    if (!window) return;
    changed = canvas.clip(changed);
    if (changed.empty()) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    const View v = current_view();
    show_area(dc, canvas, v, on_screen(v, changed));
    ReleaseDC(window, dc);
    GdiFlush();
}

// One message, taken and handled; false when the queue has none (when `wait` is false) or failed.
bool handle_message(bool wait) {
    MSG msg;
    const BOOL got = wait ? GetMessageW(&msg, nullptr, 0, 0) : PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    if (wait && got == 0) window_closed();  // WM_QUIT: the session is ending
    if (!wait && got && msg.message == WM_QUIT) window_closed();
    if (got == 0 || got == -1) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

void wait_for_key() {
    for (;;) {
        // The messages there are first: keys typed ahead make no wait.
        while (handle_message(false)) {
        }
        scan_strip::woke();  // the scan's step that is due, and the pads
        if (key_waiting()) return;
        listen::waiting();  // what a screen reader is told changes as the game truly waits, and only then
        // While the scan has a step to come, or a pad is connected, the wait lasts until then at most
        // (scan_win32.cpp); else until a message comes.
        const DWORD timeout = scan_strip::before_wait();
        if (key_waiting()) return;
        if (timeout != INFINITE) {
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            continue;
        }
        if (!handle_message(true)) Sleep(10);  // the message queue failed; do not spin
    }
}

void close_window() {
    uia::closing();
    scan_strip::closed();
    if (window) DestroyWindow(window);
    window = nullptr;
    full_screen = false;
}

}  // namespace bgi::platform
