// listeners.cpp — the moments of listener.h, handed to every listener with what is new to it.
#include <algorithm>
#include <vector>

#include "core.h"
#include "listener.h"

namespace bgi {

// The listeners' cursors are theirs, kept here: what each has been handed.
struct Listening {
    std::vector<Listener*> all;
    bool open = false;
    Opening opening;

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
}

void waiting() {
    if (!Listening::get().open) return;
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

void screen_reader() {
    for (Listener* one : everyone())
        if (has(*one)) one->screen_reader();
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
