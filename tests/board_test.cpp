// Loading the boards from the data file: whole files, broken ones, and what the player is told.
#include "play.h"
#include "round.h"

namespace {

// Keys for one whole round: four guesses, then the pause.
std::string round_keys(const std::string& guesses) { return guesses + "p"; }

std::string board(int b[100][100]) {
    std::string s;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++) s += std::to_string(b[i][j]) + (j == 3 ? (i == 3 ? "" : "/") : " ");
    return s;
}

struct Board : Play {
    std::string err;
    // Plays the intro and `rounds` rounds picking (1,1),(1,2),(1,3),(2,1), up to the last round's pause,
    // and keeps what was written on standard error.
    void play_rounds(int rounds) {
        std::string keys = "1";
        for (int r = 1; r < rounds; r++) keys += round_keys("11121321");
        keys += "11121321";
        testing::internal::CaptureStderr();
        play(keys);
        err = testing::internal::GetCapturedStderr();
    }
};

TEST_F(Board, TheSampleFileDrawsTheHintsOfRoundsOneAndThree) {
    std::ifstream sample(PISICA_SAMPLE_DATA);
    int v[45];
    for (int& n : v) ASSERT_TRUE(sample >> n);
    int extra;
    EXPECT_FALSE(sample >> extra) << "the sample holds exactly 45 numbers";
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++) {
            EXPECT_EQ(v[(i - 1) * 3 + (j - 1)] == 0, (i + j) % 2 != 0) << "round 1 at " << i << "," << j;
            EXPECT_EQ(v[18 + (i - 1) * 3 + (j - 1)] == 0, i * j > 3) << "round 3 at " << i << "," << j;
        }
}

TEST_F(Board, EachRoundLoadsItsOwnNineNumbersInRowOrder) {
    std::string file;
    for (int n = 1; n <= 45; n++) file += std::to_string(n) + (n % 4 ? " " : "\n");
    data(file);
    play_rounds(3);
    ASSERT_TRUE(ran_out);
    EXPECT_EQ(board(copie), "19 20 21/22 23 24/25 26 27");
    EXPECT_EQ(err, "");
}

TEST_F(Board, BrokenFilesPlayOnWithOldBoardsAndSaySoOnce) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file at all
        int rounds;
        const char* copie_after;  // the last round's solution board
        int score;
        const char* message;
    } cases[] = {
        // Nothing read: round 1 is all right places; round 2 keeps round 1's board with its picks.
        {"missing", nullptr, 1, "0 0 0/0 0 0/0 0 0", 40,
         "pisica: matrice.in nu poate fi deschis; runda 1 nu a citit niciun număr\n"},
        {"missing, round 2", nullptr, 2, "2 2 2/2 0 0/0 0 0", 40,
         "pisica: matrice.in nu poate fi deschis; runda 1 nu a citit niciun număr\n"},
        {"empty", "", 1, "0 0 0/0 0 0/0 0 0", 40,
         "pisica: matrice.in este gol sau nu poate fi citit; runda 1 nu a citit niciun număr\n"},
        // 20 numbers: round 3 reads two, the rest is round 2's board with round 2's picks.
        {"short", "1 1 1 1 1 1 1 1 1\n7 7 7 0 0 0 0 0 0\n5 6", 3, "5 6 2/2 0 0/0 0 0", 10,
         "pisica: matrice.in s-a terminat; runda 3 a citit 2 din cele 9 numere\n"},
        {"x", "1 1 1 1 x 1 1 1 1", 1, "1 1 1/1 0 0/0 0 0", 0,
         "pisica: matrice.in: runda 1 a citit 4 din cele 9 numere; „x” nu este un număr întreg pe 32 de biți\n"},
        {"1.5", "0 0 1.5 0 0 0 0 0 0", 1, "0 0 1/0 0 0/0 0 0", 30,
         "pisica: matrice.in: runda 1 a citit 3 din cele 9 numere; „.5” nu este un număr întreg pe 32 de biți\n"},
        {"too large", "1 1 99999999999", 1, "1 1 0/0 0 0/0 0 0", 20,
         "pisica: matrice.in: runda 1 a citit 2 din cele 9 numere; „99999999999” nu este un număr întreg pe 32 de "
         "biți\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (c.file) data(c.file);
        play_rounds(c.rounds);
        EXPECT_TRUE(ran_out);
        EXPECT_EQ(board(copie), c.copie_after);
        EXPECT_EQ(punctaj, c.score);
        EXPECT_EQ(err, c.message);
    }
}

TEST_F(Board, ATwoInTheFileLooksPickedAndNeverScores) {
    data("2 0 1  1 1 1  1 1 1");
    play("1" "11" "11" "12" "21");
    ASSERT_TRUE(ran_out);
    EXPECT_EQ(punctaj, 10);  // only (1,2) was right
    EXPECT_TRUE(drew("text 100 475 15 * * - "));
    EXPECT_TRUE(drew("text 100 500 15 * - - "));
    EXPECT_TRUE(drew("text 700 475 15 - $ - "));
}

}  // namespace

namespace {

// A text editor's UTF-8 byte-order mark: skipped at the very start of the file, and nowhere else.
TEST_F(Board, AByteOrderMarkAtTheStartPlaysAsTheFileWithoutIt) {
    std::ifstream f(PISICA_SAMPLE_DATA);
    const std::string sample(std::istreambuf_iterator<char>(f), {});
    const std::string bom = "\xEF\xBB\xBF";
    const std::string whole_game = "1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p" "q";
    struct Played {
        std::vector<std::string> log;
        int score;
        std::string err;
    };
    auto played = [&](const std::string& file, const std::string& keys) {
        fresh();
        data(file);
        testing::internal::CaptureStderr();
        play(keys);
        return Played{log, punctaj, testing::internal::GetCapturedStderr()};
    };
    struct Case {
        const char* name;
        std::string file;
        std::string keys;
    } cases[] = {
        {"the sample, a whole game", sample, whole_game},
        {"Windows line ends", "1 0 1\r\n0 1 0\r\n1 0 1\r\n", "1" "12212332p"},
        {"a short file, its message", "1 0 1 0 1", "1" "12212332p"},
        {"a word that is no number, its message", "1 0 1 x", "1" "12212332p"},
        {"nothing after the mark", "", "1" "12212332p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Played without = played(c.file, c.keys), with = played(bom + c.file, c.keys);
        EXPECT_EQ(with.log, without.log);
        EXPECT_EQ(with.score, without.score);
        EXPECT_EQ(with.err, without.err);
    }
    EXPECT_EQ(played(bom + sample, whole_game).score, 180);

    // Anywhere else, the mark's bytes are a word that is not a number, as they always were.
    Played late = played("1 0 1 " + bom + "0 1 0 1 0 1", "1" "12212332p");
    EXPECT_EQ(late.err, "pisica: matrice.in: runda 1 a citit 3 din cele 9 numere; „???0” nu este un număr întreg "
                        "pe 32 de biți\n");
    Played twice = played(bom + bom + sample, "1");
    EXPECT_EQ(twice.err, "pisica: matrice.in: runda 1 a citit 0 din cele 9 numere; „???1” nu este un număr întreg "
                         "pe 32 de biți\n");
}

}  // namespace
