// scan_win32.cpp — the wait's choices in the Windows window: the strip, the switches, the scan's time.
//
// With scanning on (pisica --switch), or from a gamepad's first press, the window gains a band under
// the picture, `band_height` canvas pixels high at the picture's scale: the strip. (Under it rather than
// beside it: a window as wide as the picture and a strip would not fit a screen 1280 pixels wide.) The
// picture keeps its pixels and its place at the client area's top; the band is painted by GDI, never the
// canvas. The strip's keys stand side by side: each `key_width` by `key_height`, `key_gap` apart, the
// first `key_gap` in from the band's left and top; each says its choice's words. The lit one is framed
// `lit_frame` thick in white inside black (an unlit one's frame is thin and grey): it stands out by its
// frame whatever its colours are seen as. (The Wine test finds the lit key by that frame.)
//
// Space and Enter are the first switch, Tab the second, a click in the window the first: they never
// reach the game while scanning is on; a key held down presses once. The scanner's next step is the
// timeout of the message wait: no timer, no thread, nothing woken between steps; none while nothing is
// lit. The game's voice says each choice as it lights, cutting off what it says; so the first choice
// lights once the voice has said the screen's words: the wait looks every `words_look` ms whether it
// has (SAPI's WaitUntilDone, with no time), for scan::most_words at most.
#include <algorithm>
#include <memory>
#include <string>

#include "core.h"
#include "listener.h"
#include "platform_win32.h"
#include "scale.h"
#include "scanner.h"
#include "utf8.h"

