// pisica --check: a table of data files, and what the check says of each, without a window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "indicii.h"

namespace {

// The sample's five boards as pictures, row by row: '$' a right place (0), '-' a wrong one (1), '*' one
// shown as already picked (2).
const std::vector<std::string> sample = {"-$-$-$-$-", "$$$--$--$", "----$$-$$", "$----$--$", "-$----$-$"};

// The data file of these five pictures, in the sample's layout: three lines a board, a blank line between.
std::string file_of(const std::vector<std::string>& boards) {
    std::string s;
    for (std::size_t r = 0; r < boards.size(); r++) {
        if (r) s += "\n";
        for (int k = 0; k < 9; k++) {
            char c = boards[r][k];
            s += std::string(1, c == '$' ? '0' : c == '*' ? '2' : '1') + (k % 3 == 2 ? "\n" : " ");
        }
    }
    return s;
}

// The sample with round `runda`'s board drawn as `picture`.
std::string with(int runda, const std::string& picture) {
    std::vector<std::string> boards = sample;
    boards[runda - 1] = picture;
    return file_of(boards);
}

std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

const std::string bom = "\xEF\xBB\xBF";

// In file_of's layout a board takes 19 bytes: the first 41 hold rounds 1 and 2 and round 3's first two
// numbers; round 3's fourth number is at byte 44.
const std::size_t short_file = 41, round_3_fourth = 44;

struct Checked {
    int status;
    std::string out, err;
};

struct Check : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/pisica-check-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // `pisica --check ARGS` in the temporary directory, with no display to open a window on.
    Checked check(const std::string& args) {
        std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + PISICA_WINDOW +
                              " --check " + args + " 2>'" + (dir / "err").string() + "'";
        Checked c{-1, "", ""};
        FILE* p = popen(command.c_str(), "r");
        char buf[256];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) c.out.append(buf, n);
        int st = pclose(p);
        c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        c.err = slurp(dir / "err");
        return c;
    }

    // Writes `content` to a file of that name in the temporary directory.
    std::string file(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
        return "'" + (dir / name).string() + "'";
    }
};

TEST_F(Check, TheSampleFollowsEveryHintAndIsShownAsTheGamePlaysIt) {
    Checked c = check(file("tablele mele.in", file_of(sample)));
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.out, "Tablele din " + (dir / "tablele mele.in").string() +
                         ", așa cum le joacă jocul ($ loc corect, - loc greșit, * loc deja ales):\n"
                         "\n"
                         "Runda 1: locurile corecte sunt exact cele cu linia+coloana impară\n"
                         "    - $ -\n    $ - $\n    - $ -\n"
                         "  9 din 9 numere din fișier\n  respectă sugestia\n"
                         "\n"
                         "Runda 2: locurile corecte desenează cifra 7: linia de sus cu coloana din dreapta, sau cu "
                         "(2,2) și (3,1)\n"
                         "    $ $ $\n    - - $\n    - - $\n"
                         "  9 din 9 numere din fișier\n  respectă sugestia\n"
                         "\n"
                         "Runda 3: locurile corecte sunt exact cele cu linia*coloana mai mare decât 3\n"
                         "    - - -\n    - $ $\n    - $ $\n"
                         "  9 din 9 numere din fișier\n  respectă sugestia\n"
                         "\n"
                         "Runda 4: exact trei locuri corecte, vârfurile unui triunghi obtuzunghic\n"
                         "    $ - -\n    - - $\n    - - $\n"
                         "  9 din 9 numere din fișier\n  respectă sugestia\n"
                         "\n"
                         "Runda 5: exact trei locuri corecte, vârfurile unui triunghi isoscel\n"
                         "    - $ -\n    - - -\n    $ - $\n"
                         "  9 din 9 numere din fișier\n  respectă sugestia\n"
                         "\n"
                         "Toate cele 5 table respectă sugestiile.\n");
    // The sample itself, as the repository holds it.
    EXPECT_EQ(slurp(PISICA_SAMPLE_DATA), file_of(sample));
}

