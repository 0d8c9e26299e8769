// voice.cpp — the game's own voice over a platform's Speaker (voice.h).
#include "voice.h"

#include <cstdio>

#include "core.h"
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
    if (failed_) return;
    const std::string s = spoken(words);
    if (s.empty()) return;
    speaker_.say(s);
    speaking_ = true;
}

// A failure since the last words: told once, and the service is left alone from then on.
void Voice::check() {
    if (failed_) return;
    const std::string why = speaker_.failure();
    if (why.empty()) return;
    failed_ = true;
    tell_(with(voice_words().failed, why));
}

void Voice::toggle() { on_ ? turn_off() : turn_on(); }

void Voice::turn_on() {
    if (on_) return;
    if (!started_ && !failed_) {
        std::string why;
        bool no_voice = false;
        started_ = speaker_.start(words_language(), why, no_voice);
        if (!started_) {
            failed_ = true;
            tell_(with(voice_words().failed, why));
        } else if (no_voice) {
            tell_(with(voice_words().no_voice, words_language()));
        }
    }
    on_ = true;
    listen::add(*this);
    listen::catch_up(*this);  // what is on the screen now is read below, whole
    check();
    if (speaking_ && !failed_) speaker_.hush();
    speaking_ = false;
    say(voice_words().on);
    for (const std::string& w : screen_words()) say(w);
}

void Voice::turn_off() {
    if (!on_) return;
    on_ = false;
    listen::remove(*this);
    check();
    if (!failed_) speaker_.hush();
    speaking_ = false;
    say(voice_words().off);
}

void Voice::opened() {
    if (voice_at_start()) turn_on();
}

void Voice::say_choice(const std::string& words) {
    if (!on_) return;
    check();
    key();
    say(words);
}

void Voice::hear(const News& news) {
    check();
    for (const std::string& w : news.words) say(w);
}

void Voice::again(const std::vector<std::string>& screen) {
    check();
    if (!failed_) speaker_.hush();
    speaking_ = false;
    for (const std::string& w : screen) say(w);
}

void Voice::key() {
    if (!speaking_ || failed_) return;
    speaker_.hush();
    speaking_ = false;
}

void Voice::screen_reader() {
    if (reader_told_) return;
    reader_told_ = true;
    say(voice_words().screen_reader);
}

void Voice::close(const News&) {
    // The game goes: what is still being said goes with it.
    key();
}

}  // namespace bgi
