// platform_headless.cpp — the headless backend: no window, no screen, no system calls beyond files.
//
// Platform:     any; the tests, the fuzzer and the README's pictures run on it.
// Limitations:  nothing is shown; keys come from a script, one per wait, and a close may end it.
// Dependencies: stb_image_write, to save the canvas as a PNG.
//
// The canvas is exactly what a player sees in a real window, so a PNG written here is the real picture.
//
// Run as the standalone program (pisica-headless), it reads its script from the environment:
//   PISICA_KEYS    the keys, in the language of press_script ("1" "13" "\x00\x48" "\c")
//   PISICA_PNG     where to save the canvas when the program ends, waits past the script, or is closed
//   PISICA_TEXT    where to save, at the same moments, the screen's words: each text drawn on the
//                  current screen, in drawing order, one a line (the bytes the game wrote: UTF-8, a key's
//                  echo its one byte)
//   PISICA_WORDS   where to write what a listener hears, as it hears it: at each wait, and as the window
//                  closes, a line "screen" when a new screen began since, a line "= WORDS" for each text
//                  since, in drawing order (UTF-8), then a line "wait" (or "close")
//   PISICA_CHOICES where to write each wait's choices (words.h's offer), one line a wait: each choice's
//                  key bytes (as press_script writes them) and its words, "KEYS=WORDS", apart by tabs;
//                  an empty line for a wait that named none
//   PISICA_FAIL_START=1   the window cannot be opened, as without a display
// Waiting past the end of the script saves the picture and ends the program with status 3.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "core.h"
#include "headless.h"
#include "listener.h"
#include "platform.h"

namespace bgi::headless {
namespace {

constexpr int close_event = -1;
constexpr int pass_event = -2;     // the clock moves on by the next of Script::passes
constexpr int press_event = -10;   // -10 - 2 * Press - from_pad: a switch's or a pad's press

struct Script {
    std::deque<int> events;  // bytes 0..255, close_event, pass_event, or a press
    bool fail = false;
    bool throw_when_out = false;  // tests: throw; standalone program: exit 3
    bool env_read = false;
    int waits = 0;
    void (*observer)() = nullptr;
    std::vector<Heard> heard;
    std::deque<double> passes;
    std::vector<std::vector<Offered>> offers;
    bool settings_set = false;
    ScanSettings settings;
    std::unique_ptr<scan::Scanner> scanner;
    int started = -1;  // the choices_number the scanner started with
    double clock = 0;
    std::vector<std::string> said;
};

Script& script() {
    static Script s;
    return s;
}

const char* png_path() {
    const char* p = std::getenv("PISICA_PNG");
    return p && *p ? p : nullptr;
}

void save_picture() {
    if (const char* p = png_path()) write_png(p);
    const char* t = std::getenv("PISICA_TEXT");
    if (t && *t) write_texts(t);
}

// The record: each wait's new words kept, and written to PISICA_WORDS when it is set.
void record(const News& news, bool closed) {
    Heard h;
    h.new_screen = news.new_screen;
    h.words = news.words;
    h.closed = closed;
    if (const char* p = std::getenv("PISICA_WORDS"); p && *p) {
        if (std::FILE* f = std::fopen(p, "ab")) {
            if (h.new_screen) std::fputs("screen\n", f);
            for (const std::string& word : h.words) std::fprintf(f, "= %s\n", word.c_str());
            std::fputs(closed ? "close\n" : "wait\n", f);
            std::fclose(f);
        }
    }
    script().heard.push_back(std::move(h));
}

struct Record final : Listener {
    void hear(const News& news) override { record(news, false); }
    void close(const News& last) override { record(last, true); }
};
Record listener;

// The standalone program takes its script from the environment, once, at its first window.
void read_environment() {
    Script& s = script();
    if (s.env_read) return;  // reset() marks it read: tests script their own keys
    s.env_read = true;
    if (const char* f = std::getenv("PISICA_FAIL_START")) s.fail = *f && *f != '0';
    if (const char* k = std::getenv("PISICA_KEYS")) {
        std::string error;
        if (!press_script(k, error)) {
            std::fprintf(stderr, "pisica-headless: PISICA_KEYS: %s\n", error.c_str());
            std::exit(2);
        }
    }
}

const ScanSettings& settings() { return script().settings_set ? script().settings : scan_settings(); }

scan::Scanner& scanner() {
    Script& s = script();
    if (!s.scanner) {
        const ScanSettings& set = settings();
        s.scanner = std::make_unique<scan::Scanner>(
            scan::Scanner::Settings{set.on, set.step, set.debounce, scan_stopped_words()});
    }
    return *s.scanner;
}

void apply(const scan::Step& step) {
    push_keys(step.keys);
    if (!step.say.empty()) script().said.push_back(step.say);
}

std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += c == '\\' ? "\\\\" : c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return out;
}

// The wait's choices, kept and written to PISICA_CHOICES when it is set.
void record_offer() {
    script().offers.push_back(choices());
    if (const char* p = std::getenv("PISICA_CHOICES"); p && *p) {
        if (std::FILE* f = std::fopen(p, "ab")) {
            std::string line;
            for (const Offered& c : choices()) line += (line.empty() ? "" : "\t") + escaped(c.keys) + "=" + c.words;
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }
}

// A wait with new choices starts the scanner at the clock's time; one without ends it.
void scan_wait() {
    Script& s = script();
    scan::Scanner& sc = scanner();
    if (choices().empty()) {
        if (sc.active()) sc.end();
    } else if (choices_number() != s.started) {
        s.started = choices_number();
        apply(sc.start(choices(), s.clock, false));
    }
}

}  // namespace

void reset() {
    Script& s = script();
    s = Script{};
    s.throw_when_out = true;
    s.env_read = true;
}

void press(std::string_view bytes) {
    for (char c : bytes) script().events.push_back(static_cast<unsigned char>(c));
}

void close_window_later() { script().events.push_back(close_event); }

void fail_start(bool fail) { script().fail = fail; }

int waits() { return script().waits; }

const std::vector<Heard>& heard() { return script().heard; }

const std::vector<std::vector<Offered>>& offers() { return script().offers; }

void scan(const ScanSettings& settings) {
    Script& s = script();
    s.settings_set = true;
    s.settings = settings;
    s.scanner.reset();
}

void switch_press(scan::Press what, bool from_pad) {
    script().events.push_back(press_event - 2 * static_cast<int>(what) - (from_pad ? 1 : 0));
}

void pass(double seconds) {
    script().events.push_back(pass_event);
    script().passes.push_back(seconds);
}

const std::vector<std::string>& scan_said() { return script().said; }

double clock() { return script().clock; }

void on_wait(void (*observer)()) { script().observer = observer; }

bool press_script(std::string_view text, std::string& error) {
    std::deque<int> parsed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            parsed.push_back(static_cast<unsigned char>(text[i]));
            continue;
        }
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\') {
            parsed.push_back('\\');
            i += 1;
        } else if (next == 'c') {
            parsed.push_back(close_event);
            i += 1;
        } else if (next == 's' || next == 'm') {
            parsed.push_back(press_event - 2 * static_cast<int>(next == 's' ? scan::Press::take : scan::Press::move));
            i += 1;
        } else if (next == 'p') {
            parsed.push_back(pass_event);
            i += 1;
        } else if (next == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            parsed.push_back(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            error = "bad escape at character " + std::to_string(i + 1) + " (use \\xNN, \\c, \\s, \\m, \\p or \\\\)";
            return false;
        }
    }
    for (int e : parsed) {
        // "\p" is one step of the scan, whatever the settings are by the time it is played.
        if (e == pass_event) {
            pass(settings().step);
        } else {
            script().events.push_back(e);
        }
    }
    return true;
}

