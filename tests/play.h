// Plays the game on the headless backend, in a fresh temporary directory of its own, from a key script
// and a data file, and keeps what it drew: the canvas and a log of the drawing calls.
#ifndef PISICA_TESTS_PLAY_H
#define PISICA_TESTS_PLAY_H

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board.h"
#include "core.h"
#include "game.h"
#include "graphics.h"
#include "headless.h"
#include "limba.h"
#include "words.h"

struct Play : ::testing::Test {
    std::vector<std::string> log;  // "clear", "rect x0 y0 x1 y1 colour", "text x y colour text", "getch n"
    std::filesystem::path dir;
    bool ran_out = false;  // the game waited for a key past the end of the script

    void SetUp() override {
        char tmpl[] = "/tmp/pisica-test-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
        log.clear();
        ran_out = false;
        bgi::headless::reset();
        bgi::set_call_log(&log);
        // What a listener hears of each text, as main gives it.
        bgi::hear_as(auzit);
        punctaj = 0;
        std::memset(a, 0, sizeof a);
        std::memset(copie, 0, sizeof copie);
    }

    void TearDown() override {
        closegraph();
        bgi::set_call_log(nullptr);
        std::filesystem::current_path("/");
        std::filesystem::remove_all(dir);
    }

    // Each row of a table starts afresh, as a test does: the window closed, a new directory, no keys, the
    // game's state at zero, and what the fixture's own SetUp gives (a data file).
    void fresh() {
        TearDown();
        SetUp();
    }

    // The data file the game will read; without a call, there is none.
    void data(const std::string& content) { std::ofstream(nume_fisier) << content; }

    // Opens the window as the program does, then runs the game on `keys` (bytes, one per wait).
    void play(const std::string& keys) {
        fin.close();
        fin.clear();
        fin.open(nume_fisier);
        bgi::headless::press(keys);
        int gdriver = VGA, gmode = VGAHI;
        initgraph(&gdriver, &gmode, "");
        initwindow(latime_fereastra, inaltime_fereastra, titlu_fereastra, 0, 0, false, true);
        ASSERT_EQ(graphresult(), grOk);
        try {
            joc();
        } catch (const bgi::headless::OutOfKeys&) {
            ran_out = true;
        }
    }

    bool drew(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // Position in the log of the first `line`, or -1.
    long where(const std::string& line) const {
        auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? -1 : it - log.begin();
    }
    bgi::Pixel pixel(int x, int y) const { return bgi::canvas().at(x, y); }
};

// A program of the game's, run through the shell: what it printed on standard output, and its exit status.
struct Outcome {
    std::string out;
    int status;
};

inline Outcome run(const std::string& command) {
    Outcome r{"", -1};
    FILE* p = popen(command.c_str(), "r");
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

#endif
