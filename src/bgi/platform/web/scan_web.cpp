// The page's choices (scan_web.h): the scanner driven by the page's time, its presses and its voice.
//
// The wait sleeps on a promise that a key, a command or a press resolves (Module.wake), and, while the
// scan has a step to come, a timer at that step's time: no timer at all while nothing is lit or the scan
// is stepped. While the voice says the screen's new words the scan waits for them, looking at the
// browser's speech every quarter of a second (speechSynthesis tells no end of all it says); a voice
// that waits for the player's first gesture is waited on without a timer, as any press ends that wait.
#include "scan_web.h"

#include <emscripten.h>

#include <memory>
#include <vector>

#include "core.h"
#include "listener.h"
#include "scanner.h"

namespace bgi::platform::web_scan {
namespace {

// clang-format off
EM_JS(void, web_scan_open, (), {
    Module.presses = [];
    Module.scanChange = null;
    Module.press = function(code) {
        if (Module.detached) return;
        Module.presses.push(code);
        if (Module.wake) { const wake = Module.wake; Module.wake = null; wake(); }
    };
    Module.scanSet = function(on, step) {
        if (Module.detached) return;
        Module.scanChange = [!!on, Number(step) || 1.5];
        if (Module.wake) { const wake = Module.wake; Module.wake = null; wake(); }
    };
});

EM_JS(int, web_scan_take_press, (), {
    return Module.presses.length ? Module.presses.shift() : -1;
});

// The page's change of the settings since the last call, into *on and *step; false when none.
EM_JS(bool, web_scan_take_change, (bool* on, double* step), {
    const change = Module.scanChange;
    if (!change) return false;
    Module.scanChange = null;
    HEAPU8[on] = change[0] ? 1 : 0;
    HEAPF64[step >> 3] = change[1];
    return true;
});

// 0: the voice says nothing; 1: it speaks, or is about to; 2: what it has to say waits for the player's
// first gesture.
EM_JS(int, web_scan_speaking, (), {
    const speech = Module.speech;
    if (!speech || typeof speechSynthesis !== "object") return 0;
    if (speech.waiting && speech.waiting.length) return 2;
    return speechSynthesis.speaking || speechSynthesis.pending ? 1 : 0;
});

// Asleep until Module.wake is called, or for `ms` milliseconds when it is not negative.
EM_ASYNC_JS(void, web_scan_sleep, (double ms), {
    await new Promise(function(resolve) {
        let timer = null;
        Module.wake = function() {
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        if (ms >= 0) timer = setTimeout(function() { Module.wake = null; resolve(); }, ms);
    });
});

// The strip: `blob` holds each choice as one byte, its keys' length, the keys, then its words in UTF-8
// ended by a zero byte.
EM_JS(void, web_scan_show, (bool shown, int lit, const unsigned char* blob, int length), {
    if (!Module.onScan) return;
    const choices = [];
    for (let at = blob, end = blob + length; at < end;) {
        const n = HEAPU8[at];
        const keys = Array.from(HEAPU8.subarray(at + 1, at + 1 + n));
        let stop = at + 1 + n;
        while (HEAPU8[stop]) stop++;
        choices.push({keys: keys, words: new TextDecoder().decode(HEAPU8.slice(at + 1 + n, stop))});
        at = stop + 1;
    }
    Module.onScan(!!shown, lit, choices, Module);
});
// clang-format on

Hooks hooks{};
std::unique_ptr<scan::Scanner> scanner;
int started = -1;           // the choices_number the scanner started with
bool waiting_words = false; // the scanner waits for the voice to end the screen's words
double words_since = 0;     // since when: a minute at most, whatever the browser says of its speech
bool timed = false;         // the scan's settings, as the program or the page last set them
double step = 1.5;

double now() { return emscripten_get_now() / 1000.0; }

void make_scanner() {
    scanner = std::make_unique<scan::Scanner>(
        scan::Scanner::Settings{timed, step, scan_settings().debounce, scan_stopped_words()});
    started = -1;
    waiting_words = false;
}

void show() {
    std::string blob;
    for (const Offered& c : scanner->offered()) {
        const std::string keys = c.keys.substr(0, 255);
        blob += static_cast<char>(keys.size());
        blob += keys;
        blob += c.words.c_str();  // the words up to any zero byte in them
        blob += '\0';
    }
    web_scan_show(scanner->shown(), scanner->lit(), reinterpret_cast<const unsigned char*>(blob.data()),
                  static_cast<int>(blob.size()));
}

// What a Step says: its keys queued, its words said when the voice is on, the strip shown again.
void apply(const scan::Step& s) {
    push_keys(s.keys);
    if (!s.say.empty() && hooks.voice_on && hooks.voice_on()) hooks.say(s.say);
    if (s.changed) show();
}

// The wait's choices: a new offer starts the scanner, a wait without one ends it.
void sync() {
    if (choices().empty()) {
        if (scanner->active()) {
            scanner->end();
            show();
        }
        started = -1;
        return;
    }
    if (choices_number() == started) return;
    started = choices_number();
    const bool speaking = hooks.voice_on && hooks.voice_on() && web_scan_speaking() != 0;
    apply(scanner->start(choices(), now(), speaking));
    waiting_words = speaking && scanner->shown();
    words_since = now();
}

void press(int code) {
    if (code == 100 || code == 101) {
        apply(scanner->press(code == 100 ? scan::Press::take : scan::Press::move, now()));
        return;
    }
    if (code < 0 || code > static_cast<int>(scan::Pad::other)) return;
    const scan::Press what = scan::pad_press(static_cast<scan::Pad>(code), timed);
    if (what == scan::Press::again) listen::again();
    if (what == scan::Press::voice && hooks.toggle_voice) hooks.toggle_voice();
    if (what == scan::Press::take || what == scan::Press::move || what == scan::Press::back) {
        apply(scanner->press(what, now(), true));
        return;
    }
    // The pad's first press shows the strip, whichever button it was: a press that only shows it.
    if (!scanner->shown()) apply(scanner->press(scan::Press::move, now(), true));
}

}  // namespace

void opened(const Hooks& h) {
    hooks = h;
    web_scan_open();
    timed = scan_settings().on;
    step = scan_settings().step;
    make_scanner();
}

void wait() {
    if (!scanner) return;
    sync();
    int speaking = 0;
    if (waiting_words) {
        speaking = now() - words_since > 60 ? 0 : web_scan_speaking();
        if (speaking == 0) {
            waiting_words = false;
            apply(scanner->words_said(now()));
        }
    }
    // Asleep until the scan's next step, or a quarter of a second while the words are still said.
    double sleep = -1;
    if (scanner->wake() != scan::never) sleep = (scanner->wake() - now()) * 1000;
    if (waiting_words && speaking == 1) sleep = 250;
    if (!key_waiting()) web_scan_sleep(sleep < 0 ? -1 : sleep < 1 ? 1 : sleep);
    bool on = false;
    double seconds = 0;
    if (web_scan_take_change(&on, &seconds)) {
        timed = on;
        step = scan::clamp_step(seconds);
        make_scanner();
        sync();
    }
    for (int code = web_scan_take_press(); code >= 0; code = web_scan_take_press()) {
        press(code);
        // A press while the screen's words are said starts the scan: it waits for them no more.
        if (scanner->lit() >= 0) waiting_words = false;
    }
    apply(scanner->tick(now()));
}

void closed() {
    if (!scanner) return;
    scanner->end();
    web_scan_show(false, -1, nullptr, 0);
}

}  // namespace bgi::platform::web_scan
