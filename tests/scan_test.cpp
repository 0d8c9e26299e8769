// The scanner on a clock of the test's own: timelines of presses and time against what lights, what is
// said and what is queued; and the game played whole by one switch, two switches and a gamepad on the
// headless backend, against the same game played by keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "play.h"
#include "scanner.h"
#include "strip.h"

using bgi::Offered;
using bgi::scan::Pad;
using bgi::scan::Press;
using bgi::scan::Scanner;

namespace {

std::string file_text(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<Offered> choices(int n) {
    std::vector<Offered> c;
    for (int i = 0; i < n; i++) c.push_back({std::to_string(i + 1), "w" + std::to_string(i + 1)});
    return c;
}

std::string at(double t) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", t);
    return s;
}

// Plays a timeline, one event a word: "start@T" (a wait with the choices, its words said), "talk@T" (a
// wait whose words are still being said), "said@T", "take@T", "move@T", "back@T", "pad-take@T" and so on
// (a gamepad's), "run@T" (every wake up to T). What happened, a word each, in order: "L1@T" choice 1 lit
// (and said), "stop@T" (and its words said), "K1@T" the keys queued, "hidden" for a start that shows
// nothing.
std::string play(Scanner::Settings settings, int n, const std::string& timeline) {
    Scanner sc(settings);
    std::string trace;
    auto note = [&](const bgi::scan::Step& s, double t) {
        if (!s.keys.empty()) trace += " K" + s.keys + "@" + at(t);
        if (!s.say.empty()) {
            if (sc.lit() >= 0) {
                EXPECT_EQ(s.say, sc.offered()[static_cast<size_t>(sc.lit())].words) << timeline;
                trace += " L" + std::to_string(sc.lit() + 1) + "@" + at(t);
            } else {
                EXPECT_EQ(s.say, settings.stopped);
                trace += " stop@" + at(t);
            }
        }
    };
    std::istringstream words(timeline);
    for (std::string word; words >> word;) {
        size_t a = word.find('@');
        std::string what = word.substr(0, a);
        double t = std::stod(word.substr(a + 1));
        bool pad = what.rfind("pad-", 0) == 0;
        if (pad) what = what.substr(4);
        if (what == "start" || what == "talk") {
            auto s = sc.start(choices(n), t, what == "talk");
            if (!sc.shown()) trace += " hidden";
            note(s, t);
        } else if (what == "said") {
            note(sc.words_said(t), t);
        } else if (what == "run") {
            while (sc.wake() <= t) {
                double w = sc.wake();
                note(sc.tick(w), w);
            }
        } else {
            Press p = what == "take" ? Press::take : what == "move" ? Press::move : Press::back;
            auto s = sc.press(p, t, pad);
            note(s, t);
            if (!s.keys.empty()) sc.end();  // the game read the key
        }
    }
    return trace.empty() ? trace : trace.substr(1);
}

}  // namespace

