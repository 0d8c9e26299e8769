// platform_web.cpp — the web backend: the game in a page, on a <canvas>, over Emscripten.
//
// Platform:     a browser with WebAssembly and a 2D canvas context; built with Emscripten (make web).
// Limitations:  there is no window to close: the game ends when main returns, and the page offers a
//               new game. Keys arrive as Latin-1 bytes: characters above 255 queue nothing. Keys with
//               Ctrl, Alt or Meta stay the browser's, except a character typed with AltGr.
// Dependencies: Emscripten with ASYNCIFY (wait_for_key suspends the game inside the page's event loop).
//
// The page hands the module its canvas (Module.canvas). The backend paints the changed rectangle with
// putImageData (a canvas still all black with fillRect, without reading it), and installs a keydown
// handler on the canvas that queues bytes in the page; the wait for a key awaits a promise that the
// handler resolves: no polling, no timer, no frame loop.
//
// What the page sees of the module: Module.onGameEnd(started) is called when the game closes its window
// (started false: no 2D context); Module.detach() takes the keys away from a game the page leaves.
// Module.wake is set while the game waits for a key. Module.queue(bytes) queues bytes as a key does
// (the page's on-screen keys). The screen's words go to the page in one call as the game begins each
// wait, and as it ends: Module.onWords(newScreen, words, ended), newScreen true when a new screen has
// begun since the last call, words what a listener hears of the texts drawn since, in drawing order
// (core.h's new_words; the page's live region, for screen readers: one announcement a wait). A wait with
// nothing new makes no call; the end always makes one, ended true, before Module.onGameEnd.
//
// Keys with Ctrl, Alt or Meta, and F10 to F12, are not the game's: the page takes one of them for its
// own way out of the canvas, and the rest stay the browser's.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "core.h"
#include "keycodes.h"
#include "listener.h"
#include "platform.h"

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
    Module.queue = function(bytes) {
        if (Module.detached) return;
        Module.keys.push(...bytes);
        if (Module.wake) {
            const wake = Module.wake;
            Module.wake = null;
            wake();
        }
    };
    Module.onKey = function(e) {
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

EM_ASYNC_JS(void, web_wait, (), {
    await new Promise(resolve => { Module.wake = resolve; });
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
    {"F1", key::f1, true}, {"F2", key::f2, true}, {"F3", key::f3, true}, {"F4", key::f4, true},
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
    void hear(const News& news) override { tell_words(news, false); }
    void close(const News& last) override { tell_words(last, true); }
};
LiveRegion live_region;

void take_keys() {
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
    while (!key_waiting()) {
        listen::waiting();
        web_wait();
        take_keys();
    }
}

void close_window() {
    if (opened) {
        web_close(true);
    }
    opened = false;
}

}  // namespace bgi::platform