// The same table in English, and its verdicts and the reader's messages.
TEST_F(Check, InEnglishTheWholeTable) {
    Checked c = check("--lang en " + file("tablele mele.in", file_of(sample)));
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.err, "");
    EXPECT_EQ(c.out, "The boards of " + (dir / "tablele mele.in").string() +
                         ", as the game plays them ($ a right place, - a wrong place, * a place already picked):\n"
                         "\n"
                         "Round 1: the right places are exactly those where row+column is odd\n"
                         "    - $ -\n    $ - $\n    - $ -\n"
                         "  9 of 9 numbers from the file\n  follows the hint\n"
                         "\n"
                         "Round 2: the right places draw the digit 7: the top row with the right column, or with "
                         "(2, 2) and (3, 1)\n"
                         "    $ $ $\n    - - $\n    - - $\n"
                         "  9 of 9 numbers from the file\n  follows the hint\n"
                         "\n"
                         "Round 3: the right places are exactly those where row*column is greater than 3\n"
                         "    - - -\n    - $ $\n    - $ $\n"
                         "  9 of 9 numbers from the file\n  follows the hint\n"
                         "\n"
                         "Round 4: exactly three right places, the corners of an obtuse triangle\n"
                         "    $ - -\n    - - $\n    - - $\n"
                         "  9 of 9 numbers from the file\n  follows the hint\n"
                         "\n"
                         "Round 5: exactly three right places, the corners of an isosceles triangle\n"
                         "    - $ -\n    - - -\n    $ - $\n"
                         "  9 of 9 numbers from the file\n  follows the hint\n"
                         "\n"
                         "All 5 boards follow their hints.\n");

    const std::string path = (dir / "tabla.in").string();
    struct Case {
        const char* name;
        std::string content;
        int status;
        std::string out, err;  // a part of standard output; standard error, exactly
    } cases[] = {
        {"a broken hint", with(5, "$$------$") + "7\n", 2,
         "  does NOT follow the hint\n\nAfter the 45 numbers the file holds more, which the game does not read.\n",
         "pisica: " + path + ": round 5 does not follow the hint: exactly three right places, the corners of an "
                             "isosceles triangle\n"},
        {"short", file_of(sample).substr(0, short_file), 1,
         "  2 of 9 numbers from the file; the other 7 stay as in round 2 (in the game, with the places the player "
         "picked there as already picked)\n",
         "pisica: " + path + " has ended; round 3 read 2 of its 9 numbers\n"},
        {"a word", file_of(sample).replace(round_3_fourth, 1, "x"), 1, "  3 of 9 numbers from the file",
         "pisica: " + path + ": round 3 read 3 of its 9 numbers; \"x\" is not a 32-bit integer\n"},
        {"empty", "", 1, "  0 of 9 numbers from the file; the other 9 stay 0, right places\n",
         "pisica: " + path + " is empty or cannot be read; round 1 read no number\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Checked got = check("--lang=en " + file("tabla.in", k.content));
        EXPECT_EQ(got.status, k.status);
        EXPECT_NE(got.out.find(k.out), std::string::npos) << got.out;
        EXPECT_EQ(got.err, k.err);
    }
    Checked missing = check("--lang en nu-este.in");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "pisica: nu-este.in cannot be opened\n");
}

