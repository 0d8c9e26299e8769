// The core: the graphics.h calls over the canvas, the text and the key queue. It knows no platform;
// it tells the backend (platform.h) what changed and asks it for keys.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core.h"
#include "graphics.h"
#include "listener.h"
#include "platform.h"
#include "text.h"
#include "utf8.h"
#include "words.h"

namespace bgi {
namespace {

struct State {
    Canvas canvas;
    bool window_open = false;
    int result = grOk;
    int colour = WHITE;
    int charsize = 1;
    std::vector<std::string>* log = nullptr;
    std::vector<std::string> texts;  // the current screen's, as drawn
    std::vector<std::string> words;  // and as heard
    int screen = 0;
    std::string name;                // the screen's, as heard
    std::string language;            // the words'
    VoiceWords voice;
    bool voice_at_start = false;
    std::vector<Offered> choices;    // the next (or current) wait's
    int choices_number = 0;
    ScanSettings scan;
    std::string scan_stopped;
    const char* (*heard)(const char*) = nullptr;  // the program's heard forms (words.h's hear_as)
};

State& state() {
    static State s;
    return s;
}

// The background colour stays black: nothing here changes it.
constexpr Pixel background = 0x000000;

// What a listener hears for a text drawn or said as `text`: the program's heard form of it, valid UTF-8.
std::string heard(const char* text) {
    const char* t = text ? text : "";
    const char* h = state().heard ? state().heard(t) : nullptr;
    return utf8::valid(h ? h : t);
}

void new_screen() {
    State& s = state();
    s.texts.clear();
    s.words.clear();
    ++s.screen;
}

// BGI's font sizes grow in steps of half the 21-pixel cell of size 2.
int pixel_height(int charsize) { return charsize * 21 / 2; }

void show(Rect changed) {
    State& s = state();
    if (s.window_open && !changed.empty()) platform::present(s.canvas, changed);
}

std::string log_piece(int value) { return std::to_string(value); }
std::string log_piece(const char* text) { return text; }

// One line of the call log: the call's name and its arguments, each after a blank. Without a log,
// nothing is built.
template <class... Pieces>
void log_call(const char* name, const Pieces&... pieces) {
    if (!state().log) return;
    std::string line = name;
    ((line += ' ', line += log_piece(pieces)), ...);
    state().log->push_back(std::move(line));
}

}  // namespace

Pixel palette(int colour) {
    static const Pixel colours[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    return colours[colour & 15];
}

const Canvas& canvas() { return state().canvas; }

const std::vector<std::string>& screen_texts() { return state().texts; }

int screen_number() { return state().screen; }

const std::vector<std::string>& screen_words() { return state().words; }

void say_as(const char* words) {
    State& s = state();
    if (!s.words.empty()) s.words.back() = heard(words);
}

void hear_as(const char* (*form)(const char* drawn)) { state().heard = form; }

void name_screen(const char* name) { state().name = utf8::valid(name ? name : ""); }

const std::string& screen_name() { return state().name; }

void name_language(const char* code) { state().language = utf8::valid(code ? code : ""); }

const std::string& words_language() { return state().language; }

void voice_words(const char* on, const char* off, const char* screen_reader, const char* no_voice,
                 const char* failed) {
    VoiceWords& v = state().voice;
    for (auto [to, from] : {std::pair{&v.on, on}, {&v.off, off}, {&v.screen_reader, screen_reader},
                            {&v.no_voice, no_voice}, {&v.failed, failed}})
        *to = utf8::valid(from ? from : "");
}

const VoiceWords& voice_words() { return state().voice; }

void voice_from_start() { state().voice_at_start = true; }

bool voice_at_start() { return state().voice_at_start; }

void offer(const Choice* choices, int count) {
    State& s = state();
    s.choices.clear();
    for (int i = 0; choices && i < count; i++)
        s.choices.push_back({choices[i].keys ? choices[i].keys : "", utf8::valid(choices[i].words ? choices[i].words : "")});
    ++s.choices_number;
}

const std::vector<Offered>& choices() { return state().choices; }

int choices_number() { return state().choices_number; }

void scan_from_start(double step, double debounce) {
    ScanSettings& scan = state().scan;
    scan.on = true;
    // NaN fails both comparisons and takes the default.
    scan.step = step >= 0.5 ? (step <= 5 ? step : 5) : (step < 0.5 ? 0.5 : 1.5);
    scan.debounce = debounce >= 0 ? (debounce <= 5 ? debounce : 5) : (debounce < 0 ? 0 : 0.5);
}

const ScanSettings& scan_settings() { return state().scan; }

void scan_words(const char* stopped) { state().scan_stopped = utf8::valid(stopped ? stopped : ""); }

const std::string& scan_stopped_words() { return state().scan_stopped; }

void window_closed() {
    listen::gone();
    std::fflush(stdout);
    std::_Exit(0);
}

void set_call_log(std::vector<std::string>* log) { state().log = log; }

}  // namespace bgi

using namespace bgi;

void initgraph(int* graphdriver, int* graphmode, const char*) {
    // The layer needs no driver: any request is served by the one window that initwindow opens.
    if (graphdriver && *graphdriver == DETECT) *graphdriver = VGA;
    if (graphmode && graphdriver && *graphdriver == VGA) *graphmode = VGAHI;
    state().result = grOk;
}

int initwindow(int width, int height, const char* title, int left, int top, bool, bool) {
    State& s = state();
    if (s.window_open) closegraph();
    if (!platform::open_window(width, height, title ? title : "", left, top)) {
        s.result = grNotDetected;
        return -1;
    }
    // The canvas comes after the window: opening one may fork (SDL starting D-Bus), and each page
    // written before a fork faults again, copy-on-write, at its next write.
    s.canvas.resize(width, height, background);
    s.window_open = true;
    new_screen();
    show(s.canvas.bounds());
    listen::opened(title ? title : "");
    return 0;
}

int graphresult() {
    // As in BGI, reading the result resets it.
    int r = state().result;
    state().result = grOk;
    return r;
}

void cleardevice() {
    State& s = state();
    log_call("clear");
    new_screen();
    // A window that was just opened, or cleared and not drawn on since, is already as it would be.
    if (s.canvas.blank()) return;
    show(s.canvas.fill(s.canvas.bounds(), background));
}

void settextstyle(int, int, int charsize) { state().charsize = charsize < 1 ? 1 : charsize > 10 ? 10 : charsize; }

void setcolor(int color) { state().colour = color; }

void outtextxy(int x, int y, const char* textstring) {
    State& s = state();
    const char* t = textstring ? textstring : "";
    log_call("text", x, y, s.colour, t);
    s.texts.emplace_back(t);
    s.words.push_back(heard(t));
    show(text::draw(s.canvas, x, y, t, pixel_height(s.charsize), palette(s.colour), background));
}

void rectangle(int left, int top, int right, int bottom) {
    State& s = state();
    log_call("rect", left, top, right, bottom, s.colour);
    show(s.canvas.outline(left, top, right, bottom, palette(s.colour)));
}

int getch() {
    // Without a window no key can ever come: answer at once rather than wait for ever.
    if (!state().window_open && !key_waiting()) return -1;
    while (!key_waiting()) platform::wait_for_key();
    int value = static_cast<signed char>(pop_key());
    // The choices were this wait's only.
    state().choices.clear();
    log_call("getch", value);
    return value;
}

void closegraph(int) {
    State& s = state();
    if (s.window_open) {
        listen::closing();
        platform::close_window();
    }
    s.window_open = false;
    s.canvas = Canvas{};
    s.texts.clear();
    s.words.clear();
    clear_keys();
}
