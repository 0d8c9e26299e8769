// An XInput pad's states as the scan's presses (src/bgi/platform/win32/xinput_map.h): what Windows' pad
// means, checked here without Windows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/xinput_map.h"

namespace {

using bgi::scan::Pad;
namespace xi = bgi::platform::xinput;

xi::State pad(std::uint16_t buttons, int lx = 0, int ly = 0, Pad stick = Pad::other) {
    xi::State s;
    s.connected = true;
    s.buttons = buttons;
    s.thumb_lx = static_cast<std::int16_t>(lx);
    s.thumb_ly = static_cast<std::int16_t>(ly);
    s.stick = stick;
    return s;
}

TEST(XInputMap, ButtonsCountAsTheyGoDown) {
    struct Case {
        const char* what;
        xi::State before, now;
        std::vector<Pad> presses;
    };
    const xi::State none;
    const Case cases[] = {
        {"A goes down", pad(0), pad(xi::a), {Pad::south}},
        {"A held", pad(xi::a), pad(xi::a), {}},
        {"A let go", pad(xi::a), pad(0), {}},
        {"B and Y together", pad(0), pad(xi::b | xi::y), {Pad::east, Pad::north}},
        {"X and the shoulders", pad(xi::a), pad(xi::a | xi::x | xi::left_shoulder | xi::right_shoulder),
         {Pad::left_shoulder, Pad::right_shoulder, Pad::west}},
        {"the D-pad", pad(0), pad(xi::dpad_down | xi::dpad_right), {Pad::down, Pad::right}},
        {"start, back, the sticks' buttons, guide", pad(0),
         pad(xi::start | xi::back | xi::left_thumb | xi::right_thumb | xi::guide),
         {Pad::start, Pad::back, Pad::left_stick, Pad::right_stick, Pad::guide}},
        // A pad that comes with a button held presses it: that is the press that brought it.
        {"a pad plugged in with A held", none, pad(xi::a), {Pad::south}},
        {"a pad pulled out", pad(xi::a), none, {}},
    };
    for (const Case& c : cases) {
        xi::State now = c.now;
        EXPECT_EQ(xi::presses(c.before, now), c.presses) << c.what;
    }
}

TEST(XInputMap, TheStickPressesPastItsDeadZoneOnce) {
    struct Case {
        const char* what;
        xi::State before, now;
        std::vector<Pad> presses;
        Pad stick;  // what the stick counts as after
    };
    const int past = xi::stick_dead_zone + 1, within = xi::stick_dead_zone, rest = xi::stick_release;
    const Case cases[] = {
        {"down past the dead zone", pad(0), pad(0, 0, -past), {Pad::down}, Pad::down},
        {"up", pad(0), pad(0, 0, 32767), {Pad::up}, Pad::up},
        {"left", pad(0), pad(0, -past, 0), {Pad::left}, Pad::left},
        {"right, the further axis deciding", pad(0), pad(0, 20000, -15000), {Pad::right}, Pad::right},
        {"just within the dead zone", pad(0), pad(0, 0, -within), {}, Pad::other},
        {"held down", pad(0, 0, -past, Pad::down), pad(0, 0, -30000), {}, Pad::down},
        {"easing back, still past the release", pad(0, 0, -past, Pad::down), pad(0, 0, -(rest + 1)), {}, Pad::down},
        {"back to the middle", pad(0, 0, -past, Pad::down), pad(0, 0, -rest), {}, Pad::other},
        {"turned from down to right", pad(0, 0, -past, Pad::down), pad(0, past + 100, -past), {Pad::right}, Pad::right},
        {"the stick and A at once", pad(0), pad(xi::a, 0, -past), {Pad::south, Pad::down}, Pad::down},
    };
    for (const Case& c : cases) {
        xi::State now = c.now;
        EXPECT_EQ(xi::presses(c.before, now), c.presses) << c.what;
        EXPECT_EQ(now.stick, c.stick) << c.what;
    }
    // Pushed down, let go, pushed down again: two presses, as a child moving the light twice.
    xi::State s0 = pad(0), s1 = pad(0, 0, -past), s2 = pad(0, 0, 0), s3 = pad(0, 0, -past);
    int n = 0;
    for (auto [before, now] : {std::pair{&s0, &s1}, {&s1, &s2}, {&s2, &s3}}) n += static_cast<int>(xi::presses(*before, *now).size());
    EXPECT_EQ(n, 2);
}

TEST(XInputMap, AsTheScanTakesThem) {
    // Without --switch A takes, B says again, Y the voice; with it, every button is the switch.
    EXPECT_EQ(bgi::scan::pad_press(Pad::south, false), bgi::scan::Press::take);
    EXPECT_EQ(bgi::scan::pad_press(Pad::east, false), bgi::scan::Press::again);
    EXPECT_EQ(bgi::scan::pad_press(Pad::north, false), bgi::scan::Press::voice);
    EXPECT_EQ(bgi::scan::pad_press(Pad::guide, true), bgi::scan::Press::take);
}

}  // namespace
