// The SDL backend's keys: SDL's own events, pushed through its queue, become the bytes of the key queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game.h"
#include "graphics.h"

namespace {

struct SdlKeys : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // F2 reaches for speech-dispatcher: at no socket, and starting none (it says why on standard error).
        setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/pisica-speechd.sock", 1);
        setenv("SPEECHD_CMD", "/bin/false", 1);
        initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra);
        ASSERT_EQ(graphresult(), grOk);
    }
    static void TearDownTestSuite() { closegraph(); }

    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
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
        text("~");
        std::string bytes;
        for (int c; (c = getch()) != '~';) bytes += static_cast<char>(c);
        return bytes;
    }
};

TEST_F(SdlKeys, EachKindOfKeyBecomesItsBytes) {
    struct Case {
        const char* name;
        void (*press)();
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
    for (const auto& c : cases) {
        c.press();
        EXPECT_EQ(read_all(), c.bytes) << c.name;
    }
}

TEST_F(SdlKeys, F11AndAltEnterSwitchFullScreenOnceAPress) {
    SDL_Window* window = SDL_GetWindowFromID(1);  // the game's one window
    ASSERT_NE(window, nullptr);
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
    EXPECT_EQ(read_all(), "");
    EXPECT_TRUE(full());
    held(SDLK_F11);
    EXPECT_EQ(read_all(), "");
    EXPECT_TRUE(full());
    key(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    EXPECT_EQ(read_all(), "");
    EXPECT_FALSE(full());
}

TEST_F(SdlKeys, KeysWaitInOrderUntilRead) {
    for (int i = 0; i < 300; i++) text(i % 2 ? "x" : "y");
    std::string expected;
    for (int i = 0; i < 300; i++) expected += i % 2 ? 'x' : 'y';
    EXPECT_EQ(read_all(), expected);
}

TEST_F(SdlKeys, ClosingTheWindowEndsTheProgramWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto closed_by = [](SDL_Event e) {
        SDL_PushEvent(&e);
        getch();
        std::exit(1);  // not reached
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EXIT(closed_by(quit), ::testing::ExitedWithCode(0), "");
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EXIT(closed_by(close), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(key(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT); getch(); std::exit(1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
