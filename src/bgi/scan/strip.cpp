// The strip of big keys (strip.h), drawn with the layer's own text.
#include "strip.h"

#include <string>

#include "text.h"

namespace bgi::scan {
namespace {

constexpr Pixel black = 0x000000, white = 0xFFFFFF, grey = 0xC0C0C0;
constexpr int gap = 12, frame_lit = 8, frame = 2, text_height = 42;

// Where key `i` of `count` lies in a strip of width x height.
Rect key_box(int width, int height, int count, int i) {
    int w = count > 0 ? (width - gap * (count + 1)) / count : 0;
    if (w > most_key_width) w = most_key_width;
    const int all = count * w + (count - 1) * gap;
    const int x0 = (width - all) / 2 + i * (w + gap);
    return {x0, gap, x0 + w, height - gap};
}

}  // namespace

std::string key_label(const Offered& c) {
    const bool one_key = c.keys.size() == 1 && c.keys[0] > ' ' && c.keys[0] < 127;
    if (!one_key || c.words == c.keys) return c.words.empty() ? c.keys : c.words;
    return c.keys + "  " + c.words;
}

void draw_strip(Canvas& strip, int width, int height, const std::vector<Offered>& choices, int lit) {
    strip.resize(width, height, black);
    const int n = static_cast<int>(choices.size());
    for (int i = 0; i < n; i++) {
        const Rect box = key_box(width, height, n, i);
        if (box.empty()) continue;
        const bool on = i == lit;
        const Pixel edge = on ? white : grey, inside = on ? white : black, ink = on ? black : white;
        const int thick = on ? frame_lit : frame;
        strip.fill(box, edge);
        strip.fill({box.x0 + thick, box.y0 + thick, box.x1 - thick, box.y1 - thick}, black);
        // The lit key: inside its thick frame a black ring, then white: a double edge no colour makes.
        if (on) strip.fill({box.x0 + thick + 4, box.y0 + thick + 4, box.x1 - thick - 4, box.y1 - thick - 4}, inside);
        // The words, cut to the key's width, in the middle.
        std::string label = key_label(choices[static_cast<size_t>(i)]);
        int tw = text::width(label, text_height);
        while (tw > box.x1 - box.x0 - 2 * frame_lit && !label.empty()) {
            label.pop_back();
            while (!label.empty() && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) label.pop_back();
            tw = text::width(label, text_height);
        }
        const int th = text::metrics(text_height).cell;
        text::draw(strip, (box.x0 + box.x1 - tw) / 2, (box.y0 + box.y1 - th) / 2, label, text_height, ink, inside);
    }
}

}  // namespace bgi::scan
