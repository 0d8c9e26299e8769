// gamepad_win32.cpp — XInput pads, for the scan (scan_win32.cpp): the Xbox pads and the pads and switch
// interfaces that act as one.
//
// XInput is loaded at the first look for a pad, from the system's own folder (xinput1_4.dll, else
// xinput9_1_0.dll), by LoadLibraryEx: the program imports nothing more. It is looked at once at the
// game's first wait, then only when Windows says its devices changed (WM_DEVICECHANGE, sent to every
// top-level window): with no pad the wait sleeps as it always does, not a tick more. While a pad is
// connected its state is read every 16 ms, as the wait's timeout; what its states mean is xinput_map.h's.
#include <array>

#include "platform_win32.h"
#include "xinput_map.h"

namespace bgi::platform::gamepad {
namespace {

// XInputGetState's answer, as XInput lays it out.
struct Gamepad {
    WORD buttons;
    BYTE left_trigger, right_trigger;
    SHORT thumb_lx, thumb_ly, thumb_rx, thumb_ry;
};
struct InputState {
    DWORD packet;
    Gamepad pad;
};
using GetState = DWORD(WINAPI*)(DWORD user, InputState* state);

constexpr DWORD poll_ms = 16;
constexpr DWORD users = 4;  // XInput's pads, 0 to 3

bool loaded = false;
GetState get_state = nullptr;
bool look_wanted = true;  // the first wait looks
std::array<xinput::State, users> states{};

void load() {
    if (loaded) return;
    loaded = true;
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
        HMODULE dll = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!dll) dll = system_library(name);  // a Windows without the flag (7 before KB2533623)
        if (!dll) continue;
        get_state = from<GetState>(dll, "XInputGetState");
        if (get_state) return;
    }
}

bool any_connected() {
    for (const xinput::State& s : states)
        if (s.connected) return true;
    return false;
}

// Every pad's state read, and what changed pressed.
void read_pads() {
    if (!get_state) return;
    for (DWORD user = 0; user < users; ++user) {
        InputState raw{};
        xinput::State now;
        now.connected = get_state(user, &raw) == ERROR_SUCCESS;
        now.buttons = raw.pad.buttons;
        now.thumb_lx = raw.pad.thumb_lx;
        now.thumb_ly = raw.pad.thumb_ly;
        for (bgi::scan::Pad p : xinput::presses(states[user], now)) scan_strip::pad(p);
        states[user] = now;
    }
}

}  // namespace

void devices_changed() { look_wanted = true; }

DWORD timeout() {
    if (look_wanted) {
        look_wanted = false;
        load();
        read_pads();
    }
    return any_connected() ? poll_ms : INFINITE;
}

void poll() {
    if (any_connected()) read_pads();
}

}  // namespace bgi::platform::gamepad