bool write_texts(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    for (const std::string& t : screen_texts()) ok = ok && std::fprintf(f, "%s\n", t.c_str()) >= 0;
    return std::fclose(f) == 0 && ok;
}

bool write_png(const std::string& path) {
    const Canvas& c = canvas();
    if (c.width() == 0 || c.height() == 0) return false;
    const auto& pixels = c.pixels();
    std::string rgb(pixels.size() * 3, '\0');
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = static_cast<char>((pixels[i] >> 16) & 0xff);
        rgb[3 * i + 1] = static_cast<char>((pixels[i] >> 8) & 0xff);
        rgb[3 * i + 2] = static_cast<char>(pixels[i] & 0xff);
    }
    return stbi_write_png(path.c_str(), c.width(), c.height(), 3, rgb.data(), c.width() * 3) != 0;
}

}  // namespace bgi::headless

namespace bgi::platform {

using namespace bgi::headless;

bool open_window(int, int, const char*, int, int) {
    read_environment();
    if (script().fail) return false;
    listen::add(listener);
    return true;
}

void present(const Canvas&, Rect) {}

void wait_for_key() {
    Script& s = script();
    ++s.waits;
    listen::waiting();
    record_offer();
    scan_wait();
    if (s.observer) s.observer();
    // Passing time and presses may queue nothing: the wait goes on until a key is queued.
    while (!key_waiting()) {
        if (s.events.empty()) {
            const char* message = "the game waits for a key and the script has none left";
            if (s.throw_when_out) throw OutOfKeys{message};
            save_picture();
            std::fprintf(stderr, "pisica-headless: %s\n", message);
            std::fflush(stdout);
            std::_Exit(3);
        }
        int e = s.events.front();
        s.events.pop_front();
        if (e == close_event) {
            save_picture();
            window_closed();
        } else if (e >= 0) {
            push_key(static_cast<unsigned char>(e));
        } else if (e == pass_event) {
            double until = s.clock + s.passes.front();
            s.passes.pop_front();
            scan::Scanner& sc = scanner();
            // A step due within a microsecond of the end is due: sums of seconds are not exact.
            while (sc.wake() <= until + 1e-6 && !key_waiting()) {
                s.clock = sc.wake() > s.clock ? sc.wake() : s.clock;
                apply(sc.tick(s.clock));
            }
            s.clock = until;
        } else {
            int code = press_event - e;
            apply(scanner().press(static_cast<scan::Press>(code / 2), s.clock, code % 2 == 1));
        }
    }
}

void close_window() {
    save_picture();
}

}  // namespace bgi::platform