TEST_F(Check, EachFileItsVerdict) {
    struct Case {
        const char* name;
        std::string content;
        int status;
        std::string err;  // standard error, exactly ("" for none)
    } cases[] = {
        {"the sample", file_of(sample), 0, ""},
        {"the sample, with 2s for wrong places", with(4, "$*---$*-$"), 0, ""},
        // Each hint broken in turn, by a board close to a right one.
        {"round 1: one right place more", with(1, "$$-$-$-$-"), 2, "runda 1"},
        {"round 2: the 7 turned the wrong way", with(2, "$$$$--$--"), 2, "runda 2"},
        {"round 3: row times column is 3", with(3, "--$-$$-$$"), 2, "runda 3"},
        {"round 4: a right angle", with(4, "$-$---$--"), 2, "runda 4"},
        {"round 5: three unequal sides", with(5, "$$------$"), 2, "runda 5"},
        {"rounds 2 and 4 at once", file_of({sample[0], "$$$$$$$$$", sample[2], "---------", sample[4]}), 2,
         "runda 2|runda 4"},
        // The digit 7's two shapes, and no more.
        {"round 2: the 7 with the diagonal", with(2, "$$$-$-$--"), 0, ""},
        {"round 2: a 7 and one place more", with(2, "$$$-$$--$"), 2, "runda 2"},
        // Triangles: obtuse ones, and what is not.
        {"round 4: obtuse, a corner in the middle", with(4, "$---$--$-"), 0, ""},
        {"round 4: obtuse, a short side", with(4, "$$---$---"), 0, ""},
        {"round 4: acute", with(4, "$----$-$-"), 2, "runda 4"},
        {"round 4: three on the diagonal", with(4, "$---$---$"), 2, "runda 4"},
        {"round 4: three in a column", with(4, "$--$--$--"), 2, "runda 4"},
        {"round 4: four places", with(4, "$----$$-$"), 2, "runda 4"},
        {"round 4: two places", with(4, "$-------$"), 2, "runda 4"},
        // Isosceles triangles, and what is not.
        {"round 5: isosceles with a right angle", with(5, "$-$---$--"), 0, ""},
        {"round 5: isosceles and acute", with(5, "$----$-$-"), 0, ""},
        {"round 5: isosceles, apex in the middle", with(5, "$-$-$----"), 0, ""},
        {"round 5: three in a row (two equal steps)", with(5, "$$$------"), 2, "runda 5"},
        {"round 5: three on the diagonal", with(5, "$---$---$"), 2, "runda 5"},
        {"round 5: four places", with(5, "$-$---$-$"), 2, "runda 5"},
        // Files that cannot be read whole.
        {"short: 20 numbers", file_of(sample).substr(0, short_file), 1,
         "pisica: @ s-a terminat; runda 3 a citit 2 din cele 9 numere\n"},
        {"a word that is no number", file_of(sample).replace(round_3_fourth, 1, "x"), 1,
         "pisica: @: runda 3 a citit 3 din cele 9 numere; „x” nu este un număr întreg pe 32 de biți\n"},
        {"empty", "", 1, "pisica: @ este gol sau nu poate fi citit; runda 1 nu a citit niciun număr\n"},
        // A byte-order mark: skipped at the very start, and nowhere else.
        {"a byte-order mark", bom + file_of(sample), 0, ""},
        {"a byte-order mark, Windows line ends", bom + crlf(file_of(sample)), 0, ""},
        {"a byte-order mark and a broken hint", bom + with(5, "$$$------"), 2, "runda 5"},
        {"two byte-order marks", bom + bom + file_of(sample), 1,
         "pisica: @: runda 1 a citit 0 din cele 9 numere; „???1” nu este un număr întreg pe 32 de biți\n"},
        {"a byte-order mark after a blank", " " + bom + file_of(sample), 1,
         "pisica: @: runda 1 a citit 0 din cele 9 numere; „???1” nu este un număr întreg pe 32 de biți\n"},
        {"half a byte-order mark", "\xEF\xBB" + file_of(sample), 1,
         "pisica: @: runda 1 a citit 0 din cele 9 numere; „??1” nu este un număr întreg pe 32 de biți\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = (dir / "tabla.in").string();
        Checked got = check(file("tabla.in", c.content));
        EXPECT_EQ(got.status, c.status);
        if (c.status == 2) {
            // One line a round that does not follow its hint, naming it; the others are not named.
            for (int r = 1; r <= 5; r++) {
                std::string named = "runda " + std::to_string(r);
                std::string line = "pisica: " + path + ": " + named + " nu respectă sugestia: ";
                EXPECT_EQ(got.err.find(line) != std::string::npos, c.err.find(named) != std::string::npos) << named;
            }
            EXPECT_EQ(got.out.find("Toate cele 5 table"), std::string::npos);
        } else {
            std::string err = c.err;
            if (auto at = err.find('@'); at != std::string::npos) err.replace(at, 1, path);
            EXPECT_EQ(got.err, err);
        }
    }
}

TEST_F(Check, AShortFileShowsWhatTheGameKeepsFromTheRoundBefore) {
    // 20 numbers: round 3 reads two, and keeps round 2's other seven places as round 2 loaded them.
    Checked c = check(file("tabla.in", file_of(sample).substr(0, short_file)));
    EXPECT_EQ(c.status, 1);
    auto round3 = c.out.find("Runda 3:");
    ASSERT_NE(round3, std::string::npos);
    EXPECT_NE(c.out.find("    - - $\n    - - $\n    - - $\n"
                         "  2 din 9 numere din fișier; celelalte 7 rămân ca în runda 2 (în joc, cu locurile alese "
                         "acolo de jucător, ca deja alese)\n"
                         "  NU respectă sugestia\n",
                         round3),
              std::string::npos)
        << c.out;
    auto round4 = c.out.find("Runda 4:");
    ASSERT_NE(round4, std::string::npos);
    EXPECT_NE(c.out.find("  0 din 9 numere din fișier; celelalte 9 rămân ca în runda 3", round4), std::string::npos);
    EXPECT_EQ(c.out.find("Toate cele 5"), std::string::npos);

    // A file that ends inside round 1: its places not in the file stay right places, as in the game.
    c = check(file("tabla.in", "1 1 1 1"));
    EXPECT_EQ(c.status, 1);
    EXPECT_NE(c.out.find("    - - -\n    - $ $\n    $ $ $\n  4 din 9 numere din fișier; celelalte 5 rămân 0, "
                         "locuri corecte\n"),
              std::string::npos)
        << c.out;
}

TEST_F(Check, WithoutAFileItChecksMatriceInHereAndAMissingOneIsAFailure) {
    Checked c = check("");
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "pisica: matrice.in nu poate fi deschis\n");

    c = check("'" + (dir / "nu este aici.in").string() + "'");
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(c.err, "pisica: " + (dir / "nu este aici.in").string() + " nu poate fi deschis\n");

    c = check("'" + dir.string() + "'");  // a folder
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.err, "pisica: " + dir.string() + " nu poate fi deschis\n");

    file("matrice.in", file_of(sample));
    c = check("");
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out.rfind("Tablele din matrice.in, ", 0), 0u);
    EXPECT_EQ(c.err, "");

    // What follows the 45th number is never read by the game: said, and no failure.
    file("matrice.in", file_of(sample) + "7\n");
    c = check("");
    EXPECT_EQ(c.status, 0);
    EXPECT_NE(c.out.find("După cele 45 de numere fișierul mai are ceva, pe care jocul nu îl citește."),
              std::string::npos);
}

