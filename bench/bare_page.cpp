// The floor the page is measured against: a bare Emscripten page with ASYNCIFY that puts one black
// 1200x650 frame on its canvas with putImageData, then waits for a key as the game does (a promise
// that a keydown resolves), and draws a box for each key. Built with the page's own link options.
#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, bare_frame, (const std::uint32_t* rgba, int x, int y, int w, int h), {
    const canvas = Module.canvas;
    if (!Module.context) {
        canvas.width = 1200;
        canvas.height = 650;
        Module.context = canvas.getContext("2d", {alpha: false});
        Module.keys = [];
        Module.wake = null;
        canvas.addEventListener("keydown", function(e) {
            e.preventDefault();
            Module.keys.push(e.key.length == 1 ? e.key.charCodeAt(0) & 255 : 0);
            if (Module.wake) { const wake = Module.wake; Module.wake = null; wake(); }
        });
    }
    Module.context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), x, y);
});

EM_ASYNC_JS(int, bare_key, (), {
    if (!Module.keys.length) await new Promise(resolve => { Module.wake = resolve; });
    return Module.keys.shift();
});
// clang-format on

int main() {
    std::vector<std::uint32_t> frame(1200 * 650, 0xFF000000u);
    bare_frame(frame.data(), 0, 0, 1200, 650);
    // Each key: a box the size of an echo ("1;" at the intro's size), white.
    std::vector<std::uint32_t> box(20 * 21, 0xFFFFFFFFu);
    for (int x = 0;; x = (x + 20) % 1000) {
        bare_key();
        bare_frame(box.data(), 100 + x, 300, 20, 21);
    }
}
