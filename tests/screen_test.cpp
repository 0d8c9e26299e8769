// The three primitives: the value and echo of a key, the panel's frames and its title over them.
#include <functional>

#include "play.h"
#include "screen.h"
#include "text.h"

namespace {

struct Screen : Play {
    void SetUp() override {
        Play::SetUp();
        initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra);
    }
};

TEST_F(Screen, Citeste_ValueAndEchoOfEachKindOfKey) {
    struct Case {
        std::string key;
        int value;
        std::string echo;  // "" when nothing may be drawn
    } cases[] = {
        {"0", 0, "0;"}, {"3", 3, "3;"}, {"9", 9, "9;"}, {"a", 49, "a;"}, {" ", -16, " ;"},
        {"\xE9", -23 - 48, "\xE9;"},  // a byte above 127 comes back negative
        {std::string(1, '\0'), -48, ""},
    };
    for (const auto& c : cases) {
        log.clear();
        bgi::headless::press(c.key);
        EXPECT_EQ(citeste(100, 175, WHITE, "Linia ="), c.value) << "key " << int(c.key[0]);
        // The echo stands 10 pixels a prompt character plus 10 to the right: 100 + 70 + 10.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "text 100 175 15 Linia =");
        EXPECT_EQ(log[2], "text 180 175 15 " + c.echo);
    }
}

TEST_F(Screen, Citeste_KeyWithoutACharacterLeavesItsCodeForTheNextRead) {
    bgi::headless::press(std::string("\0H", 2));
    EXPECT_EQ(citeste(200, 175, WHITE, "Coloana ="), -48);
    EXPECT_EQ(getch(), 'H');
}

// A prompt's place and a title's centring count characters, whatever bytes each takes in UTF-8.
TEST_F(Screen, Citeste_EchoStandsTenPixelsAPromptCharacterNotAByte) {
    struct Case {
        std::string prompt;
        int echo_x;
    } cases[] = {
        {"Linia =", 180},
        {"Oszlop =", 190},
        {"Стовпець =", 210},  // 10 characters, 19 bytes
        {"\xE9t\xE9 =", 160},  // Latin-1 bytes, each a character of its own
    };
    for (const auto& c : cases) {
        log.clear();
        bgi::headless::press("2");
        citeste(100, 175, WHITE, c.prompt.c_str());
        ASSERT_EQ(log.size(), 3u) << c.prompt;
        EXPECT_EQ(log[2], "text " + std::to_string(c.echo_x) + " 175 15 2;") << c.prompt;
    }
}

TEST_F(Screen, Fereastra_DrawsTwoFramesAndCentresTheTitleByEightPixelsACharacter) {
    Fereastra(50, 50, 1000, 350, " Prima runda ", WHITE, RED);
    EXPECT_EQ(log, (std::vector<std::string>{"rect 50 50 1000 350 4", "rect 60 60 990 340 4",
                                             "text 473 40 15  Prima runda "}));
    // 14 characters in 25 bytes: 56 pixels left of the middle.
    log.clear();
    Fereastra(50, 50, 1000, 350, " Твоє рішення ", WHITE, RED);
    EXPECT_EQ(log.back(), "text 469 40 15  Твоє рішення ");
}

TEST_F(Screen, Fereastra_TitleHidesBothFrameLinesBehindIt) {
    Fereastra(50, 400, 400, 580, " Solutia ta ", WHITE, GREEN);
    const bgi::Pixel green = 0x008000, black = 0;
    // The title starts at x 177 with a blank: its box covers y 390..410, over both top edges.
    for (int y : {400, 410}) {
        EXPECT_EQ(pixel(178, y), black) << y;
        EXPECT_EQ(pixel(170, y), green) << y;
    }
    // Below the box the frame lines are whole; the sides and the bottom are untouched.
    EXPECT_EQ(pixel(178, 411), black);
    EXPECT_EQ(pixel(50, 500), green);
    EXPECT_EQ(pixel(390, 500), green);
    EXPECT_EQ(pixel(200, 580), green);
    EXPECT_EQ(pixel(200, 570), green);
}

TEST_F(Screen, ScrieText_WhiteGlyphsInTheCellBelowTheCorner) {
    // The style's face: a 21-pixel cell with the baseline 17 pixels below its top.
    EXPECT_EQ(bgi::text::metrics(21).cell, 21);
    EXPECT_EQ(bgi::text::metrics(21).ascent, 17);
    scrie_text(50, 50, "R A D U", WHITE);
    int inked = 0, outside = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 200; ++x) {
            if (pixel(x, y) == 0) continue;
            bool in_cell = x >= 50 && y >= 50 && y < 71;
            (in_cell ? inked : outside)++;
            EXPECT_EQ(pixel(x, y) & 0xff, (pixel(x, y) >> 8) & 0xff) << "text must be grey levels of white";
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(Screen, Cleardevice_ErasesWhatWasDrawnSinceTheWindowOpenedOrTheLastClear) {
    // Clearing a canvas that is already blank may be skipped; clearing after any drawing may not.
    const std::function<void()> drawings[] = {
        [] { rectangle(10, 10, 20, 20); },
        [] { scrie_text(50, 50, "R A D U", WHITE); },
    };
    for (int opened = 0; opened < 2; ++opened)
        for (const auto& draw : drawings) {
            if (opened) initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra);
            else cleardevice();
            draw();
            cleardevice();
            for (bgi::Pixel p : bgi::canvas().pixels()) ASSERT_EQ(p, 0u);
        }
}

// The screen's words: each text drawn since the screen began, in order; a clear begins a new screen,
// even on a window that is already black.
TEST_F(Screen, ScreenTextsHoldTheCurrentScreenInDrawingOrder) {
    const int first = bgi::screen_number();
    EXPECT_TRUE(bgi::screen_texts().empty());
    Fereastra(50, 50, 1000, 350, " Prima runda ", WHITE, RED);
    bgi::headless::press("2");
    citeste(100, 175, WHITE, "Linia =");
    EXPECT_EQ(bgi::screen_texts(), (std::vector<std::string>{" Prima runda ", "Linia =", "2;"}));
    EXPECT_EQ(bgi::screen_number(), first);
    for (int clears = 1; clears <= 2; clears++) {
        cleardevice();
        EXPECT_TRUE(bgi::screen_texts().empty()) << clears;
        EXPECT_EQ(bgi::screen_number(), first + clears);
    }
    scrie_text(450, 400, "Bravo", WHITE);
    EXPECT_EQ(bgi::screen_texts(), std::vector<std::string>{"Bravo"});
}

}  // namespace
