// listener.h — who hears the screen, beside who sees it: the one interface every listener implements
// (a page's live region, a desktop's accessibility bridge, the game's own voice, the headless record), and
// the few moments a backend tells them of.
//
// The core keeps the screen's words as a listener hears them (core.h's screen_words: each text as drawn,
// or the words the program said for it). A backend adds its listeners (listen::add) and says when each
// moment comes; the listeners are handed exactly what is new to each: one added in the middle of a game
// hears the current screen whole, as a new screen, at its first wait. With no listener, nothing is copied.
//
// The game's voice (voice.h) is one listener among them, owned here: a backend gives only its speech
// service (listen::speaker) and its keys (listen::voice, listen::again); the voice hears the moments
// while it is on.
//
// Every call here is made on the game's thread. A listener that serves another thread (a bridge's loop, a
// speech worker) copies what it is handed before it returns.
#ifndef PISICA_BGI_LISTEN_LISTENER_H
#define PISICA_BGI_LISTEN_LISTENER_H

#include <string>
#include <vector>

namespace bgi {

class Speaker;

// The window as a listener meets it.
struct Opening {
    std::string title;     // the window's
    std::string name;      // the screen's, as the program named it (words.h), else the window's title
    std::string language;  // the words' language, as the program said it (words.h), else empty
};

// What came since a listener last heard: a new screen (what was heard before is gone), and the texts drawn
// since, in drawing order, as heard (valid UTF-8).
struct News {
    bool new_screen = false;
    std::vector<std::string> words;
    bool empty() const { return !new_screen && words.empty(); }
};

class Listener {
public:
    virtual ~Listener() = default;
    // The window opened (or the listener was added to an open one).
    virtual void open(const Opening&) {}
    // The game waits for a key, and something came since this listener last heard.
    virtual void hear(const News& news) = 0;
    // The player asked for the current screen again, from its first words (the voice's F3).
    virtual void again(const std::vector<std::string>& screen) { (void)screen; }
    // A key came from the player: what is still being said may be cut off.
    virtual void key() {}
    // A screen reader is running beside the game (it came on, or it was as the listener came).
    virtual void screen_reader() {}
    // The window closes, `last` what came since the last wait (perhaps nothing). Nothing follows until
    // the next open; the listener lets go of what it holds for the window.
    virtual void close(const News& last) { (void)last; }

private:
    friend struct Listening;
    int heard_screen_ = -1;  // what it has been handed: which screen, and how many of its words
    std::size_t heard_ = 0;
};

namespace listen {

// A listener joins (nothing happens when it has already): when a window is open, it is opened at once,
// and its first hear brings the current screen whole. It must stay alive until removed.
void add(Listener& listener);
// A listener leaves; it is told nothing more. The voice leaves as it is turned off, and UI Automation's
// clients as the last of them goes; the others stay until the process ends.
void remove(Listener& listener);
bool has(const Listener& listener);

// What is new to one listener, marked heard, without telling it: for a bridge that must answer at once
// with the screen as it is (UI Automation's first client, a screen reader's bridge started mid-game).
News catch_up(Listener& listener);

// The moments, told by the core (opened, waiting, closing) and by the backend (the others).
void opened(const char* title);  // initwindow, once the window is there
void waiting();                  // the game truly waits for a key, the queue empty
void key();                      // a key reached the queue from the player
void again();                    // F3: the player asked for the screen again
void voice();                    // F2: the voice on or off (on again, when it could not speak)
void screen_reader(bool runs);   // whether a screen reader runs beside the game, as the backend learns it
void closing();                  // closegraph, before the window goes
void gone();                     // the process ends now (window_closed, exit): the voice stops at once

// The backend's speech service, given as its window opens (before the core opens the listeners): the
// core's voice speaks through it; `tell` says the voice's messages to the player. Given once; nothing
// of the service is touched until the voice first comes on.
void speaker(Speaker& speaker, void (*tell)(const std::string& message));
// As the backend last said: a screen reader runs beside the game.
bool screen_reader_runs();
// One short text said now, cutting off what is being said (the player moving between choices);
// nothing when the voice is off.
void say_now(const std::string& text);
// Whether the voice is on and still saying what it was handed (a switch's scan waits for the screen's
// words); false when the service cannot tell.
bool speaking();
// Whether the voice is on (the page shows it).
bool voice_on();

}  // namespace listen
}  // namespace bgi

#endif
