// listeners.cpp — the moments of listener.h, handed to every listener with what is new to it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core.h"
#include "listener.h"
#include "voice.h"

namespace bgi {

// The listeners' cursors are theirs, kept here: what each has been handed.
struct Listening {
    std::vector<Listener*> all;
    bool open = false;
    Opening opening;
    std::unique_ptr<Voice> voice;  // once the backend gave its speaker
    bool first_window = true;
    bool screen_reader = false;

    static Listening& get() {
        static Listening l;
        return l;
    }

    static News news_for(Listener& l) {
        News n;
        const std::vector<std::string>& words = screen_words();
        n.new_screen = l.heard_screen_ != screen_number();
        const std::size_t from = n.new_screen ? 0 : std::min(l.heard_, words.size());
        n.words.assign(words.begin() + static_cast<std::ptrdiff_t>(from), words.end());
        l.heard_screen_ = screen_number();
        l.heard_ = words.size();
        return n;
    }

    static void reset(Listener& l) {
        l.heard_screen_ = -1;
        l.heard_ = 0;
    }
};

namespace listen {
namespace {

// A copy: a listener may leave (the voice turned off) while the others are told.
std::vector<Listener*> everyone() { return Listening::get().all; }

}  // namespace

void add(Listener& listener) {
    Listening& l = Listening::get();
    if (has(listener)) return;
    Listening::reset(listener);
    l.all.push_back(&listener);
    if (l.open) listener.open(l.opening);
}

void remove(Listener& listener) {
    auto& all = Listening::get().all;
    all.erase(std::remove(all.begin(), all.end(), &listener), all.end());
}

bool has(const Listener& listener) {
    const auto& all = Listening::get().all;
    return std::find(all.begin(), all.end(), &listener) != all.end();
}

News catch_up(Listener& listener) { return Listening::news_for(listener); }

void opened(const char* title) {
    Listening& l = Listening::get();
    l.open = true;
    l.opening.title = title ? title : "";
    l.opening.name = screen_name().empty() ? l.opening.title : screen_name();
    l.opening.language = words_language();
    for (Listener* one : everyone()) {
        Listening::reset(*one);
        one->open(l.opening);
    }
    // On in the first window when the program asked for it from the start; in a later one, as the player
    // left it.
    if (!l.voice) return;
    if (l.first_window ? voice_at_start() : l.voice->on()) l.voice->turn_on();
    l.first_window = false;
}

void waiting() {
    Listening& l = Listening::get();
    if (!l.open) return;
    if (l.voice) l.voice->check();  // the service's answer, told as soon as the game waits
    for (Listener* one : everyone()) {
        if (!has(*one)) continue;
        News n = Listening::news_for(*one);
        if (!n.empty()) one->hear(n);
    }
}

void key() {
    for (Listener* one : everyone())
        if (has(*one)) one->key();
}

void again() {
    if (!Listening::get().open) return;
    for (Listener* one : everyone())
        if (has(*one)) one->again(screen_words());
}

void voice() {
    Listening& l = Listening::get();
    if (l.voice) l.voice->toggle();
}

void screen_reader(bool runs) {
    Listening& l = Listening::get();
    const bool came = runs && !l.screen_reader;
    l.screen_reader = runs;
    if (!came) return;
    for (Listener* one : everyone())
        if (has(*one)) one->screen_reader();
}

bool screen_reader_runs() { return Listening::get().screen_reader; }

void speaker(Speaker& speaker, void (*tell)(const std::string& message)) {
    Listening& l = Listening::get();
    if (l.voice) return;
    l.voice = std::make_unique<Voice>(speaker, tell);
    // exit and main's return: the voice stops with the process.
    std::atexit(gone);
}

void say_now(const std::string& text) {
    Listening& l = Listening::get();
    if (l.voice) l.voice->say_now(text);
}

bool speaking() {
    const Listening& l = Listening::get();
    return l.voice && l.voice->speaking();
}

bool voice_on() {
    const Listening& l = Listening::get();
    return l.voice && l.voice->on();
}

void gone() {
    Listening& l = Listening::get();
    if (l.voice) l.voice->end();
}

void closing() {
    Listening& l = Listening::get();
    if (!l.open) return;
    l.open = false;
    for (Listener* one : everyone()) {
        if (!has(*one)) continue;
        one->close(Listening::news_for(*one));
    }
}

}  // namespace listen
}  // namespace bgi
