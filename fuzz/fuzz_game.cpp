// The whole game under libFuzzer: each input is a data file and a key script, played on the headless
// backend until the game ends or the keys run out, with the game's rules checked at every wait.
//
// An input is the data file, then "%%", then the key script; one newline right after "%%" belongs to
// neither. An input without "%%" has no data file at all, and the whole of it is the key script.
// The key script is in the language of pisica-headless's PISICA_KEYS: bytes as typed (0..255, so keys
// without a character are "\x00" and their code), "\xNN" a byte in hex, "\\" a backslash, "\c" the
// player closing the window. A close ends the program on the spot (status 0, nothing on standard
// output, which tests/robust_test.cpp checks at every wait), so here it is simply where the script
// ends: the keys after it would never reach the game. A script with a malformed escape is rejected.
//
// Checked at every wait and when the game is over:
//   - the score is a multiple of 10, from 0 to 200, never falls, grows by at most 10 from one wait to
//     the next, by at most 40 a round, and only for a guess on a cell that held 0;
//   - in rows and columns 1..3 a cell of `a` differs from `copie` only by holding 2 (the game writes
//     nothing but 2, after the load); outside them both boards stay all zero;
//   - a "Solutia ta" row holds only '*'/'-' as `a` says, a "Solutia corecta" row only '$'/'-' as
//     `copie` says;
//   - every rectangle and every text box lies inside the window;
//   - the game waits at most 47 times, and ends declined, on a coordinate outside 1..3 after both keys,
//     or on the final message with the score;
//   - nothing is written on standard output, and on standard error at most one line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"
#include "core.h"
#include "game.h"
#include "graphics.h"
#include "headless.h"
#include "round.h"
#include "text.h"

namespace {

const int window_width = latime_fereastra, window_height = inaltime_fereastra;
constexpr int text_height = 21;  // font 3 at size 2, the game's one text style
const std::string round_frame = "rect 50 50 1000 350 4";

FILE* real_stderr = nullptr;
std::string data_file;  // the game's "matrice.in", in a directory of the fuzzer's own

struct Watch {
    std::vector<std::string> log;
    std::size_t checked = 0;  // log lines already looked at
    int score = 0;            // at the last check
    int rounds = 0;           // round frames drawn so far
    bool final_message = false;
    int board[4][4] = {};     // rows and columns 1..3 of `a` at the last check
} watch;

void require(bool ok, const char* rule, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(real_stderr, "pisica_fuzz: broken rule: %s %s\n", rule, detail.c_str());
    std::abort();
}

bool zero_outside_the_board(const int b[100][100]) {
    static const int zero[100] = {};
    for (int i = 0; i < 100; i++) {
        bool board_row = i >= 1 && i <= 3;
        if (board_row ? b[i][0] != 0 || std::memcmp(b[i] + 4, zero, 96 * sizeof(int)) != 0
                      : std::memcmp(b[i], zero, sizeof zero) != 0)
            return false;
    }
    return true;
}

// A solution panel row as the board says it: `da` where the cell holds `valoare`, '-' elsewhere.
std::string panel_row(const int rand[100], int valoare, char da) {
    std::string s;
    for (int j = 1; j <= 3; j++) s += std::string(1, rand[j] == valoare ? da : '-') + " ";
    return s;
}

void check_drawing(const std::string& line) {
    int x0, y0, x1, y1, colour, text_at = 0;
    if (std::sscanf(line.c_str(), "rect %d %d %d %d %d", &x0, &y0, &x1, &y1, &colour) == 5) {
        bool inside = x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < window_width && x1 < window_width &&
                      y0 < window_height && y1 < window_height;
        require(inside, "a rectangle outside the window:", line);
        if (line == round_frame) watch.rounds++;
        return;
    }
    if (std::sscanf(line.c_str(), "text %d %d %d %n", &x0, &y0, &colour, &text_at) < 3 || text_at == 0) return;
    std::string text = line.substr(text_at);
    int right = x0 + bgi::text::width(text, text_height), bottom = y0 + bgi::text::metrics(text_height).cell;
    require(x0 >= 0 && y0 >= 0 && right <= window_width && bottom <= window_height,
            "a text outside the window:", line);

    if (y0 == 475 || y0 == 500 || y0 == 525) {
        int i = (y0 - 450) / inaltime;
        if (x0 == 100) require(text == panel_row(a[i], 2, '*'), "a \"Solutia ta\" row unlike the board:", line);
        if (x0 == 700)
            require(text == panel_row(copie[i], 0, '$'), "a \"Solutia corecta\" row unlike the board:", line);
    }
    if (text.rfind("Bravo", 0) == 0) {
        char expected[128];
        std::snprintf(expected, sizeof expected, "Bravo !!!   Ai acumulat %d puncte din 150 posibile !", punctaj);
        require(text == expected, "a final message without the score:", line);
        watch.final_message = true;
    }
}

// The game's rules, at a wait and when it is over.
void check_game() {
    for (; watch.checked < watch.log.size(); watch.checked++) check_drawing(watch.log[watch.checked]);

    require(punctaj % 10 == 0 && punctaj >= 0 && punctaj <= 200, "score", std::to_string(punctaj));
    require(punctaj >= watch.score && punctaj <= watch.score + 10, "score step",
            std::to_string(watch.score) + " -> " + std::to_string(punctaj));
    require(punctaj <= 40 * watch.rounds, "more than 40 points a round", std::to_string(punctaj));
    // A guess is judged between the wait for its column key and the next one: it scores only on a cell
    // that held 0 until then.
    if (punctaj > watch.score)
        require(linia >= 1 && linia <= 3 && coloana >= 1 && coloana <= 3 && watch.board[linia][coloana] == 0,
                "points for a cell that was not a right place");
    watch.score = punctaj;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++) watch.board[i][j] = a[i][j];

