// platform_web.cpp — the web backend: the game in a page, on a <canvas>, over Emscripten.
//
// Platform:     a browser with WebAssembly and a 2D canvas context; built with Emscripten (make web).
// Limitations:  there is no window to close: the game ends when main returns, and the page offers a
//               new game. Keys arrive as Latin-1 bytes: characters above 255 queue nothing. Keys with
//               Ctrl, Alt or Meta stay the browser's, except a character typed with AltGr. The voice
//               speaks only once the player has pressed a key or touched the page (the browsers' rule),
//               and a page cannot know whether a screen reader runs beside it.
// Dependencies: Emscripten with ASYNCIFY (wait_for_key suspends the game inside the page's event loop);
//               the Web Speech API (speechSynthesis) for the voice, where the browser has it.
//
// The page hands the module its canvas (Module.canvas). The backend paints the changed rectangle with
// putImageData (a canvas still all black with fillRect, without reading it), and installs a keydown
// handler on the canvas that queues bytes in the page; the wait for a key awaits a promise that the
// handler resolves: no polling, no timer, no frame loop. While the wait's choices are lit one by one
// (scanning, scan_web.h), a timer wakes it at the light's next step, and at nothing else.
//
// What the page sees of the module: Module.onGameEnd(started) is called when the game closes its window
// (started false: no 2D context); Module.detach() takes the keys away from a game the page leaves.
// Module.wake is set while the game waits for a key. Module.queue(bytes) queues bytes as a key does
// (the page's on-screen keys). The screen's words go to the page in one call as the game begins each
// wait, and as it ends: Module.onWords(newScreen, words, ended), newScreen true when a new screen has
// begun since the last call, words what a listener hears of the texts drawn since, in drawing order
// (listener.h's News; the page's live region, for screen readers: one announcement a wait). A wait with
// nothing new makes no call; the end always makes one, ended true, before Module.onGameEnd.
//
// Keys with Ctrl, Alt or Meta, and F10 to F12, are not the game's: the page takes one of them for its
// own way out of the canvas, and the rest stay the browser's. F2 and F3 are the layer's (the voice on
// and off, the screen said again), and never reach the game either.
//
// The voice (voice.h) speaks through the page's speechSynthesis. The page cannot call into the game
// while it waits suspended, so the layer's own commands take the keys' road: Module.command(c) queues
// one ("voice" the voice on or off, "voice-on", "voice-off", "again" the screen said again; and the
// speech's own "voices", the browser's voices came) and wakes the wait, which carries it out on the
// game's side. Module.onVoice(on) tells the page each time the voice turns on or off, and
// Module.onName(name) the screen's name, as the program said it (words.h), for the canvas' label. The
// voice's messages to the player (why it cannot speak, no voice of the language) go to standard error,
// which the page shows. Module.voiceGoesOn, set by the page before the game starts, says that the voice
// was on in the page's game before: it goes on without saying again that it is on. Module.speech.speak(t)
// says a text in the game's voice (the page says the end of a game with it, by the voice's rule,
// voice_spoken in spoken_web.cpp); detach stops it, and takes every listener of the voice's with it.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core.h"
#include "keycodes.h"
#include "listener.h"
#include "platform.h"
#include "scan_web.h"
#include "voice.h"

