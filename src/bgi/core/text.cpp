/*
 * Measures and draws lines of text from an embedded font, keeping each result for the life of the
 * process. metrics, width and draw go through size, which holds one record per pixel height, and
 * width and draw then ask glyph, which fills a slot the first time its character is needed. Both
 * walk the string with utf8::next and add the same rounded advances, so the box draw fills is as
 * wide as the text measures. The caches are shared and unlocked, so calls must not overlap between
 * threads.
 */
#include "text.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "font_data.h"
#include "utf8.h"

namespace bgi::text {
namespace {

struct Glyph {
    bool ready = false;
    int advance = 0;          // pixels to the next pen position
    // y grows downwards, so top is negative for a glyph that rises above the baseline.
    int left = 0, top = 0;    // bitmap's corner relative to pen position and baseline
    int w = 0, h = 0;
    std::vector<unsigned char> coverage;  // w * h, 0..255
};

// One height of the face: its metrics and the glyphs rasterised so far; Latin-1's in a table, the few
// characters beyond it in a map.
struct Size {
    float scale = 0;
    Metrics m{};
    std::array<Glyph, 256> latin1;
    std::map<char32_t, Glyph> beyond;
};

const stbtt_fontinfo& face() {
    static const stbtt_fontinfo info = [] {
        stbtt_fontinfo f{};
        stbtt_InitFont(&f, pisica_font_data, stbtt_GetFontOffsetForIndex(pisica_font_data, 0));
        return f;
    }();
    return info;
}

// Records are never erased, so the returned reference stays good.
Size& size(int pixel_height) {
    static std::map<int, std::unique_ptr<Size>> sizes;
    auto& s = sizes[pixel_height];
    if (!s) {
        s = std::make_unique<Size>();
        s->scale = stbtt_ScaleForPixelHeight(&face(), static_cast<float>(pixel_height));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&face(), &ascent, &descent, &gap);
        s->m.ascent = static_cast<int>(std::lround(ascent * s->scale));
        // descent is negative below the baseline, so subtracting it adds the two parts; the sum is
        // rounded once, not each part.
        s->m.cell = static_cast<int>(std::lround((ascent - descent) * s->scale));
    }
    return *s;
}

const Glyph& glyph(Size& s, char32_t c) {
    Glyph& g = c < 256 ? s.latin1[c] : s.beyond[c];
    if (g.ready) return g;
    const int cp = static_cast<int>(c);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face(), cp, &advance, &bearing);
    g.advance = static_cast<int>(std::lround(advance * s.scale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face(), cp, s.scale, s.scale, &x0, &y0, &x1, &y1);
    g.left = x0;
    g.top = y0;
    g.w = x1 - x0;
    g.h = y1 - y0;
    // A space has an empty box: no bitmap is made, yet its advance still counts.
    if (g.w > 0 && g.h > 0) {
        g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
        stbtt_MakeCodepointBitmap(&face(), g.coverage.data(), g.w, g.h, g.w, s.scale, s.scale, cp);
    }
    g.ready = true;
    return g;
}

}  // namespace

Metrics metrics(int pixel_height) { return size(pixel_height).m; }

int width(std::string_view str, int pixel_height) {
    Size& s = size(pixel_height);
    int w = 0;
    for (std::size_t i = 0; i < str.size();) w += glyph(s, utf8::next(str, i)).advance;
    return w;
}

Rect draw(Canvas& canvas, int x, int y, std::string_view str, int pixel_height, Pixel colour, Pixel background) {
    Size& s = size(pixel_height);
    Rect changed = canvas.fill({x, y, x + width(str, pixel_height), y + s.m.cell}, background);
    int pen = x;
    // With y = 100 and an ascent of 17 the baseline is 117, and a glyph whose top is -15 starts at
    // row 102.
    const int baseline = y + s.m.ascent;
    for (std::size_t i = 0; i < str.size();) {
        const Glyph& g = glyph(s, utf8::next(str, i));
        const int gx = pen + g.left, gy = baseline + g.top;
        for (int row = 0; row < g.h; ++row)
            for (int col = 0; col < g.w; ++col)
                canvas.blend(gx + col, gy + row, colour, g.coverage[static_cast<std::size_t>(row) * g.w + col]);
        // A glyph may reach outside the filled box, for instance with a negative left, so its own
        // rectangle joins the changed part.
        if (g.w > 0 && g.h > 0) changed = unite(changed, canvas.clip({gx, gy, gx + g.w, gy + g.h}));
        pen += g.advance;
    }
    return changed;
}

}  // namespace bgi::text
