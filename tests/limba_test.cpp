// The game in another language: English exactly as its catalog has it, every catalog's texts inside
// their frames, and --lang on the command line. Romanian stays the default whatever the system says.
#include <sys/wait.h>

#include <cstdio>

#include "limba.h"
#include "play.h"
#include "text.h"

namespace {

std::string file_text(const char* path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The whole game on the sample: the four right places of each round where it has four.
const char* const whole_game = "1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p" "q";

struct Limba : Play {
    void SetUp() override {
        Play::SetUp();
        data(file_text(PISICA_SAMPLE_DATA));
    }
    void TearDown() override {
        alege_limba("ro");
        Play::TearDown();
    }
};

TEST_F(Limba, EnglishScreensFollowTheSameRulesOfPlace) {
    ASSERT_TRUE(alege_limba("en"));
    play(whole_game);
    EXPECT_FALSE(ran_out);
    // The intro, the echo 10 px a character after the prompt plus 10; titles centred at 8 px a character;
    // the echoes after "Row =" and "Column =" at 160 and 290.
    for (const char* line : {
             "text 50 50 15 R A D U",
             "text 50 80 15 Guess where I hid the cat!",
             "text 50 100 15 The board is 3x3",
             "text 50 120 15 so to name the places you can use 1, 2, 3",
             "text 50 140 15 Do you want to play?  YES --> 1 / NO --> 0",
             "text 480 140 15 1;",
             "text 473 40 15  First round ",
             "text 100 75 15 The places you name must follow the hint: (row+column)%2!=0",
             "text 100 125 15 Your answers are: ",
             "text 100 175 15 Row =",
             "text 160 175 15 1;",
             "text 200 175 15 Column =",
             "text 290 175 15 2;",
             "text 481 40 15  Round two ",
             "text 100 75 15 The places you name must follow the hint: the right places will draw the digit 7",
             "text 473 40 15  Round three ",
             "text 100 75 15 The places you name must follow the hint: (row*column)>3",
             "text 477 40 15  Round four ",
             "text 100 75 15 The places you name must follow the hint:",
             "text 100 100 15                         the right places will draw an obtuse triangle",
             "text 477 40 15  Round five ",
             "text 100 100 15                         the right places will draw an isosceles triangle",
             "text 165 390 15  Your solution ",
             "text 745 390 15  The right solution ",
             "text 450 400 15 Well done!!!   You scored 180 points out of a possible 150!",
         })
        EXPECT_TRUE(drew(line)) << line;
    EXPECT_FALSE(drew("text 100 175 15 Linia ="));
}

// Every catalog's round texts end left of the inner frame's right edge (x 990), measured as the face
// draws them, and every text ends left of the page's crop (PISICA_CROP_X1, from its CSS): on a phone the
// page shows no more of the canvas.
TEST_F(Limba, EveryLanguagesTextsStayInsideTheirFrames) {
    const std::vector<std::string> codes = coduri_limbi();
    EXPECT_GE(codes.size(), 2u);
    for (const std::string& cod : codes) {
        SCOPED_TRACE(cod);
        fresh();
        ASSERT_TRUE(alege_limba(cod));
        play(whole_game);
        int texts = 0;
        for (const std::string& line : log) {
            int x, y, colour, n = 0;
            if (std::sscanf(line.c_str(), "text %d %d %d %n", &x, &y, &colour, &n) != 3 || n == 0) continue;
            std::string text = line.substr(n);
            int end = x + bgi::text::width(text, 21);
            if (y > 40 && y < 340) {  // inside the round's frame, (60, 60) to (990, 340)
                texts++;
                EXPECT_LT(end, 990) << text;
            }
            EXPECT_LE(end, PISICA_CROP_X1) << text;
        }
        EXPECT_GT(texts, 20);
    }
}

// Romanian's canvas draws the texts as the code writes them, and everything else is written with its
// letters; in every language a listener hears each drawn text as a person would say it, and the score
// with its number's grammar.
TEST(Lang, RomanianIsWrittenWithItsLettersButOnTheCanvasAndEveryTextIsHeardAsSaid) {
    const char* intrebare = "Doresti sa joci?  DA --> 1 / NU --> 0";
    const char* tabla = "Tabla de joc este de 3x3";
    ASSERT_TRUE(alege_limba("ro"));
    for (const char* drawn : {"R A D U", intrebare, " Prima runda ", "gresit"}) EXPECT_STREQ(tr(drawn), drawn);
    EXPECT_STREQ(tr("Vocea e pornita"), "Vocea e pornită");
    EXPECT_STREQ(tr("Tentativa nereusita ..."), "Tentativa nereusita ...");  // as the original printed it
    struct Heard {
        const char* lang;
        const char* text;  // the msgid
        const char* heard;
    } heard[] = {
        {"ro", "R A D U", "Radu"},
        {"ro", tabla, "Tabla de joc este de 3 pe 3"},
        {"ro", intrebare, "Dorești să joci? Da: apasă 1. Nu: apasă 0."},
        {"ro", " Prima runda ", "Prima rundă"},
        {"ro", "gresit", "greșit"},
        {"ro", "Linia =", "Linia ="},
        {"en", "R A D U", "Radu"},
        {"en", tabla, "The board is 3 by 3"},
        {"en", intrebare, "Do you want to play? Yes: press 1. No: press 0."},
        {"en", "Linia =", "Row ="},
        {"hu", tabla, "A tábla háromszor hármas"},
        {"hu", intrebare, "Akarsz játszani? Igen: nyomd meg az 1-est. Nem: nyomd meg a 0-t."},
        {"uk", "R A D U", "Radu"},
        {"uk", tabla, "Поле має розмір 3 на 3"},
        {"uk", intrebare, "Хочеш пограти? Так: натисни 1. Ні: натисни 0."},
    };
    for (const Heard& h : heard) {
        ASSERT_TRUE(alege_limba(h.lang));
        EXPECT_STREQ(auzit(tr(h.text)), h.heard) << h.lang << " " << h.text;
    }
    const char* bravo = "Bravo !!!   Ai acumulat %d puncte din 150 posibile !";
    struct Score {
        const char* lang;
        int points;
        const char* heard;
    } scores[] = {
        {"ro", 0, "Ai acumulat 0 puncte din"},       {"ro", 1, "Ai acumulat 1 punct din"},
        {"ro", 10, "Ai acumulat 10 puncte din"},     {"ro", 20, "Ai acumulat 20 de puncte din"},
        {"ro", 100, "Ai acumulat 100 de puncte din"}, {"ro", 110, "Ai acumulat 110 puncte din"},
        {"ro", 150, "Ai acumulat 150 de puncte din"}, {"en", 1, "You scored 1 point out"},
        {"en", 20, "You scored 20 points out"},      {"uk", 1, "1 бал із"},
        {"uk", 3, "3 бали із"},                      {"uk", 20, "20 балів із"},
    };
    for (const Score& s : scores) {
        ASSERT_TRUE(alege_limba(s.lang));
        char said[256];
        std::snprintf(said, sizeof said, auzit_n("heard", bravo, bravo, static_cast<unsigned long>(s.points)), s.points);
        EXPECT_NE(std::string(said).find(s.heard), std::string::npos) << s.lang << " " << s.points << ": " << said;
    }
    alege_limba("ro");
}

// The game's first picture as pisica-headless draws it, with these arguments and this environment.
std::string intro(const std::string& args, const std::string& env = "") {
    Outcome r = run(std::string("cd ") + PISICA_DATA_DIR + " && env " + env + " PISICA_KEYS='' PISICA_PNG=/dev/stdout " +
                    PISICA_HEADLESS + " " + args + " 2>/dev/null");
    EXPECT_EQ(r.status, 3) << args << " " << env;
    return r.out;
}

TEST(Lang, ChosenOnlyByTheOptionNeverByTheSystem) {
    const std::string ro = intro(""), en = intro("--lang en");
    ASSERT_FALSE(ro.empty());
    EXPECT_NE(ro, en);
    EXPECT_EQ(intro("--lang=en"), en);
    EXPECT_EQ(intro("--lang ro"), ro);
    EXPECT_EQ(intro("--lang en --lang ro"), ro);
    EXPECT_EQ(intro("--lang en matrice.in"), en);
    EXPECT_EQ(intro("matrice.in --lang=en"), en);
    for (const char* env : {"LANG=en_US.UTF-8 LANGUAGE=en LC_ALL=en_US.UTF-8", "LANG=ro_RO.UTF-8 LANGUAGE=ro",
                            "LANG=C LANGUAGE=", "LANGUAGE=en:ro LANG=en_GB.UTF-8"})
        EXPECT_EQ(intro("", env), ro) << env;
}

TEST(Lang, AnUnknownLanguageIsRefusedInOneLineBeforeAnyWindow) {
    struct Case {
        const char* args;
        const char* shown;
    } cases[] = {
        {"--lang de", "de"}, {"--lang=de", "de"}, {"--lang=", ""}, {"--lang ''", ""}, {"--lang", ""},
        {"--lang EN", "EN"}, {"--lang en_US", "en_US"}, {"--check --lang xx", "xx"}, {"--lang $'\\033[2J'", "?[2J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // No display: a window that tried to open would say "Tentativa nereusita ..." on standard output.
        std::string cmd = std::string("cd ") + PISICA_DATA_DIR + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          PISICA_WINDOW + " " + c.args;
        Outcome out = run("bash -c \"" + cmd + " 2>/dev/null\"");
        Outcome err = run("bash -c \"" + cmd + " 2>&1 >/dev/null\"");
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.status, 2);
        EXPECT_EQ(err.out, std::string("pisica: --lang \"") + c.shown +
                               "\": limba necunoscuta / unknown language; known: " + limbi_cunoscute() + " (pisica --help)\n");
    }
}

TEST(Lang, MessagesAndTheFailedStartInTheChosenLanguage) {
    const std::string dir = PISICA_DATA_DIR;
    struct Case {
        const char* name;
        std::string command;
        Outcome expected;
    } cases[] = {
        {"a failed start", "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(PISICA_WINDOW) + " --lang en 2>/dev/null",
         {"Attempt failed...", 1}},
        {"a failed start, Romanian", "env -u DISPLAY -u WAYLAND_DISPLAY LANG=en_US.UTF-8 LANGUAGE=en " +
                                         std::string(PISICA_WINDOW) + " 2>/dev/null",
         {"Tentativa nereusita ...", 1}},
        {"a missing file", std::string(PISICA_WINDOW) + " --lang en nu-este.in 2>&1", {"pisica: nu-este.in cannot be opened\n", 2}},
        {"two files", std::string(PISICA_WINDOW) + " a b --lang=en 2>&1", {"pisica: one file of boards, not 2 (pisica --help)\n", 2}},
        {"a short file", "printf '1 0 1' >/tmp/pisica-lang-short.in && PISICA_KEYS=1 " + std::string(PISICA_HEADLESS) +
                             " --lang en /tmp/pisica-lang-short.in 2>&1 >/dev/null | head -1",
         {"pisica: /tmp/pisica-lang-short.in has ended; round 1 read 3 of its 9 numbers\n", 0}},
    };
    for (const auto& c : cases) {
        Outcome r = run("cd " + dir + " && " + c.command);
        EXPECT_EQ(r.out, c.expected.out) << c.name;
        EXPECT_EQ(r.status, c.expected.status) << c.name;
    }
    std::remove("/tmp/pisica-lang-short.in");
}

// --help in the chosen language, wherever --lang stands, listing every known language by its own name.
TEST(Lang, HelpInTheChosenLanguageListsEveryLanguage) {
    const std::string pisica = std::string("env -u DISPLAY LANG=en_US.UTF-8 ") + PISICA_WINDOW;
    const Outcome ro = run(pisica + " --help"), en = run(pisica + " --lang en --help");
    EXPECT_EQ(ro.status, 0);
    EXPECT_EQ(en.status, 0);
    EXPECT_EQ(run(pisica + " --help --lang=en").out, en.out);
    EXPECT_EQ(ro.out.rfind("Folosire: pisica [--help | --version]\n", 0), 0u) << ro.out;
    EXPECT_EQ(en.out.rfind("Usage: pisica [--help | --version]\n", 0), 0u) << en.out;
    for (const char* part : {"pisica [--lang LANG] [--voice] [--switch[=STEP]] [FILE]", "pisica [--lang LANG] --check [FILE]", "--lang LANG, --lang=LANG",
                             "LANG is one of:\n               ro  Română\n               en  English\n"})
        EXPECT_NE(en.out.find(part), std::string::npos) << part;
    for (const std::string& cod : coduri_limbi())
        EXPECT_NE(ro.out.find("               " + cod + "  " + numele_limbii(cod) + "\n"), std::string::npos) << cod;
    EXPECT_EQ(run(pisica + " --help --lang xx").status, 2);
}

}  // namespace
