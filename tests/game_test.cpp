// The whole game as the player sees it: the intro, the rounds, the final score, and every way it ends.
#include <sys/wait.h>

#include <cstdio>

#include "play.h"

namespace {

// The sample's right places, four per round where it has four.
const char* const sample = PISICA_SAMPLE_DATA;

// Reads the whole file byte for byte. A path that cannot be opened gives an empty string rather
// than an error, so a caller comparing two files must also check that the text is not empty.
std::string file_text(const char* path) {
    std::ifstream f(path);
    // The empty braces make the end-of-stream iterator, and reading through the stream buffer
    // keeps whitespace and newlines.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs each test on the sample's boards, handed over once the base fixture is set up. A test that
// needs other boards calls data again before play.
struct Game : Play {
    void SetUp() override {
        Play::SetUp();
        data(file_text(sample));
    }
    // Lines drawn after the log line `after`, as "text x y colour text" etc.
    std::vector<std::string> since(long after) const { return {log.begin() + after + 1, log.end()}; }
};

TEST_F(Game, IntroAskedAndZeroDeclines) {
    play("0");
    EXPECT_FALSE(ran_out);
    // The whole log is compared, so one extra or missing drawing call fails the test. A key is
    // logged as its number, 48 for '0', before its character is echoed with a semicolon.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "clear",
                       "text 50 50 15 R A D U",
                       "text 50 80 15 Ghiceste unde am ascuns pisica!",
                       "text 50 100 15 Tabla de joc este de 3x3",
                       "text 50 120 15 astfel pentru a indica pozitiile poti folosi 1,2,3",
                       "text 50 140 15 Doresti sa joci?  DA --> 1 / NU --> 0",
                       "getch 48",
                       "text 430 140 15 0;",
                       "clear",
                   }));
    // The log shows that a clear was asked for last; this shows that it left each pixel black.
    for (bgi::Pixel p : bgi::canvas().pixels()) ASSERT_EQ(p, 0u);
}

TEST_F(Game, IntroAnyOtherKeyStartsTheFirstRound) {
    for (std::string key : {"1", "7", "a", "\x1b"}) {
        SCOPED_TRACE(key);
        // Several games are played within one test, so each starts from fresh().
        fresh();
        play(key);
        EXPECT_TRUE(ran_out) << "waits at the first row prompt";
        // Adding 1 steps from the echo of the intro's key to the line after it, the clear, so
        // since() begins with the first thing the round itself draws.
        long cleared = where("text 430 140 15 " + key + ";") + 1;
        EXPECT_EQ(since(cleared), (std::vector<std::string>{
                                      "rect 50 50 1000 350 4",
                                      "rect 60 60 990 340 4",
                                      "text 473 40 15  Prima runda ",
                                      "text 100 75 15 Locurile indicate de tine trebuie sa tina cont de sugestia: "
                                      "(linia+coloana)%2!=0",
                                      "text 100 125 15 Raspunsurile tale sunt: ",
                                      "text 100 175 15 Linia =",
                                  }));
    }
}

