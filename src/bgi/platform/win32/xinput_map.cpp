// XInput's states as the scan's presses (xinput_map.h).
#include "xinput_map.h"

#include <cstdlib>

namespace bgi::platform::xinput {
namespace {

struct Button {
    std::uint16_t bit;
    scan::Pad pad;
};
// Every button XInput reports, by its bit, and what it is on the common layout.
const Button buttons[] = {
    {dpad_up, scan::Pad::up},       {dpad_down, scan::Pad::down},
    {dpad_left, scan::Pad::left},   {dpad_right, scan::Pad::right},
    {start, scan::Pad::start},      {back, scan::Pad::back},
    {left_thumb, scan::Pad::left_stick}, {right_thumb, scan::Pad::right_stick},
    {left_shoulder, scan::Pad::left_shoulder}, {right_shoulder, scan::Pad::right_shoulder},
    {guide, scan::Pad::guide},      {a, scan::Pad::south},
    {b, scan::Pad::east},           {x, scan::Pad::west},
    {y, scan::Pad::north},
};

// Where the stick points: past the dead zone, the further axis's way; within `release` of the middle,
// nowhere; in between, where it pointed before.
scan::Pad direction(int x, int y, scan::Pad before) {
    const int ax = std::abs(x), ay = std::abs(y);
    const int far = ax > ay ? ax : ay;
    if (far <= stick_release) return scan::Pad::other;
    if (far <= stick_dead_zone) return before;
    if (ax > ay) return x < 0 ? scan::Pad::left : scan::Pad::right;
    return y < 0 ? scan::Pad::down : scan::Pad::up;
}

}  // namespace

std::vector<scan::Pad> presses(const State& before, State& now) {
    std::vector<scan::Pad> out;
    if (!now.connected) {
        now.stick = scan::Pad::other;
        return out;
    }
    const bool was = before.connected;
    for (const Button& b : buttons)
        if ((now.buttons & b.bit) && !(was && (before.buttons & b.bit))) out.push_back(b.pad);
    const scan::Pad held = was ? before.stick : scan::Pad::other;
    now.stick = direction(now.thumb_lx, now.thumb_ly, held);
    if (now.stick != scan::Pad::other && now.stick != held) out.push_back(now.stick);
    return out;
}

}  // namespace bgi::platform::xinput
