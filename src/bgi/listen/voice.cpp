// voice.cpp — the game's own voice over a platform's Speaker (voice.h).
#include "voice.h"

#include <cstdio>

#include "core.h"
#include "listener.h"
#include "utf8.h"

namespace bgi {
namespace {

bool letter_or_digit(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Past ASCII: every letter the catalogs use (Latin-1's and beyond, Cyrillic), but the punctuation and
    // symbols of Latin-1 and of the general punctuation block.
    if (c <= 0xBF || c == 0xD7 || c == 0xF7) return false;
    return !(c >= 0x2000 && c <= 0x206F);
}

// Kept inside a word only: "game's", "e-mail".
bool joiner(char32_t c) { return c == '\'' || c == '-' || c == 0x2019; }

// A message with the language's code or the reason put in for %s.
std::string with(const std::string& format, const std::string& what) {
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + what + format.substr(at + 2);
}

}  // namespace

std::string no_voice_message() { return with(voice_words().no_voice, words_language()); }

std::string spoken(std::string_view words) {
    std::vector<char32_t> cs;
    for (std::size_t i = 0; i < words.size();) cs.push_back(utf8::next(words, i));
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        const char32_t c = cs[i];
        const bool kept = letter_or_digit(c) || (joiner(c) && i > 0 && i + 1 < cs.size() &&
                                                 letter_or_digit(cs[i - 1]) && letter_or_digit(cs[i + 1]));
        if (!kept) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        utf8::append(out, c);
    }
    return out;
}

Voice::Voice(Speaker& speaker, void (*tell)(const std::string& message)) : speaker_(speaker), tell_(tell) {}

void Voice::say(const std::string& words) {
    if (service_ != started) return;
    const std::string s = spoken(words);
    if (s.empty()) return;
    speaker_.say(s);
    speaking_ = true;
}

void Voice::hush() {
    if (service_ == started && speaking_) speaker_.hush();
    speaking_ = false;
    notice_in_run_ = false;
}

void Voice::say_notice() {
    say(voice_words().screen_reader);
    reader_told_ = true;
    notice_in_run_ = true;
}

// The service's answer, once it has come: a failure is told, and nothing more is handed to the service
// until F2 starts it again; a missing voice is told, and the default one speaks.
void Voice::check() {
    if (service_ != started) return;
    Answer a = speaker_.answer();
    if (a.kind == Answer::no_voice) {
        tell_(no_voice_message());
    } else if (a.kind == Answer::failed) {
        service_ = failed;
        speaking_ = notice_in_run_ = false;
        // Told once: an F2 that meets the same failure again says nothing more.
        if (a.why != told_failure_) tell_(with(voice_words().failed, a.why));
        told_failure_ = a.why;
    }
}

void Voice::toggle() { on_ && service_ != failed ? turn_off() : turn_on(); }

void Voice::turn_on() {
    if (on_ && service_ == started) return;
    const bool again = service_ == failed;
    if (service_ != started) {
        speaker_.start(words_language());
        service_ = started;
        speaking_ = false;
    }
    check();
    hush();
    if (!on_ || again) say(voice_words().on);
    on_ = true;
    if (listen::screen_reader_runs() && !reader_told_) say_notice();
    // The screen follows at the next wait, from its first words: a listener added anew hears it whole.
    listen::remove(*this);
    listen::add(*this);
}

void Voice::turn_off() {
    if (!on_) return;
    on_ = false;
    listen::remove(*this);
    check();
    hush();
    say(voice_words().off);
}

void Voice::say_now(const std::string& text) {
    if (!on_) return;
    check();
    hush();
    say(text);
}

void Voice::end() {
    if (service_ == started) speaker_.end();
    service_ = idle;
    speaking_ = notice_in_run_ = false;
}

void Voice::hear(const News& news) {
    check();
    // The notice, cut off by a key before it ended, comes again before the screen.
    if (listen::screen_reader_runs() && !reader_told_) say_notice();
    for (const std::string& w : news.words) say(w);
}

void Voice::again(const std::vector<std::string>& screen) {
    check();
    hush();
    if (listen::screen_reader_runs() && !reader_told_) say_notice();
    for (const std::string& w : screen) say(w);
}

void Voice::key() {
    check();
    if (!speaking_) return;
    if (notice_in_run_ && !speaker_.said_all()) reader_told_ = false;
    hush();
}

// A screen reader came on beside the game: the voice says so first, then the screen again from its first
// words (at the next wait).
void Voice::screen_reader() {
    if (!on_ || reader_told_) return;
    check();
    hush();
    say_notice();
    listen::remove(*this);
    listen::add(*this);
}

void Voice::close(const News&) {
    // The window goes, and with it what is still being said and what waits to be.
    end();
}

}  // namespace bgi