// The script is one key for the intro, then nine per round (four picks, each a row and a column,
// and one key for the pause), and one for the final message: 1 + 5 * 9 + 1 = 47 keys.
TEST_F(Game, WholeGameScoresEveryRightPickOnceAndShowsTheTotal) {
    play("1"
         "12" "21" "23" "32" "p"   // round 1: the four right places
         "11" "12" "13" "23" "p"   // round 2: the digit 7
         "22" "23" "32" "33" "p"   // round 3
         "11" "23" "33" "12" "p"   // round 4: three right, one wrong
         "12" "31" "33" "12" "p"   // round 5: three right, one twice
         "q");
    EXPECT_FALSE(ran_out);
    // Ten points for each distinct right pick: 4 + 4 + 4 + 3 + 3 = 18 picks make 180. The second
    // 12 in round 5 adds nothing; counted again, it would give 190.
    EXPECT_EQ(punctaj, 180);

    // The rounds in order, each with its title and hint lines.
    const std::vector<std::string> titles = {
        "text 473 40 15  Prima runda ",
        "text 481 40 15  Runda doi ",
        "text 477 40 15  Runda trei ",
        "text 473 40 15  Runda patru ",
        "text 473 40 15  Runda cinci ",
    };
    // Starting at -1 lets the first title stand at any index from 0; after that each title must
    // come strictly later than the one before.
    long previous = -1;
    for (const auto& t : titles) {
        long at = where(t);
        EXPECT_GT(at, previous) << t;
        previous = at;
    }
    EXPECT_TRUE(drew("text 100 75 15 Locurile indicate de tine trebuie sa tina cont de sugestia:coordonatele corecte "
                     "vor desena cifra 7"));
    EXPECT_TRUE(drew("text 100 75 15 Locurile indicate de tine trebuie sa tina cont de sugestia: (linia*coloana)>3"));
    EXPECT_TRUE(drew("text 100 100 15                         coordonatele corecte vor desena un triunghi "
                     "obtuzunghic"));
    EXPECT_TRUE(drew("text 100 100 15                         coordonatele corecte vor desena un triunghi isoscel"));

    // Round 5's screen: the fourth guess's echoes, the two panels, then the pause and a clear.
    long last = where("text 473 40 15  Runda cinci ");
    // Only the lines after round 5's title are searched. Panels are drawn at the same coordinates
    // in other rounds, so a search of the whole log could be satisfied by an earlier round.
    auto r5 = since(last);
    auto at = [&](const std::string& line) { return std::find(r5.begin(), r5.end(), line) != r5.end(); };
    // Echoes go 25 pixels lower with each guess, from 175: the fourth is at 175 + 3 * 25 = 250.
    // The row is echoed at x 180 and the column at x 300, here the 1 and 2 of the last pick.
    EXPECT_TRUE(at("text 180 250 15 1;"));
    EXPECT_TRUE(at("text 300 250 15 2;"));
    EXPECT_TRUE(at("rect 50 400 400 580 2"));
    EXPECT_TRUE(at("rect 60 410 390 570 2"));
    EXPECT_TRUE(at("text 177 390 15  Solutia ta "));
    EXPECT_TRUE(at("rect 650 400 1000 580 2"));
    EXPECT_TRUE(at("text 757 390 15  Solutia corecta "));
    // Each panel prints the board's three rows at y 475, 500 and 525. Picks 12, 31 and 33 put a
    // star in the middle of the first row and at both ends of the third; the dollar signs mark the
    // right places. Keys 112 and 113 are the script's 'p' and 'q'.
    const std::vector<std::string> ending = {
        "text 100 475 15 - * - ", "text 100 500 15 - - - ", "text 100 525 15 * - * ",
        "rect 650 400 1000 580 2", "rect 660 410 990 570 2", "text 757 390 15  Solutia corecta ",
        "text 700 475 15 - $ - ", "text 700 500 15 - - - ", "text 700 525 15 $ - $ ",
        "getch 112", "clear",
        "text 450 400 15 Bravo !!!   Ai acumulat 180 puncte din 150 posibile !",
        "getch 113",
    };
    // The tail is found by counting back from the end, so the log must hold at least as many lines
    // as ending.
    EXPECT_EQ(std::vector<std::string>(log.end() - ending.size(), log.end()), ending);
}

TEST_F(Game, NoRightPickSaysZero) {
    std::string all_wrong;
    // Five rounds read nine numbers each, 45 in all. A board holding nothing but 1 has no right
    // place.
    for (int n = 0; n < 45; n++) all_wrong += "1 ";
    data(all_wrong);
    std::string keys = "1";
    // Each round picks 11, 12, 21 and 22, four different places, then passes the pause with 'p'.
    for (int r = 0; r < 5; r++) keys += "11122122p";
    play(keys + "q");
    // The last log line is the wait that takes 'q', so the message is the one before it.
    EXPECT_EQ(log[log.size() - 2], "text 450 400 15 Bravo !!!   Ai acumulat 0 puncte din 150 posibile !");
}

TEST_F(Game, PanelsShowPicksBesideTheRightPlaces) {
    // (1,2) right twice, (1,1) wrong, (3,3) wrong: 10 points, once.
    play("1" "12" "12" "11" "33");
    ASSERT_TRUE(ran_out) << "waits at the pause";
    EXPECT_EQ(punctaj, 10);
    // Rows at x 100 are the player's panel: 11 and 12 fill the first two places of the top row, 33
    // the last of the bottom one, and the repeated 12 leaves a single star. Rows at x 700 show
    // round 1's right places, 12, 21, 23 and 32, whether picked or not.
    const std::vector<std::string> rows = {
        "text 100 475 15 * * - ", "text 100 500 15 - - - ", "text 100 525 15 - - * ",
        "text 700 475 15 - $ - ", "text 700 500 15 $ - $ ", "text 700 525 15 - $ - ",
    };
    for (const auto& r : rows) EXPECT_TRUE(drew(r)) << r;
}

