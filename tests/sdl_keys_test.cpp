// The SDL backend's keys: SDL's own events, pushed through its queue, become the bytes of the key queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game.h"
#include "graphics.h"
#include "x11_keys.h"

namespace {

// Drives the SDL window's keyboard path without a real keyboard: the tests push events into SDL's
// queue and getch() turns them into the bytes the game reads. One window, opened once on SDL's
// dummy driver, serves the whole suite, so its full-screen state and any unread keys pass from one
// test to the next. Tests therefore read up to a marker and undo the switches they make. The last
// test needs no window, since it passes SDL key structs straight to bgi::x11_key and checks the
// fields that come back.
struct SdlKeys : ::testing::Test {
    static void SetUpTestSuite() {
        // Must be set before initwindow, since SDL picks its video driver when video starts; with
        // the dummy one no display is needed.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // F2 reaches for speech-dispatcher: at no socket, and starting none (it says why on standard error).
        setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/pisica-speechd.sock", 1);
        setenv("SPEECHD_CMD", "/bin/false", 1);
        initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra);
        ASSERT_EQ(graphresult(), grOk);
    }
    static void TearDownTestSuite() { closegraph(); }

    // Stands for typed characters alone, without a key press. SDL_PushEvent copies the event, so a
    // local one will do; text longer than the event's fixed array is cut.
    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // Pushes a press and its release, but no text: a printable key needs a text() call after it,
    // as SDL itself reports the two separately.
    static void key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    // Reads bytes up to the end marker '~', which the test queues last.
    static std::string read_all() {
        // With the marker queued, getch() has something to return even when the keys under test
        // give no byte, so "nothing typed" reads as an empty string instead of a wait without end.
        // A test's own input must not contain '~'.
        text("~");
        std::string bytes;
        // The cast keeps the low byte, so \xE9 is stored alike whether getch() gives 233 or -23.
        for (int c; (c = getch()) != '~';) bytes += static_cast<char>(c);
        return bytes;
    }
};

TEST_F(SdlKeys, EachKindOfKeyBecomesItsBytes) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; text() and key()
        // are static for that reason.
        void (*press)();
        // Keys without a character give a zero byte and then a code, so those rows pass a length:
        // four arrows make 8 bytes. Without it the string would end at the first zero.
        std::string bytes;
    } cases[] = {
        // A printable key sends both a key event and its text: it counts once, from the text.
        {"letter", [] { key(SDLK_a, SDL_SCANCODE_A); text("a"); }, "a"},
        {"digit", [] { key(SDLK_2, SDL_SCANCODE_2); text("2"); }, "2"},
        {"Latin-1 letter", [] { text("\xC3\xA9"); }, "\xE9"},
        {"beyond Latin-1", [] { text("\xE2\x82\xAC"); }, ""},
        {"several at once", [] { text("ab"); }, "ab"},
        {"Enter", [] { key(SDLK_RETURN); }, "\r"},
        {"keypad Enter", [] { key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER); }, "\r"},
        {"Esc", [] { key(SDLK_ESCAPE); }, "\x1b"},
        {"Backspace", [] { key(SDLK_BACKSPACE); }, "\b"},
        {"Tab", [] { key(SDLK_TAB); }, "\t"},
        {"arrows", [] { key(SDLK_UP); key(SDLK_LEFT); key(SDLK_RIGHT); key(SDLK_DOWN); },
         std::string("\0H\0K\0M\0P", 8)},
        {"Home End PgUp PgDn Ins Del",
         [] { key(SDLK_HOME); key(SDLK_END); key(SDLK_PAGEUP); key(SDLK_PAGEDOWN); key(SDLK_INSERT); key(SDLK_DELETE); },
         std::string("\0G\0O\0I\0Q\0R\0S", 12)},
        {"F1 and F9", [] { key(SDLK_F1); key(SDLK_F9); }, std::string("\0;\0C", 4)},
        {"keypad, Num Lock off",
         [] { key(SDLK_KP_8, SDL_SCANCODE_KP_8); key(SDLK_KP_5, SDL_SCANCODE_KP_5); key(SDLK_KP_0, SDL_SCANCODE_KP_0); },
         std::string("\0H\0L\0R", 6)},
        {"keypad, Num Lock on", [] { key(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM); text("8"); }, "8"},
        {"no character, no code", [] { key(SDLK_F12); key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT); key(SDLK_a, SDL_SCANCODE_A, KMOD_CTRL); }, ""},
        // Full screen on and off: no byte, and Enter with Alt is no Enter.
        {"F11", [] { key(SDLK_F11, SDL_SCANCODE_F11); key(SDLK_F11, SDL_SCANCODE_F11); }, ""},
        {"Alt+Enter", [] { key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT); key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT); }, ""},
        // The voice's keys: on, the screen again, off. No speech service is had here (see SetUpTestSuite).
        {"F2 and F3", [] { key(SDLK_F2, SDL_SCANCODE_F2); key(SDLK_F3, SDL_SCANCODE_F3); key(SDLK_F2, SDL_SCANCODE_F2); }, ""},
    };
    // The rows share one window, so those that toggle something do it twice: F11 and F2 each end
    // where they began, and later tests find the window as it was.
    for (const auto& c : cases) {
        c.press();
        EXPECT_EQ(read_all(), c.bytes) << c.name;
    }
}