    require(zero_outside_the_board(a) && zero_outside_the_board(copie), "a cell outside rows and columns 1..3");
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            require(a[i][j] == copie[i][j] || a[i][j] == 2, "a board cell written with something else than 2");
    require(bgi::headless::waits() <= 47, "more than 47 waits");
}

void check_ending() {
    const std::string& last = watch.log.back();
    bool out_of_range = linia < 1 || linia > 3 || coloana < 1 || coloana > 3;
    if (watch.rounds == 0) {
        require(x == 0 && last == "clear", "a game that ended at the intro without a '0'");
    } else if (!watch.final_message) {
        require(out_of_range && last.rfind("text 300 ", 0) == 0,
                "a round that ended without a coordinate outside 1..3 read with both keys", last);
    } else {
        require(watch.rounds == 5 && last.rfind("getch ", 0) == 0, "a final message before five rounds");
    }
}

// Where the key script ends: at its first close, or at its end.
std::string_view until_close(std::string_view keys) {
    for (std::size_t i = 0; i + 1 < keys.size(); i++)
        if (keys[i] == '\\') {
            if (keys[i + 1] == 'c') return keys.substr(0, i);
            i++;  // the escaped character
        }
    return keys;
}

// What went to a stream of open_memstream's, which is closed.
std::string read_all(FILE* f, char*& buffer, std::size_t& size) {
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    real_stderr = stderr;
    char tmpl[] = "/tmp/pisica-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("pisica_fuzz: temporary directory");
        std::exit(1);
    }
    data_file = std::string(tmpl) + "/" + nume_fisier;
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(data_file).parent_path()); });

    // As main does. The window then stays open from one input to the next: a new one would only be
    // the same black canvas again (joc begins by clearing it) at twice the cost of a run.
    bgi::headless::reset();
    int gdriver = VGA, gmode = VGAHI;
    initgraph(&gdriver, &gmode, "");
    initwindow(window_width, window_height, titlu_fereastra, 0, 0, false, true);
    require(graphresult() == grOk, "the headless window did not open");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string_view keys = input;
    std::size_t split = input.find("%%");
    std::remove(data_file.c_str());
    if (split != std::string_view::npos) {
        std::ofstream(data_file, std::ios::binary) << input.substr(0, split);
        keys = input.substr(split + 2);
        if (!keys.empty() && keys[0] == '\n') keys.remove_prefix(1);
    }

    // A fresh program: the globals as at start-up, no key left from the last run, the data stream on
    // the new file.
    bgi::headless::reset();
    bgi::clear_keys();
    std::string error;
    if (!bgi::headless::press_script(until_close(keys), error)) return -1;
    bgi::headless::on_wait(check_game);
    watch = Watch{};
    bgi::set_call_log(&watch.log);
    std::memset(a, 0, sizeof a);
    std::memset(copie, 0, sizeof copie);
    punctaj = x = linia = coloana = 0;
    // The game reads `fin` only, so the stream is opened where the fuzzer keeps the file.
    fin.close();
    fin.clear();
    fin.open(data_file);

    char *out_text = nullptr, *err_text = nullptr;
    std::size_t out_size = 0, err_size = 0;
    FILE* const real_stdout = stdout;
    stdout = open_memstream(&out_text, &out_size);
    stderr = open_memstream(&err_text, &err_size);

    bool ran_out = false;
    try {
        joc();
    } catch (const bgi::headless::OutOfKeys&) {
        ran_out = true;
    }
    fin.close();

    std::string out = read_all(stdout, out_text, out_size);
    std::string err = read_all(stderr, err_text, err_size);
    stdout = real_stdout;
    stderr = real_stderr;

    check_game();
    if (!ran_out) check_ending();
    require(out.empty(), "something on standard output:", out);
    require(err.empty() || (err.find('\n') == err.size() - 1 && err.rfind("pisica: ", 0) == 0),
            "more than one line on standard error:", err);

    bgi::set_call_log(nullptr);
    return 0;
}
