// voice.h — the game's own voice: each new screen read aloud, in the game's language, through the speech
// service the system has. A listener (listener.h) while it is on; the player turns it on and off with F2,
// or the program from the start (words.h's voice_from_start), and F3 says the current screen again.
//
// What is said is the listener's channel, word for word, with its punctuation and symbols left out where
// it is handed over (spoken()), the same on every build: "2;" is said "2", a panel row "- $ -: gresit,
// corect, gresit" as "gresit corect gresit". One message a text, in drawing order; a key from the player
// cuts off what is still being said, as a screen reader does.
//
// The platform gives the speech service (a Speaker); the voice knows no platform, and the core owns it.
// When the service cannot be had, or fails later, the game plays on: the voice says why once, when the
// service's answer comes, through the backend's `tell` (standard error, or the page's log), and drops
// what it cannot say; the next F2 tries the service again. The window's going ends the voice too, on
// every way out (closegraph, the window closed, the program's exit): nothing is said after it.
#ifndef PISICA_BGI_LISTEN_VOICE_H
#define PISICA_BGI_LISTEN_VOICE_H

#include <string>
#include <string_view>
#include <vector>

#include "listener.h"

namespace bgi {

// What a speech service answered: nothing yet, ready to speak (perhaps with no voice of the language:
// its default one speaks, the language still set), or failed, with why.
struct Answer {
    enum Kind { none, ready, no_voice, failed } kind = none;
    std::string why;
};

// A platform's speech service. Every call comes from the game's thread, and none waits on the service:
// a service that answers slowly is spoken to from a thread of its own.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Makes the service ready to speak `language` (a BCP 47 code, perhaps empty), without waiting for it:
    // its answer comes later, through answer(). Called as the voice comes on, the first time and again
    // after a failure (a service started since is found then); what is said meanwhile waits for it.
    virtual void start(const std::string& language) = 0;
    // What the service answered since the last call, once: the start's answer, or a failure later (the
    // service went away). A failed service is handed nothing more until it is started again.
    virtual Answer answer() = 0;
    // Says `text` after what is being said.
    virtual void say(const std::string& text) = 0;
    // Stops what is being said and what is waiting to be.
    virtual void hush() = 0;
    // The window goes, or the process ends: what is being said and what waits stop, and the service is
    // let go, within 0.3 s at most; nothing is said after. start() may follow, for a new window.
    virtual void end() { hush(); }
    // Whether all that was handed over since the last hush has been said to its end. A service that
    // cannot tell says true: nothing is said twice for it, and a switch's scan waits for nothing.
    virtual bool said_all() { return true; }
};

// The game's voice, owned by the core (listener.h's listen::voice): a listener while it is on. A port
// gives only its Speaker (listen::speaker) and its keys (listen::voice for F2, listen::again for F3).
class Voice final : public Listener {
public:
    // `tell` says a message to the player once: why the voice cannot speak, or that no voice of the
    // language was found.
    Voice(Speaker& speaker, void (*tell)(const std::string& message));

    // F2: on, saying so, the screen's words following at the next wait from the first; or off, saying
    // so. F2 on a voice that could not speak tries the service again.
    void toggle();
    void turn_on();
    void turn_off();
    bool on() const { return on_; }
    // The service's answer, told to the player when it has come: at each moment, and as the game waits.
    void check();
    // Says `text` now, cutting off what is being said: one short text, at once (the player moving
    // between choices). Nothing when the voice is off.
    void say_now(const std::string& text);
    // The window goes, or the process ends: nothing more is said, and the service is let go (Speaker's
    // end). The voice stays on for a window opened after.
    void end();
    // The voice is on and still saying what it was handed (a switch's scan waits for the screen's words).
    bool speaking() { return on_ && service_ == started && !speaker_.said_all(); }

    void hear(const News& news) override;
    void again(const std::vector<std::string>& screen) override;
    void key() override;
    void screen_reader() override;
    void close(const News& last) override;

private:
    void say(const std::string& words);
    void hush();
    void say_notice();
    Speaker& speaker_;
    void (*tell_)(const std::string&);
    bool on_ = false;
    enum { idle, started, failed } service_ = idle;
    bool speaking_ = false;      // something was said since the last hush
    bool reader_told_ = false;   // the voice has said that a screen reader runs, or is saying it
    bool notice_in_run_ = false; // the notice is among what was said since the last hush
    std::string told_failure_;   // the last failure told
};

// The words as the voice hands them over: punctuation and symbols left out (an apostrophe or a hyphen
// inside a word stays), blanks run together, none at either end.
std::string spoken(std::string_view words);

// What the voice tells when no voice of the game's language was found: the message, the language in it.
std::string no_voice_message();

}  // namespace bgi

#endif