namespace bgi::platform {
namespace {

// The canvas' changed rectangle as RGBA bytes with alpha 255, for one putImageData. Room for the whole
// canvas, taken once and never cleared: each present writes what it sends.
std::unique_ptr<Pixel[]> rgba;
std::size_t rgba_room = 0;

// clang-format off
EM_JS(bool, web_open, (int width, int height), {
    const canvas = Module.canvas;
    const context = canvas && canvas.getContext("2d", {alpha: false});
    if (!context) return false;
    canvas.width = width;
    canvas.height = height;
    Module.context = context;
    Module.keys = [];
    Module.commands = [];
    Module.wake = null;
    Module.named = Object.create(null);  // web_name_key fills it

    // The bytes a keydown queues, or null when the key is not the game's.
    function keyBytes(e) {
        const character = [...e.key].length == 1;
        // AltGr is reported as Ctrl+Alt on some layouts; what it types is the player's character.
        const altgr = e.getModifierState && e.getModifierState("AltGraph") || e.ctrlKey && e.altKey;
        if ((e.ctrlKey || e.altKey || e.metaKey) && !(altgr && character)) return null;
        if (e.key in Module.named) return Module.named[e.key];
        if (!character) return null;
        const c = e.key.codePointAt(0);
        return c <= 255 ? [c] : null;
    }
    function wake() {
        if (!Module.wake) return;
        const wake = Module.wake;
        Module.wake = null;
        wake();
    }
    Module.queue = function(bytes) {
        if (Module.detached) return;
        Module.keys.push(...bytes);
        wake();
    };
    // The layer's commands, in the order given, as web_take_command numbers them.
    const COMMANDS = ["voice", "voice-on", "voice-off", "again", "voices"];
    Module.command = function(name) {
        if (Module.detached || !COMMANDS.includes(name)) return;
        Module.commands.push(COMMANDS.indexOf(name));
        wake();
    };
    const LAYER_KEYS = {F2: "voice", F3: "again"};
    Module.onKey = function(e) {
        if (e.key in LAYER_KEYS && !(e.ctrlKey || e.altKey || e.metaKey || e.shiftKey)) {
            e.preventDefault();
            return Module.command(LAYER_KEYS[e.key]);
        }
        const bytes = keyBytes(e);
        if (!bytes) return;
        e.preventDefault();
        Module.queue(bytes);
    };
    canvas.addEventListener("keydown", Module.onKey);
    // The page leaves a game (for a new one) by taking its keys away; its wait then never ends.
    Module.detach = function() {
        Module.detached = true;
        canvas.removeEventListener("keydown", Module.onKey);
        if (Module.speech) Module.speech.stop();
    };
    return true;
});

// The bytes a named key (KeyboardEvent.key) queues: `code` alone, or 0 then `code` when `extended`.
EM_JS(void, web_name_key, (const char* name, int code, bool extended), {
    Module.named[UTF8ToString(name)] = extended ? [0, code] : [code];
});

EM_JS(void, web_present, (const Pixel* pixels, int x, int y, int w, int h), {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4);
    Module.context.putImageData(new ImageData(bytes, w, h), x, y);
});

EM_JS(void, web_black, (int x, int y, int w, int h), {
    Module.context.fillStyle = "#000";
    Module.context.fillRect(x, y, w, h);
});

// The words since the last call, in UTF-8, each ended by a zero byte.
EM_JS(void, web_words, (bool new_screen, const char* words, int length, bool ended), {
    const told = length ? new TextDecoder().decode(HEAPU8.subarray(words, words + length - 1)).split(String.fromCharCode(0)) : [];
    if (Module.onWords) Module.onWords(new_screen, told, ended);
});

EM_JS(int, web_take_key, (), {
    return Module.keys.length ? Module.keys.shift() : -1;
});

EM_JS(int, web_take_command, (), {
    return Module.commands.length ? Module.commands.shift() : -1;
});

EM_JS(void, web_name, (const char* name), {
    if (Module.onName) Module.onName(UTF8ToString(name));
});

EM_JS(void, web_voice_state, (bool on), {
    if (Module.onVoice) Module.onVoice(!!on);
});

// The speech service: 0 when the browser has none, 1 ready, 2 ready without a voice of the language
// (the default one speaks, the language still set). The voices may come later than the page
// (voiceschanged): until they have, the choice waits for them, and web_speech_late tells of a language
// they turn out not to have. Each utterance takes the voice of the language when it is there, and 80 %
// of the default rate. Before the player's first key or touch a browser refuses to speak: what is said
// until then waits for it.
EM_JS(int, web_speech_start, (const char* language), {
    const synth = typeof speechSynthesis === "object" && speechSynthesis &&
                  typeof SpeechSynthesisUtterance === "function" ? speechSynthesis : null;
    if (!synth) return 0;
    if (Module.speech) return Module.speech.voices.length && !Module.speech.voice ? 2 : 1;
    const lang = UTF8ToString(language);
    const speech = Module.speech = {lang: lang, voices: [], voice: null, waiting: [], failure: "", late: false};
    const primary = (tag) => String(tag).toLowerCase().replace("_", "-").split("-")[0];
    function choose() {
        speech.voices = synth.getVoices();
        const mine = speech.voices.filter((v) => primary(v.lang) === primary(lang));
        speech.voice = mine.find((v) => v.lang.toLowerCase().replace("_", "-") === lang.toLowerCase()) ||
                       mine.find((v) => v.default) || mine[0] || null;
        return speech.voices.length > 0;
    }
    let later = null;
    if (!choose() && synth.addEventListener) {
        later = function() {
            if (!choose()) return;
            synth.removeEventListener("voiceschanged", later);
            if (!speech.voice) {
                speech.late = true;
                Module.command("voices");
            }
        };
        synth.addEventListener("voiceschanged", later);
    }
    // A gamepad's press lets it speak too (web/scan.js says when one came).
    const active = () => globalThis.pisicaGestGamepad || !navigator.userActivation || navigator.userActivation.hasBeenActive;
    speech.speak = function(text) {
        const u = new SpeechSynthesisUtterance(text);
        u.lang = lang;
        u.rate = 0.8;
        if (speech.voice) u.voice = speech.voice;
        u.onerror = function(e) {
            // A cancel ends what it cuts off with an error of its own; that one is no failure.
            if (e.error !== "interrupted" && e.error !== "canceled" && !speech.failure)
                speech.failure = "speechSynthesis: " + e.error;
        };
        synth.speak(u);
    };
    speech.flush = function() {
        if (!active()) return;
        const waiting = speech.waiting;
        speech.waiting = [];
        waiting.forEach(speech.speak);
    };
    // The player's first key or touch lets the page speak: what waited is said from then on.
    const GESTURES = ["keydown", "pointerdown", "pointerup", "click"];
    GESTURES.forEach((type) => window.addEventListener(type, speech.flush, true));
    // A game the page leaves says nothing more, and leaves no listener behind: one on the voices of a
    // browser that never tells of them would keep the whole module alive.
    speech.stop = function() {
        GESTURES.forEach((type) => window.removeEventListener(type, speech.flush, true));
        if (later) synth.removeEventListener("voiceschanged", later);
        speech.waiting = [];
        synth.cancel();
    };
    return speech.voices.length && !speech.voice ? 2 : 1;
});

EM_JS(void, web_speech_say, (const char* text), {
    const speech = Module.speech;
    speech.waiting.push(UTF8ToString(text));
    speech.flush();
});

EM_JS(void, web_speech_hush, (), {
    Module.speech.waiting = [];
    speechSynthesis.cancel();
});

// Why speech failed since the last call, into `to` (room for `size` bytes); its length, 0 when it did not.
EM_JS(int, web_speech_failure, (char* to, int size), {
    const why = Module.speech.failure;
    Module.speech.failure = "";
    return why ? stringToUTF8(why, to, size) : 0;
});

// Once: the voices came after the voice was turned on, and none of them speaks its language (the page
// then queues the command "voices").
EM_JS(bool, web_speech_late, (), {
    const late = Module.speech.late;
    Module.speech.late = false;
    return late;
});

// Once: the page's game before had the voice on (Module.voiceGoesOn).
EM_JS(bool, web_voice_goes_on, (), {
    const on = !!Module.voiceGoesOn;
    Module.voiceGoesOn = false;
    return on;
});

EM_JS(void, web_close, (bool started), {
    if (started) Module.detach();
    if (Module.onGameEnd) Module.onGameEnd(started);
});
// clang-format on

bool opened = false;

// The page's names for the keys that keycodes.h names. The keypad with Num Lock off reports these same
// names (its centre as "Clear").
struct NamedKey {
    const char* name;
    int code;
    bool extended;
};
const NamedKey named_keys[] = {
    {"Enter", key::enter, false}, {"Escape", key::escape, false}, {"Backspace", key::backspace, false},
    {"Tab", key::tab, false},
    {"Home", key::home, true}, {"ArrowUp", key::up, true}, {"PageUp", key::page_up, true},
    {"ArrowLeft", key::left, true}, {"Clear", key::centre, true}, {"ArrowRight", key::right, true},
    {"End", key::end, true}, {"ArrowDown", key::down, true}, {"PageDown", key::page_down, true},
    {"Insert", key::insert, true}, {"Delete", key::del, true},
    {"F1", key::f1, true}, {"F4", key::f4, true},
    {"F5", key::f5, true}, {"F6", key::f6, true}, {"F7", key::f7, true}, {"F8", key::f8, true},
    {"F9", key::f9, true},
};

// The page's live region: each wait's words in one call; the end always makes one.
void tell_words(const News& news, bool ended) {
    std::string told;
    for (const std::string& word : news.words) {
        told += word;
        told += '\0';
    }
    web_words(news.new_screen, told.data(), static_cast<int>(told.size()), ended);
}

struct LiveRegion final : Listener {
    void open(const Opening& opening) override { web_name(opening.name.c_str()); }
    void hear(const News& news) override { tell_words(news, false); }
    void close(const News& last) override { tell_words(last, true); }
};
LiveRegion live_region;

// The voice's messages, on standard error: the page shows it.
void tell(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

// The page's speechSynthesis answers at once: the answer waits for the voice to ask for it.
class PageSpeaker final : public Speaker {
public:
    void start(const std::string& language) override {
        const int ready = web_speech_start(language.c_str());
        if (!ready) answer_ = {Answer::failed, "no speechSynthesis (Web Speech API) in this browser"};
        else answer_ = {ready == 2 ? Answer::no_voice : Answer::ready, {}};
        quiet_on_ = web_voice_goes_on();
    }
    Answer answer() override {
        if (answer_.kind != Answer::none) return std::exchange(answer_, Answer{});
        char why[200];
        if (web_speech_failure(why, sizeof why)) return {Answer::failed, why};
        return {};
    }
    void say(const std::string& text) override {
        // The voice on from the page's game before: this game goes on speaking without saying so again.
        if (quiet_on_) {
            quiet_on_ = false;
            if (text == spoken(voice_words().on)) return;
        }
        web_speech_say(text.c_str());
    }
    void hush() override { web_speech_hush(); }

private:
    Answer answer_;
    bool quiet_on_ = false;
};
PageSpeaker speaker;

// The voice as the page shows it: told each time it may have changed.
void voice_shown() {
    static int shown = -1;
    if (shown == static_cast<int>(listen::voice_on())) return;
    shown = listen::voice_on();
    web_voice_state(listen::voice_on());
}

// The layer's commands from the page, in the order Module.command numbers them.
void take_commands() {
    for (int c = web_take_command(); c >= 0; c = web_take_command()) {
        if (c == 0 || (c == 1 && !listen::voice_on()) || (c == 2 && listen::voice_on())) listen::voice();
        if (c == 3) listen::again();
        if (c == 4 && web_speech_late()) tell(no_voice_message());
        voice_shown();
    }
}

void take_keys() {
    take_commands();
    for (int k = web_take_key(); k >= 0; k = web_take_key()) push_key(static_cast<unsigned char>(k));
}

}  // namespace

bool open_window(int width, int height, const char*, int, int) {
    opened = web_open(width, height);
    if (!opened) {
        web_close(false);
        return false;
    }
    for (const NamedKey& k : named_keys) web_name_key(k.name, k.code, k.extended);
    listen::add(live_region);
    listen::speaker(speaker, tell);
    // The wait's choices, offered one by one (scan_web.h): said by the voice when it is on.
    web_scan::opened({[] { return listen::voice_on(); }, [](const std::string& words) { listen::say_now(words); },
                      [] {
                          listen::voice();
                          voice_shown();
                      }});
    return opened;
}

void present(const Canvas& canvas, Rect changed) {
    changed = canvas.clip(changed);
    if (changed.empty()) return;
    const int w = changed.x1 - changed.x0, h = changed.y1 - changed.y0;
    if (canvas.blank()) return web_black(changed.x0, changed.y0, w, h);  // nothing to copy: all black
    if (rgba_room < canvas.pixels().size()) {
        rgba_room = canvas.pixels().size();
        rgba.reset(new Pixel[rgba_room]);
    }
    Pixel* to = rgba.get();
    for (int y = changed.y0; y < changed.y1; ++y) {
        const Pixel* from = canvas.row(y) + changed.x0;
        for (int x = 0; x < w; ++x) {
            const Pixel p = from[x];  // 0x00RRGGBB; memory takes R, G, B, A in this order
            *to++ = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    web_present(rgba.get(), changed.x0, changed.y0, w, h);
}

void wait_for_key() {
    take_keys();
    voice_shown();  // on from the start, as the window opened
    while (!key_waiting()) {
        listen::waiting();
        web_scan::wait();
        take_keys();
    }
}

void close_window() {
    if (opened) {
        web_scan::closed();
        web_close(true);
    }
    opened = false;
}

}  // namespace bgi::platform
