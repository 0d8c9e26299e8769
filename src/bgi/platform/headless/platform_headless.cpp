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
//   PISICA_FAIL_START=1   the window cannot be opened, as without a display
// Waiting past the end of the script saves the picture and ends the program with status 3.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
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

struct Script {
    std::deque<int> events;  // bytes 0..255, or close_event
    bool fail = false;
    bool throw_when_out = false;  // tests: throw; standalone program: exit 3
    bool env_read = false;
    int waits = 0;
    void (*observer)() = nullptr;
    std::vector<Heard> heard;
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
        } else if (next == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            parsed.push_back(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            error = "bad escape at character " + std::to_string(i + 1) + " (use \\xNN, \\c or \\\\)";
            return false;
        }
    }
    script().events.insert(script().events.end(), parsed.begin(), parsed.end());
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
    if (s.observer) s.observer();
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
    }
    push_key(static_cast<unsigned char>(e));
}

void close_window() {
    save_picture();
}

}  // namespace bgi::platform
