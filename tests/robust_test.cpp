// The game against what a player can do to it: close the window at any wait, or press keys far faster
// than the game reads them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "play.h"

namespace {

// A whole game on the sample data: the intro, five rounds of four guesses and a pause, the final
// message; 47 waits, 180 points.
const std::string whole_game = "1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p" "q";

std::string sample_data() {
    std::ifstream f(PISICA_SAMPLE_DATA);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Wait {
    std::string name;
    std::string drawn_last;  // how the last line drawn before the wait begins
};

std::vector<Wait> waits_of_a_whole_game() {
    std::vector<Wait> waits = {{"the intro question", "text 50 140 15 Doresti sa joci?"}};
    for (int r = 1; r <= 5; r++) {
        std::string round = "round " + std::to_string(r);
        for (int k = 1; k <= 4; k++) {
            std::string y = std::to_string((k + 4) * 25 + 50);
            std::string guess = round + ", guess " + std::to_string(k);
            waits.push_back({guess + ", Linia =", "text 100 " + y + " 15 Linia ="});
            waits.push_back({guess + ", Coloana =", "text 200 " + y + " 15 Coloana ="});
        }
        waits.push_back({round + ", the pause", "text 700 525 15 "});
    }
    waits.push_back({"the final message", "text 450 400 15 Bravo !!!"});
    return waits;
}

// How a process ended: its exit status (-1 for a signal) and what it wrote on standard output.
struct Ended {
    int status;
    std::string out;
};

// Runs `body` in a child process whose standard output is kept; a body that returns ends it with 99.
template <class Body>
Ended in_child(Body body) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {-2, ""};
    std::fflush(nullptr);  // nothing of the parent's left in a buffer for the child to write out
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        body();
        std::fflush(stdout);
        _exit(99);
    }
    close(pipe_ends[1]);
    Ended e{-1, ""};
    char buf[256];
    for (ssize_t n; (n = read(pipe_ends[0], buf, sizeof buf)) > 0;) e.out.append(buf, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
    return e;
}

// Every test and every row of a table plays on the sample data.
struct Robust : Play {
    void SetUp() override {
        Play::SetUp();
        data(sample_data());
    }
};

TEST_F(Robust, ClosingTheWindowAtEveryWaitEndsTheProgramWithStatusZeroAndNothingOnStdout) {
    const auto waits = waits_of_a_whole_game();
    ASSERT_EQ(waits.size(), whole_game.size());
    for (size_t i = 0; i < waits.size(); i++) {
        SCOPED_TRACE(waits[i].name);
        const std::string keys = whole_game.substr(0, i);

        // Without the close, the game would wait right there.
        fresh();
        play(keys);
        ASSERT_TRUE(ran_out);
        EXPECT_EQ(bgi::headless::waits(), static_cast<int>(i) + 1);
        EXPECT_EQ(log.back().rfind(waits[i].drawn_last, 0), 0u) << log.back();

        // With it, the program ends there: the game neither returns nor waits for another key.
        fresh();
        Ended e = in_child([&] {
            bgi::headless::press(keys);
            bgi::headless::close_window_later();
            play("");
        });
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.out, "");
    }
}

TEST_F(Robust, TenThousandKeysQueuedBeforeTheFirstReadAreReadInOrderNoneLost) {
    // A whole game, then every byte value over and over, keys without a character among them, all
    // queued while nobody waits, as a backend queues the keys of a player who types ahead.
    std::string flood = whole_game;
    for (int n = 0; flood.size() < 10000; n++) flood += static_cast<char>(n * 7 % 256);
    bgi::push_keys(flood);
    play("");

    EXPECT_FALSE(ran_out);
    EXPECT_EQ(bgi::headless::waits(), 0) << "every key was already there";
    EXPECT_EQ(punctaj, 180);
    std::string read;
    for (const auto& line : log)
        if (line.rfind("getch ", 0) == 0) read += static_cast<char>(std::stoi(line.substr(6)));
    EXPECT_EQ(read, whole_game);
    std::string left;
    while (bgi::key_waiting()) left += static_cast<char>(bgi::pop_key());
    EXPECT_EQ(left, flood.substr(whole_game.size()));
}

}  // namespace