namespace bgi::platform::scan_strip {
namespace {

constexpr int band_height = 120, key_width = 240, key_height = 88, key_gap = 16, lit_frame = 8;

HWND window = nullptr;
std::unique_ptr<bgi::scan::Scanner> scanner;
int started = -1;     // the choices_number the scanner started with
double began = 0;     // when it started
constexpr DWORD words_look = 50;
bool shown = false;   // the band is part of the window (from scanning's start, or a pad's first press)
HFONT font = nullptr;

double now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The band's rectangle in the client area, as the picture's scale makes it; empty when it is not shown.
RECT band_rect() {
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    if (!shown) return {0, client.bottom, client.right, client.bottom};
    const int h = band_pixels(client.right, client.bottom);
    return {0, client.bottom - h, client.right, client.bottom};
}

void repaint_band() {
    if (!window || !shown) return;
    RECT r = band_rect();
    InvalidateRect(window, &r, FALSE);
}

// The window grows by the band, keeping the picture's scale, the first time the strip is to be seen.
void show_band() {
    if (shown || !window) return;
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    shown = true;
    const View v = fit(canvas().width(), canvas().height(), client.right, client.bottom);
    const int scale = v.scale > 0 ? v.scale : 1;
    if (!IsZoomed(window) && GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) {
        RECT outer;
        GetWindowRect(window, &outer);
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + band_height * scale,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(window, nullptr, FALSE);
}

void apply(const bgi::scan::Step& s) {
    push_keys(s.keys);
    if (!s.say.empty()) listen::say_now(s.say);
    if (s.changed) {
        if (scanner->shown()) show_band();
        repaint_band();
    }
}

}  // namespace

int band_pixels(int client_width, int client_height) {
    if (!shown) return 0;
    const int w = canvas().width(), h = canvas().height();
    const View whole = fit(w, h + band_height, client_width, client_height);
    const int tall = whole.picture.y1 - whole.picture.y0;
    return tall > 0 ? tall * band_height / (h + band_height) : 0;
}

int band_rows() { return shown ? band_height : 0; }

void opened(HWND w) {
    window = w;
    scanner = std::make_unique<bgi::scan::Scanner>(bgi::scan::Scanner::Settings{
        scan_settings().on, scan_settings().step, scan_settings().debounce, scan_stopped_words()});
    shown = scan_settings().on;
}

void closed() {
    window = nullptr;
    if (scanner) scanner->end();
}

bool on() { return scan_settings().on; }

bool key_down(WPARAM vk, bool repeat) {
    if (!scanner || !on() || (vk != VK_SPACE && vk != VK_RETURN && vk != VK_TAB)) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    if (!repeat) apply(scanner->press(vk == VK_TAB ? bgi::scan::Press::move : bgi::scan::Press::take, now()));
    return true;
}

bool character(WPARAM c) { return on() && (c == ' ' || c == '\r' || c == '\t'); }

void click() {
    if (scanner && on()) apply(scanner->press(bgi::scan::Press::take, now()));
}

void pad(bgi::scan::Pad button) {
    if (!scanner) return;
    const bgi::scan::Press what = bgi::scan::pad_press(button, on());
    if (what == bgi::scan::Press::again) listen::again();
    if (what == bgi::scan::Press::voice) listen::voice();
    if (what == bgi::scan::Press::take || what == bgi::scan::Press::move || what == bgi::scan::Press::back) {
        apply(scanner->press(what, now(), true));
        return;
    }
    // The pad's first press shows the strip, whichever button it was.
    if (!scanner->shown()) apply(scanner->press(bgi::scan::Press::move, now(), true));
}

DWORD before_wait() {
    if (!scanner) return INFINITE;
    const DWORD pads = gamepad::timeout();
    if (choices().empty()) {
        if (scanner->active()) {
            scanner->end();
            repaint_band();
        }
        started = -1;
    } else if (choices_number() != started) {
        started = choices_number();
        began = now();
        apply(scanner->start(choices(), now(), listen::speaking()));
    }
    if (scanner->waiting_words()) return std::min(pads, words_look);
    if (scanner->wake() == bgi::scan::never) return pads;
    const double ms = (scanner->wake() - now()) * 1000;
    return std::min(pads, ms <= 1 ? DWORD{1} : static_cast<DWORD>(std::min(ms + 0.5, 3600e3)));
}

void woke() {
    gamepad::poll();
    if (!scanner) return;
    if (scanner->waiting_words() && (!listen::speaking() || now() - began > bgi::scan::most_words))
        apply(scanner->words_said(now()));
    apply(scanner->tick(now()));
}

void paint(HDC dc) {
    if (!shown || !scanner) return;
    const RECT band = band_rect();
    if (band.right <= band.left) return;
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const double s = static_cast<double>(band.bottom - band.top) / band_height;  // the picture's scale
    if (!font) {
        LOGFONTW f{};
        f.lfHeight = -26;
        f.lfWeight = FW_BOLD;
        lstrcpyW(f.lfFaceName, L"Arial");
        font = CreateFontIndirectW(&f);
    }
    HGDIOBJ old_font = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    const auto& offered = scanner->active() ? scanner->offered() : std::vector<Offered>{};
    for (size_t i = 0; i < offered.size(); ++i) {
        const int left = band.left + static_cast<int>((key_gap + static_cast<int>(i) * (key_width + key_gap)) * s);
        const int top = band.top + static_cast<int>(key_gap * s);
        RECT key{left, top, left + static_cast<int>(key_width * s), top + static_cast<int>(key_height * s)};
        const bool lit = static_cast<int>(i) == scanner->lit();
        HBRUSH frame = CreateSolidBrush(lit ? RGB(255, 255, 255) : RGB(119, 119, 119));
        const int thick = lit ? std::max(1, static_cast<int>(lit_frame * s)) : std::max(1, static_cast<int>(2 * s));
        RECT side{key.left, key.top, key.right, key.top + thick};
        FillRect(dc, &side, frame);
        side = {key.left, key.bottom - thick, key.right, key.bottom};
        FillRect(dc, &side, frame);
        side = {key.left, key.top, key.left + thick, key.bottom};
        FillRect(dc, &side, frame);
        side = {key.right - thick, key.top, key.right, key.bottom};
        FillRect(dc, &side, frame);
        DeleteObject(frame);
        std::string label = offered[i].words;
        if (offered[i].keys.size() == 1 && offered[i].keys[0] >= '0' && offered[i].keys[0] <= '9' &&
            label != offered[i].keys)
            label = offered[i].keys + " " + label;
        const std::wstring text = utf8::wide(label);
        RECT inside{key.left + thick, key.top + thick, key.right - thick, key.bottom - thick};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inside,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, old_font);
}

}  // namespace bgi::platform::scan_strip
