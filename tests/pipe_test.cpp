// Boards from a pipe or a FIFO, which cannot go back: `cat f | pisica /dev/stdin`, `pisica <(make-boards)`.
// The game and `--check` read them as they read the same bytes from a file, byte-order mark and messages
// alike, also when the bytes come a few at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct Ran {
    int status;
    std::string out, err;
};

struct Pipe : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        char tmpl[] = "/tmp/pisica-pipe-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // `command` in the temporary directory, through sh: its status, standard output and standard error.
    Ran run(const std::string& command) {
        std::string line = "cd '" + dir.string() + "' && { " + command + "; } 2>err";
        Ran r{-1, "", ""};
        FILE* p = popen(line.c_str(), "r");
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = slurp(dir / "err");
        return r;
    }
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

TEST_F(Pipe, PipesAndFifosReadAsTheFileDoes) {
    const std::string sample = slurp(PISICA_SAMPLE_DATA);
    const std::string bom = "\xEF\xBB\xBF";
    std::string crlf;
    for (char c : sample) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"the sample", sample},
        {"a byte-order mark", bom + sample},
        {"a byte-order mark, Windows line ends", bom + crlf},
        {"half a byte-order mark", "\xEF\xBB" + sample},
        {"a byte-order mark's first byte alone", "\xEF 1 0 1"},
        {"a word that is no number", sample.substr(0, 44) + "x" + sample.substr(45)},
        {"a number too large", "1 0 1 99999999999 1"},
        {"short", sample.substr(0, 41)},
        {"empty", ""},
    };
    const std::string keys = "1" "12212332p" "11121323p" "22233233p" "11233312p" "12313312p";
    // The same bytes: from the file itself, from a pipe, from a FIFO, and from a pipe that passes the first
    // two bytes one at a time, so that a byte-order mark arrives in pieces.
    const std::string slow = "{ dd bs=1 count=1 status=none; sleep 0.1; dd bs=1 count=1 status=none; sleep 0.1; cat; }";
    struct Way {
        const char* name;
        std::string before, path;  // what feeds the path, and the path the program is given
    } ways[] = {
        {"a file", "", "tabla.in"},
        {"a pipe", "cat tabla.in | ", "/dev/stdin"},
        {"a FIFO", "mkfifo fifo && { cat tabla.in >fifo & } && ", "fifo"},
        {"a slow pipe", slow + " <tabla.in | ", "/dev/stdin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "tabla.in", std::ios::binary) << c.content;
        Ran check_file, game_file;
        std::string picture_file, words_file;
        for (const auto& w : ways) {
            SCOPED_TRACE(w.name);
            std::filesystem::remove(dir / "fifo");
            Ran check = run(w.before + "env -u DISPLAY -u WAYLAND_DISPLAY " + PISICA_WINDOW + " --check " + w.path);
            std::filesystem::remove(dir / "fifo");
            Ran game = run(w.before + "PISICA_KEYS='" + keys + "' PISICA_PNG=final.png PISICA_TEXT=final.txt " +
                           PISICA_HEADLESS + " " + w.path);
            std::string picture = slurp(dir / "final.png"), words = slurp(dir / "final.txt");
            if (w.path == "tabla.in") {
                check_file = check, game_file = game, picture_file = picture, words_file = words;
                EXPECT_FALSE(picture.empty());
                continue;
            }
            EXPECT_EQ(check.status, check_file.status);
            EXPECT_EQ(check.out, replaced(check_file.out, "tabla.in", w.path));
            EXPECT_EQ(check.err, replaced(check_file.err, "tabla.in", w.path));
            EXPECT_EQ(game.status, game_file.status);  // 3: it waits at the final score
            EXPECT_EQ(game.err, replaced(game_file.err, "tabla.in", w.path));
            EXPECT_EQ(words, words_file);
            EXPECT_TRUE(picture == picture_file);
        }
    }
    // And what they give: the sample's whole score behind a mark, and the messages of half a mark and of a
    // mark's lone first byte, from the slow pipe.
    std::ofstream(dir / "tabla.in", std::ios::binary) << bom + sample;
    Ran whole = run(slow + " <tabla.in | PISICA_KEYS='" + keys + "' PISICA_TEXT=final.txt " + PISICA_HEADLESS +
                    " /dev/stdin; cat final.txt");
    EXPECT_NE(whole.out.find("180"), std::string::npos) << whole.out;
    std::ofstream(dir / "tabla.in", std::ios::binary) << "\xEF\xBB" + sample;
    EXPECT_EQ(run(slow + " <tabla.in | " + PISICA_WINDOW + " --check /dev/stdin").err,
              "pisica: /dev/stdin: runda 1 a citit 0 din cele 9 numere; „??1” nu este un număr întreg pe 32 de "
              "biți\n");
    std::ofstream(dir / "tabla.in", std::ios::binary) << "\xEF 1 0 1";
    EXPECT_EQ(run(slow + " <tabla.in | " + PISICA_WINDOW + " --check /dev/stdin").err,
              "pisica: /dev/stdin: runda 1 a citit 0 din cele 9 numere; „?” nu este un număr întreg pe 32 de "
              "biți\n");
}

}  // namespace