TEST(Scanner, TimelinesOfOneSwitchTwoSwitchesAndAGamepad) {
    Scanner::Settings timed{true, 1, 0.5, "stopped"};
    Scanner::Settings pad{false, 1.5, 0.5, "stopped"};
    struct Case {
        const char* name;
        Scanner::Settings settings;
        int n;
        const char* timeline;
        const char* expected;
    };
    const Case cases[] = {
        {"the first holds two steps, three rounds, then it stops", timed, 3, "start@0 run@20",
         "L1@0 L2@2 L3@3 L1@4 L2@5 L3@6 L1@7 L2@8 L3@9 stop@10"},
        {"a stopped scan starts again at a press, which takes nothing", timed, 3,
         "start@0 run@20 take@30 run@32.5 take@32.5", "L1@0 L2@2 L3@3 L1@4 L2@5 L3@6 L1@7 L2@8 L3@9 stop@10 "
                                                      "L1@30 L2@32 K2@32.5"},
        {"one choice alone: lit three rounds, then stopped", timed, 1, "start@0 run@9", "L1@0 L1@2 L1@3 stop@4"},
        {"one switch takes the lit choice, and the light stops", timed, 3, "start@0 run@3.5 take@3.5 run@9",
         "L1@0 L2@2 L3@3 K3@3.5"},
        {"a second press within the debounce is ignored, across waits too", timed, 3,
         "start@0 take@0.2 start@0.3 take@0.6 take@0.75", "L1@0 K1@0.2 L1@0.3 K1@0.75"},
        {"the second switch moves and stops the timer for good", timed, 3,
         "start@0 move@0.5 run@10 move@11 move@12 take@13 start@14 run@30 move@31 take@32",
         "L1@0 L2@0.5 L3@11 L1@12 K1@13 L1@14 L2@31 K2@32"},
        {"the scan waits for the screen's words; a press while they are said starts it", timed, 2,
         "talk@0 run@5 said@6 run@8 take@9 talk@10 take@11 run@13.5 take@13.5",
         "L1@6 L2@8 K2@9 L1@11 L2@13 K2@13.5"},
        {"a gamepad: nothing shown until its first press, which only lights; no debounce", pad, 3,
         "start@0 pad-take@1 pad-move@1.1 pad-move@1.2 pad-move@1.3 pad-back@1.4 run@60 pad-take@61 start@62",
         "hidden L1@1 L2@1.1 L3@1.2 L1@1.3 L3@1.4 K3@61 L1@62"},
        {"a gamepad's first press between waits shows the strip from the next", pad, 2, "pad-take@0 start@1",
         "L1@1"},
        {"the keyboard's switches do nothing before a gamepad was seen", pad, 2, "start@0 take@1 move@2 run@9",
         "hidden"},
        {"no choices: nothing lit, nothing queued", timed, 0, "start@0 take@1 run@9 move@10", "hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.settings, c.n, c.timeline), c.expected) << c.name;
}

TEST(Scanner, ALateWakeLightsTheNextAndKeepsTheStepsOnTime) {
    Scanner sc({true, 1, 0.5, "stopped"});
    sc.start(choices(3), 0, false);
    EXPECT_EQ(sc.tick(1.9).wake, 2);      // early: nothing changes
    auto s = sc.tick(2.3);                // 0.3 s late
    EXPECT_EQ(sc.lit(), 1);
    EXPECT_EQ(s.wake, 3);                 // the next step is due when it was, not 0.3 s after
    EXPECT_EQ(sc.tick(8).wake, 9);        // more than a step late: counted from now
}

TEST(Scanner, GamepadButtonsAndTheSettingsValues) {
    struct Row {
        Pad button;
        Press plain, switching;
    };
    const Row rows[] = {
        {Pad::south, Press::take, Press::take},         {Pad::east, Press::again, Press::take},
        {Pad::north, Press::voice, Press::take},        {Pad::west, Press::none, Press::take},
        {Pad::start, Press::none, Press::take},         {Pad::right_shoulder, Press::move, Press::move},
        {Pad::left_shoulder, Press::back, Press::take}, {Pad::down, Press::move, Press::move},
        {Pad::right, Press::move, Press::move},         {Pad::up, Press::back, Press::back},
        {Pad::left, Press::back, Press::back},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(bgi::scan::pad_press(r.button, false), r.plain) << static_cast<int>(r.button);
        EXPECT_EQ(bgi::scan::pad_press(r.button, true), r.switching) << static_cast<int>(r.button);
    }
    double s = 0;
    for (const char* bad : {"", "abc", "1.5s", "nan", "inf", "1e999"}) EXPECT_FALSE(bgi::scan::read_seconds(bad, s)) << bad;
    EXPECT_TRUE(bgi::scan::read_seconds("2.5", s));
    EXPECT_EQ(s, 2.5);
    EXPECT_EQ(bgi::scan::clamp_step(0.1), 0.5);
    EXPECT_EQ(bgi::scan::clamp_step(9), 5);
    EXPECT_EQ(bgi::scan::clamp_debounce(-1), 0);
}

// The strip: the lit key stands out by its thick frame and its brightness, not by colour; the others have
// a thin grey frame; nothing lit, none stands out.
TEST(Strip, TheLitKeyHasAThickWhiteFrameAndTheOthersAThinGreyOne) {
    bgi::Canvas strip;
    for (int lit : {-1, 0, 1, 2}) {
        bgi::scan::draw_strip(strip, 1200, bgi::scan::strip_height, choices(3), lit);
        ASSERT_EQ(strip.width(), 1200);
        // A row inside the lit key's frame, below the others' thin one.
        int white = 0, grey = 0;
        for (int x = 0; x < 1200; x++) {
            white += strip.at(x, 17) == 0xFFFFFF;
            grey += strip.at(x, 17) == 0xC0C0C0;
        }
        EXPECT_EQ(white, lit < 0 ? 0 : bgi::scan::most_key_width) << lit;
        EXPECT_EQ(grey, (lit < 0 ? 3 : 2) * 2 * 2) << lit;
    }
    EXPECT_EQ(bgi::scan::key_label({"1", "Da"}), "1  Da");
    EXPECT_EQ(bgi::scan::key_label({"2", "2"}), "2");
    EXPECT_EQ(bgi::scan::key_label({"\r", "Mai departe"}), "Mai departe");
}

namespace {

// The whole game of Game.WholeGameScoresEveryRightPickOnceAndShowsTheTotal, as keys.
const std::string whole_game = "1" "12" "21" "23" "32" "p" "11" "12" "13" "23" "p" "22" "23" "32" "33" "p"
                               "11" "23" "33" "12" "p" "12" "31" "33" "12" "p" "q";

struct Scanning : Play {
    // Each key of whole_game as the choice it is among its wait's choices: its place in them.
    static int place(char key, bool intro) {
        if (intro) return key == '1' ? 0 : 1;
        if (key >= '1' && key <= '3') return key - '1';
        return 0;  // a pause's one choice
    }
};

}  // namespace

TEST_F(Scanning, EveryWaitNamesItsChoicesInTheCatalogsWords) {
    data(file_text(PISICA_SAMPLE_DATA));
    play(whole_game);
    const auto& offers = bgi::headless::offers();
    ASSERT_EQ(offers.size(), 1u + 5 * 9 + 1);
    auto shown = [](const std::vector<Offered>& o) {
        std::string s;
        for (const Offered& c : o) s += "[" + c.keys + "=" + c.words + "]";
        return s;
    };
    EXPECT_EQ(shown(offers[0]), "[1=Da][0=Nu]");
    for (int r = 0; r < 5; r++) {
        for (int k = 0; k < 8; k++) EXPECT_EQ(shown(offers[1 + 9 * r + k]), "[1=1][2=2][3=3]") << r << " " << k;
        EXPECT_EQ(shown(offers[1 + 9 * r + 8]), "[\r=Mai departe]") << r;
    }
    EXPECT_EQ(shown(offers.back()), "[\r=Mai departe]");
}

TEST_F(Scanning, AWholeGameByOneSwitchByTwoAndByAGamepadScoresAsByKeys) {
    enum Way { one_switch, two_switches, gamepad };
    for (Way way : {one_switch, two_switches, gamepad}) {
        fresh();
        data(file_text(PISICA_SAMPLE_DATA));
        bgi::headless::scan({way != gamepad, 1.5, 0.5});
        bool intro = true;
        // The pad's first press shows the strip and takes nothing.
        if (way == gamepad) bgi::headless::switch_press(Press::take, true);
        for (char key : whole_game) {
            int i = place(key, intro);
            intro = false;
            bgi::headless::pass(0.6);  // past the debounce; the first choice is still lit
            for (int k = 0; k < i; k++) {
                if (way == one_switch) {
                    bgi::headless::pass(k == 0 ? 2.4 : 1.5);
                } else {
                    bgi::headless::switch_press(Press::move, way == gamepad);
                    bgi::headless::pass(0.6);
                }
            }
            bgi::headless::switch_press(Press::take, way == gamepad);
        }
        play("");
        EXPECT_FALSE(ran_out) << way;
        EXPECT_EQ(punctaj, 180) << way;
        EXPECT_EQ(log.back(), "getch 13") << way;
    }
}

// pisica --switch: bad values are told and replaced, and the game plays by the switch's escapes of the
// standalone program's script ("\p" a step of time, "\s" the switch).
TEST(Program, SwitchValuesAreCheckedAndTheGamePlaysByTheSwitch) {
    char tmpl[] = "/tmp/pisica-scan-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string game = "cd '" + dir + "' && cp '" PISICA_SAMPLE_DATA "' matrice.in && PISICA_TEXT=texts ";
    Outcome bad = run(game + "PISICA_KEYS=0 " + PISICA_HEADLESS + " --switch=abc --switch-debounce=9 --switch=0.1 2>&1");
    EXPECT_EQ(bad.status, 0);
    for (const char* part : {"pisica: --switch=abc: nu este un numar de secunde; folosesc 1.5 (pisica --help)\n",
                             "pisica: --switch-debounce=9: trebuie sa fie intre 0 si 5 secunde; folosesc 5\n",
                             "pisica: --switch=0.1: trebuie sa fie intre 0.5 si 5 secunde; folosesc 0.5\n"})
        EXPECT_NE(bad.out.find(part), std::string::npos) << part << bad.out;
    // "Da" at once; then row 2 (two steps: the first choice holds two), then column 3 (three steps).
    Outcome ok = run(game + "PISICA_KEYS='\\s\\p\\p\\s\\p\\p\\p\\s' " + PISICA_HEADLESS + " --switch=1 2>&1; cat texts");
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("Linia =\n2;\nColoana =\n3;\n"), std::string::npos) << ok.out;
    std::filesystem::remove_all(dir);
}