TEST_F(SdlKeys, F11AndAltEnterSwitchFullScreenOnceAPress) {
    SDL_Window* window = SDL_GetWindowFromID(1);  // the game's one window
    ASSERT_NE(window, nullptr);
    // The desktop flag is made of more than one bit and includes that of plain full screen, so the
    // whole mask is compared; a non-zero test would accept either mode.
    auto full = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP; };
    auto held = [](SDL_Keycode sym) {  // the key repeating while held down
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = 1;
        SDL_PushEvent(&e);
    };
    ASSERT_FALSE(full());
    key(SDLK_F11, SDL_SCANCODE_F11);
    // Reading is also what gets the pushed event handled, so it has to come before the look at the
    // window's flags.
    EXPECT_EQ(read_all(), "");
    EXPECT_TRUE(full());
    // A repeat that counted as a press would switch back to the window here.
    held(SDLK_F11);
    EXPECT_EQ(read_all(), "");
    EXPECT_TRUE(full());
    // The other shortcut undoes what F11 did, which shows that both work on one state and leaves
    // the window as the test found it.
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(read_all(), "");
    EXPECT_FALSE(full());
}

TEST_F(SdlKeys, KeysWaitInOrderUntilRead) {
    // All 300 are pushed before the first read, giving "yxyx..." from i = 0; the alternation would
    // show a lost or swapped key.
    for (int i = 0; i < 300; i++) text(i % 2 ? "x" : "y");
    std::string expected;
    for (int i = 0; i < 300; i++) expected += i % 2 ? 'x' : 'y';
    EXPECT_EQ(read_all(), expected);
}

TEST_F(SdlKeys, ClosingTheWindowEndsTheProgramWithStatusZero) {
    // This style runs the test program afresh for each child, which opens its own window instead
    // of inheriting SDL's state through a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto closed_by = [](SDL_Event e) {
        SDL_PushEvent(&e);
        getch();
        // Reached only if getch() returns, and then status 1 fails the check for 0.
        std::exit(1);  // not reached
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EXIT(closed_by(quit), ::testing::ExitedWithCode(0), "");
    // A close request for the window must end the program by itself, with no SDL_QUIT behind it.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EXIT(closed_by(close), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(key(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT); getch(); std::exit(1), ::testing::ExitedWithCode(0), "");
}

// What a screen reader's key listeners are told of a key: the keysym, the key code and the modifiers the
// X server would give, and what the key types.
TEST(X11Keys, SdlKeysAsTheDesktopNamesThem) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        // The state adds up the modifiers' bits: Caps Lock 2, Control 4, Alt 8 and Super 64 make
        // 78, and Num Lock is 16. A character beyond Latin-1 has the keysym 0x1000000 plus its
        // code point, so 0x20AC becomes 0x10020AC.
        unsigned keysym, keycode, state;
        // The character in UTF-8 where the key types one, otherwise SDL's name for the key; the
        // keypad's 8 keeps its name even with Num Lock on.
        std::string string;
    } cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 'a', 38, 0, "a"},
        {"Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 'A', 38, 1, "A"},
        {"Caps Lock, Control, Alt, Super", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RCTRL | KMOD_LALT | KMOD_RGUI, 'a', 38, 2 | 4 | 8 | 64, "a"},
        {"1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, '1', 10, 0, "1"},
        {"Latin-1 letter", 0xE9, SDL_SCANCODE_2, KMOD_NONE, 0xE9, 11, 0, "\xC3\xA9"},
        {"beyond Latin-1", 0x20AC, SDL_SCANCODE_E, KMOD_NONE, 0x10020AC, 26, 0, "\xE2\x82\xAC"},
        {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0xff0d, 36, 0, "Return"},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0xff1b, 9, 0, "Escape"},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 0xffbe, 67, 0, "F1"},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 0xffc9, 96, 0, "F12"},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 0xff51, 113, 0, "Left"},
        // The keypad's digits are moves without Num Lock (Orca's review keys), digits with it.
        {"keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, 0xff97, 80, 0, "Keypad 8"},
        {"keypad 8, Num Lock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, 0xffb8, 80, 16, "Keypad 8"},
        {"keypad 0, Num Lock on", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0xffb0, 90, 16, "Keypad 0"},
        {"keypad ., Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0xff9f, 91, 0, "Keypad ."},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0xff8d, 104, 0, "Keypad Enter"},
        {"Left Control", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE, 0xffe3, 37, 0, "Left Ctrl"},
        {"Right Alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE, 0xffea, 108, 0, "Right Alt"},
        {"Menu", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KMOD_NONE, 0xff67, 135, 0, "Application"},
        {"unknown", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, 0xffffff, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SDL_KeyboardEvent e{};
        e.type = SDL_KEYDOWN;
        e.timestamp = 1234;
        e.keysym.sym = c.sym;
        e.keysym.scancode = c.scancode;
        e.keysym.mod = c.mod;
        bgi::X11Key k = bgi::x11_key(e);
        EXPECT_TRUE(k.press) << c.name;
        EXPECT_EQ(k.keysym, c.keysym) << c.name;
        EXPECT_EQ(k.keycode, c.keycode) << c.name;
        EXPECT_EQ(k.state, c.state) << c.name;
        EXPECT_EQ(k.string, c.string) << c.name;
        EXPECT_EQ(k.timestamp, 1234u) << c.name;
        // Only the type changes, and the event's own state field stays zero throughout, so press
        // has to come from the type.
        e.type = SDL_KEYUP;
        EXPECT_FALSE(bgi::x11_key(e).press) << c.name;
    }
}

}  // namespace
