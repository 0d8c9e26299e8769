// xinput_map.h — what an XInput pad's states mean to the scan: the buttons and the left stick of one
// state after another, as the presses of scanner.h's Pad. Pure: no Windows header, tested on Linux.
//
// A button counts once, as it goes down; the left stick counts as a direction once it is pushed past
// `stick_dead_zone` (XInput's own dead zone for it), the further of its two axes deciding which, and
// again only after it has come back within `stick_release` or turned to another direction. The triggers
// count as no button.
#ifndef PISICA_BGI_PLATFORM_WIN32_XINPUT_MAP_H
#define PISICA_BGI_PLATFORM_WIN32_XINPUT_MAP_H

#include <cstdint>
#include <vector>

#include "scanner.h"

namespace bgi::platform::xinput {

// XINPUT_GAMEPAD's button bits, as XInput defines them.
enum : std::uint16_t {
    dpad_up = 0x0001, dpad_down = 0x0002, dpad_left = 0x0004, dpad_right = 0x0008,
    start = 0x0010, back = 0x0020, left_thumb = 0x0040, right_thumb = 0x0080,
    left_shoulder = 0x0100, right_shoulder = 0x0200, guide = 0x0400,
    a = 0x1000, b = 0x2000, x = 0x4000, y = 0x8000,
};
constexpr int stick_dead_zone = 7849;
constexpr int stick_release = 6000;

// One pad's state as XInputGetState gives it (the fields the scan reads). `stick` is what the stick
// counted as last (Pad::other: nothing), carried from one state to the next.
struct State {
    bool connected = false;
    std::uint16_t buttons = 0;
    std::int16_t thumb_lx = 0, thumb_ly = 0;  // up is positive
    scan::Pad stick = scan::Pad::other;
};

// The presses from `before` to `now`, in a fixed order (the buttons by their bits, then the stick); `now`
// gets the stick's direction carried on. A pad that came or went presses nothing.
std::vector<scan::Pad> presses(const State& before, State& now);

}  // namespace bgi::platform::xinput

#endif