TEST_F(Game, OutOfRangeEndsTheGameOnlyAfterBothKeysWereRead) {
    // The cases cover a row too high, a column too high, a column of zero, a letter as the row,
    // and a bad column at the third guess, whose echo is therefore at y 225.
    struct Case {
        std::string keys;  // after the intro's '1'
        std::string last_echo;
    } cases[] = {
        {"41", "text 300 175 15 1;"},
        {"14", "text 300 175 15 4;"},
        {"30", "text 300 175 15 0;"},
        {"a2", "text 300 175 15 2;"},
        {"1122" "3\x1b", "text 300 225 15 \x1b;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        fresh();
        play("1" + c.keys);
        EXPECT_FALSE(ran_out) << "the game ended without waiting again";
        // The column's echo being last proves two things: a bad row such as the 4 of "41" does not
        // stop the column from being read, and nothing is drawn or cleared afterwards.
        EXPECT_EQ(log.back(), c.last_echo);
        EXPECT_FALSE(drew("text 177 390 15  Solutia ta "));
    }
}

TEST_F(Game, KeyWithoutACharacterLeavesItsCodeForTheNextWait) {
    // The length has to be given: built from the literal alone, the string would stop at the zero
    // byte and be empty.
    const std::string up("\0H", 2);  // the byte 0, then 72
    // At the intro: the game starts, and the first row prompt takes 72 ('H', 24: out of range).
    play(up + "1");
    // Three bytes answer three waits: the intro takes 0, which is not the character '0' and so
    // does not decline, the row takes 72 and the column takes '1'.
    EXPECT_FALSE(ran_out);
    EXPECT_TRUE(drew("text 180 175 15 H;"));
    EXPECT_EQ(log.back(), "text 300 175 15 1;");

    // At round 1's pause: round 2's first row prompt takes it.
    fresh();
    play("1" "12213211" + up + "1");
    EXPECT_FALSE(ran_out);
    // The same echo position serves the first guess of any round, so the order against round 2's
    // title is what shows where the leftover code was taken.
    EXPECT_GT(where("text 180 175 15 H;"), where("text 481 40 15  Runda doi "));

    // At round 5's pause: the final message takes it, and the program ends without another key.
    fresh();
    std::string keys = "1";
    // Every round picks 11 four times. Repeats count once, so the 20 points below come from that
    // place being right in two of the five rounds.
    for (int r = 0; r < 4; r++) keys += "11111111p";
    play(keys + "11111111" + up);
    EXPECT_FALSE(ran_out);
    EXPECT_EQ(log.back(), "getch 72");
    EXPECT_EQ(log[log.size() - 2], "text 450 400 15 Bravo !!!   Ai acumulat 20 puncte din 150 posibile !");
}

TEST(Program, FailedStartSaysSoAndEndsWithStatusOneEveryOtherEndWithZero) {
    auto with_keys = [](const std::string& keys, const std::string& env = "") {
        // Keys stand in single quotes, so a backslash reaches the program as it is, but a script
        // cannot contain a single quote. Errors are discarded, leaving only standard output to
        // compare. Text appended after the redirection is still an argument to the program, which
        // the --bogus case relies on.
        return std::string("cd ") + PISICA_DATA_DIR + " && env " + env + " PISICA_KEYS='" + keys + "' " +
               PISICA_HEADLESS + " 2>/dev/null";
    };
    struct Case {
        const char* name;
        std::string command;
        Outcome expected;
    } cases[] = {
        {"no display", std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + PISICA_WINDOW +
                           " 2>/dev/null",
         {"Tentativa nereusita ...", 1}},
        {"headless start fails", with_keys("", "PISICA_FAIL_START=1"), {"Tentativa nereusita ...", 1}},
        {"declined", with_keys("0"), {"", 0}},
        {"out of range", with_keys("141"), {"", 0}},
        {"closed at the intro", with_keys("\\c"), {"", 0}},
        {"closed at a pause", with_keys("11111111\\c"), {"", 0}},
        {"whole game", with_keys("1111111111p1111111111p1111111111p1111111111p1111111111pq"), {"", 0}},
        {"script ran out", with_keys("1"), {"", 3}},
        {"version, without a display", std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PISICA_WINDOW + " --version",
         {std::string("pisica ") + PISICA_VERSION + "\n", 0}},
        {"an unknown option still plays", with_keys("1") + " --bogus", {"", 3}},
        {"version after an unknown argument", std::string(PISICA_HEADLESS) + " -x --version",
         {std::string("pisica ") + PISICA_VERSION + "\n", 0}},
    };
    // Each case is a process of its own, and EXPECT lets the remaining ones run after a failure.
    // Status 3 is the headless program's answer when the game wants a key and the script has none.
    for (const auto& c : cases) {
        Outcome r = run(c.command);
        EXPECT_EQ(r.out, c.expected.out) << c.name;
        EXPECT_EQ(r.status, c.expected.status) << c.name;
    }
}

TEST(Program, HelpTellsTheGameItsDataFileItsExitStatusAndItsManual) {
    // The language is fixed because the fragments below are English, and the display variables are
    // removed so that help must be printed without a window.
    Outcome r = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PISICA_WINDOW + " --help --lang en");
    EXPECT_EQ(r.status, 0);
    // Fragments are sought one by one, so the text between them may change, but a line break
    // inside a fragment is part of what must match.
    for (const char* part : {"Usage: pisica [--help | --version]", "matrice.in in the current directory",
                             "Exit status: 0", "1 when its window cannot be opened", "man 6 pisica",
                             "pisica [--lang LANG] [--voice] [--switch[=STEP]] [FILE]", "pisica [--lang LANG] --check [FILE]",
                             "2 when FILE cannot be opened", "  --voice    the game reads its screens aloud",
                             "F2 turns the voice on and off, F3 says the\nscreen again", "Fn+F2 and Fn+F3"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// pisica FILE: the boards of FILE, wherever the game starts; a FILE that cannot be opened, refused with
// status 2 before any window.
TEST(Program, AFileNamedOnTheCommandLineIsPlayedWhereverTheGameStarts) {
    // mkdtemp writes the unique name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pisica-file-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The space and the two-byte UTF-8 letters in the path test that it is opened and reported
    // unaltered; they also make the quotes in the shell commands necessary.
    const std::string folder = dir + "/Tablele mele", file = folder + "/tabl\xC4\x83 nou\xC4\x83.in";
    std::system(("mkdir '" + folder + "' && cp " + PISICA_SAMPLE_DATA + " '" + file + "'").c_str());
    // Boards of its own where the game starts, with no right place: none of them may be played.
    std::ofstream no_right_place(dir + "/matrice.in");
    for (int n = 0; n < 45; n++) no_right_place << "7 ";
    // Closing flushes the numbers to disk before another process reads them.
    no_right_place.close();
    // Plays all five rounds but gives no key for the final message, so the script runs out there
    // with status 3 and the score still on screen. Error output is merged in, so the two runs must
    // also agree in their messages.
    auto final_picture = [&](const std::string& where, const std::string& args, const std::string& png) {
        return run("cd '" + where + "' && PISICA_KEYS='1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p"
                   "' PISICA_PNG='" + png + "' " + PISICA_HEADLESS + " " + args + " 2>&1");
    };
    // The whole game up to the final score, from the sample by its path and from the sample as matrice.in.
    Outcome by_path = final_picture(dir, "'" + file + "'", dir + "/by-path.png");
    Outcome here = final_picture(PISICA_DATA_DIR, "", dir + "/here.png");
    EXPECT_EQ(by_path.status, 3);
    EXPECT_EQ(here.status, 3);
    EXPECT_EQ(by_path.out, here.out);
    EXPECT_EQ(file_text((dir + "/by-path.png").c_str()), file_text((dir + "/here.png").c_str()));
    // Two missing pictures would both read as empty and compare equal, so one must be shown to
    // have content.
    EXPECT_FALSE(file_text((dir + "/here.png").c_str()).empty());

    // The file's faults are told by its path.
    std::ofstream(folder + "/short.in") << "1 0 1";
    // The order of the redirections matters: errors are first sent to the captured output, then
    // standard output is dropped. The other way round, both would be lost.
    Outcome short_file = run("cd '" + dir + "' && PISICA_KEYS='1' " + PISICA_HEADLESS + " '" + folder +
                             "/short.in' 2>&1 >/dev/null");
    // Three of round 1's nine numbers are there, which is reported without stopping the game: the
    // second line shows it went on to wait for a key after the intro's '1'.
    EXPECT_EQ(short_file.out, "pisica: " + folder + "/short.in s-a terminat; runda 1 a citit 3 din cele 9 numere\n"
                              "pisica-headless: the game waits for a key and the script has none left\n");

    // Refused before any window: without a display, the game would say "Tentativa nereusita ..." and end
    // with status 1.
    struct Case {
        const char* name;
        std::string args;
        std::string err;
    } refused[] = {
        {"missing", "'" + folder + "/nu este.in'", "pisica: " + folder + "/nu este.in nu poate fi deschis\n"},
        {"a folder", "'" + folder + "'", "pisica: " + folder + " nu poate fi deschis\n"},
        {"an unknown option, then a missing file", "--bogus x", "pisica: x nu poate fi deschis\n"},
        {"two files", "'" + file + "' '" + file + "'", "pisica: un singur fișier cu table, nu 2 (pisica --help)\n"},
    };
    // Each command is run twice, because one captured stream cannot tell output from errors. In
    // the last case both names are the same existing file, so it is their number that is refused.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Outcome out = run("cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + PISICA_WINDOW + " " + c.args +
                          " 2>/dev/null");
        Outcome err = run("cd '" + dir + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + PISICA_WINDOW + " " + c.args +
                          " 2>&1 >/dev/null");
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(err.out, c.err);
    }
    // The checks above are all EXPECT, which do not leave the test on failure, so the temporary
    // folder is removed either way.
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
