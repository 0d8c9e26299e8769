// voice.h — the game's own voice: each new screen read aloud, in the game's language, through the speech
// service the system has. A listener (listener.h) while it is on; the player turns it on and off with F2,
// or the program from the start (words.h's voice_from_start), and F3 says the current screen again.
//
// What is said is the listener's channel, word for word, with its punctuation and symbols left out where
// it is handed over (spoken()), the same on every build: "2;" is said "2", a panel row "- $ -: gresit,
// corect, gresit" as "gresit corect gresit". One message a text, in drawing order; a key from the player
// cuts off what is still being said, as a screen reader does.
//
// The platform gives the speech service (a Speaker); the voice knows no platform. When the service
// cannot be had, or fails later, the game plays on: the voice says why once, through the backend's
// `tell` (standard error; a message box where a program has no console; the page's log), and drops what
// it cannot say.
#ifndef PISICA_BGI_LISTEN_VOICE_H
#define PISICA_BGI_LISTEN_VOICE_H

#include <string>
#include <string_view>
#include <vector>

#include "listener.h"

namespace bgi {

// A platform's speech service. Every call comes from the game's thread, and none may block it: a
// service that answers slowly is spoken to from a thread of its own.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Makes the service ready to speak `language` (a BCP 47 code, perhaps empty). False, with `why`, when
    // it cannot be had; true with `no_voice` set when it has no voice for the language and speaks with
    // its default one, the language still set. Called when the voice is turned on, until it succeeds.
    virtual bool start(const std::string& language, std::string& why, bool& no_voice) = 0;
    // Says `text` after what is being said.
    virtual void say(const std::string& text) = 0;
    // Stops what is being said and what is waiting to be.
    virtual void hush() = 0;
    // Why speech failed since the last call, once (the service went away); empty when it did not.
    virtual std::string failure() { return {}; }
    // Whether something handed over is still being said (a service that cannot tell says no).
    virtual bool speaking() { return false; }
};

class Voice final : public Listener {
public:
    // `tell` says a message to the player once: why the voice cannot speak, or that no voice of the
    // language was found.
    Voice(Speaker& speaker, void (*tell)(const std::string& message));

    // F2: on, saying so and reading the current screen from its first words; or off, saying so.
    void toggle();
    void turn_on();
    void turn_off();
    bool on() const { return on_; }
    // As the window opens: on, when the program asked for the voice from the start.
    void opened();
    // A choice lit by the scan (scanner.h): its words alone, cutting off what is being said. Nothing
    // while the voice is off. speaking(): the voice is on and still saying something.
    void say_choice(const std::string& words);
    bool speaking() { return on_ && !failed_ && speaker_.speaking(); }

    void hear(const News& news) override;
    void again(const std::vector<std::string>& screen) override;
    void key() override;
    void screen_reader() override;
    void close(const News& last) override;

private:
    void say(const std::string& words);
    void check();
    Speaker& speaker_;
    void (*tell_)(const std::string&);
    bool on_ = false;
    bool started_ = false;
    bool speaking_ = false;      // something was said since the last hush
    bool failed_ = false;        // the service failed: told once, nothing more is handed to it
    bool reader_told_ = false;   // the screen reader beside the game has been spoken of
};

// The words as the voice hands them over: punctuation and symbols left out (an apostrophe or a hyphen
// inside a word stays), blanks run together, none at either end.
std::string spoken(std::string_view words);

}  // namespace bgi

#endif