// A file's name is the player's to choose, and may hold a terminal's escape sequences: every message that
// names the file, from the game and from the check, on either stream, names it without them.
TEST_F(Check, AFileNameCannotRewriteTheTerminal) {
    const std::string name = "tabla\x1b[2J\x1b]0;titlu\x07\r\nruda\x7f.in", shown = "tabla?[2J?]0;titlu???ruda?.in";
    const std::string quoted = "'" + (dir / name).string() + "'";
    auto run = [&](const std::string& command) {
        Checked c{-1, "", ""};
        FILE* p = popen(("cd '" + dir.string() + "' && " + command + " 2>err").c_str(), "r");
        char buf[256];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) c.out.append(buf, n);
        int st = pclose(p);
        c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        c.err = slurp(dir / "err");
        return c;
    };
    const std::string window = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + PISICA_WINDOW + " ";
    const std::string game = std::string("PISICA_KEYS=1 ") + PISICA_HEADLESS + " ";
    struct Case {
        const char* name;
        std::string content;  // "" for no file at all
        std::string command;
        std::string said;     // the message that names the file, on standard error
    } cases[] = {
        {"--check, no such file", "", window + "--check " + quoted, " nu poate fi deschis\n"},
        {"the game, no such file", "", window + quoted, " nu poate fi deschis\n"},
        {"--check, a short file", "1 0 1", window + "--check " + quoted, " s-a terminat; runda 1"},
        {"--check, a board off its hint", with(3, "$$$$$$$$$"), window + "--check " + quoted, ": runda 3 nu respectă"},
        {"the game, a word that is no number", "1 0 x", game + quoted, ": runda 1 a citit 2"},
        {"the game, an empty file", " ", game + quoted, " este gol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / name);
        if (!c.content.empty()) std::ofstream(dir / name, std::ios::binary) << c.content;
        Checked got = run(c.command);
        EXPECT_NE(got.err.find("pisica: " + (dir / shown).string() + c.said), std::string::npos) << got.err;
        // No control character but the line ends: none of C0, DEL, nor C1 as UTF-8 writes it (the messages'
        // own letters are UTF-8).
        for (const std::string* said : {&got.out, &got.err}) {
            for (size_t i = 0; i < said->size(); i++) {
                const unsigned char b = (*said)[i];
                EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7f)) << int(b);
                if (b == 0xC2 && i + 1 < said->size())
                    EXPECT_FALSE(static_cast<unsigned char>((*said)[i + 1]) < 0xA0) << "C1 at " << i;
            }
        }
        if (!got.out.empty()) {
            EXPECT_EQ(got.out.rfind("Tablele din " + (dir / shown).string() + ", ", 0), 0u);
        }
    }
}

// The page asks the rules with any int it likes: bits above the ninth are no places, in every round alike.
TEST(Hints, BitsAboveTheNinthAreIgnoredInEveryRound) {
    auto bits = [](const std::string& picture) {
        int b = 0;
        for (int k = 0; k < 9; k++)
            if (picture[k] == '$') b |= 1 << k;
        return b;
    };
    for (int runda = 1; runda <= 5; runda++) {
        SCOPED_TRACE(runda);
        int follows = bits(sample[runda - 1]), breaks = follows ^ 1;
        EXPECT_TRUE(respecta_sugestia(runda, follows));
        EXPECT_FALSE(respecta_sugestia(runda, breaks));
        for (int above : {1 << 9, 1 << 30, ~0x1FF}) {
            EXPECT_TRUE(respecta_sugestia(runda, follows | above)) << above;
            EXPECT_FALSE(respecta_sugestia(runda, breaks | above)) << above;
        }
    }
}

}  // namespace
