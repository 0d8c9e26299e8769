// The embedded face is cut down from Liberation Sans; every character it holds (Latin-1, and those the
// catalogs' translations use) must come out of it exactly as from the whole face: the same line metrics,
// advances, boxes and coverage, at every size; and a text drawn by the layer is those glyphs, placed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "canvas.h"
#include "font_data.h"
#include "text.h"
#include "utf8.h"

namespace {

struct Drawn {
    int ascent, descent, gap, advance, bearing, x0, y0, x1, y1;
    std::vector<unsigned char> coverage;
    bool operator==(const Drawn& o) const {
        return ascent == o.ascent && descent == o.descent && gap == o.gap && advance == o.advance &&
               bearing == o.bearing && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1 &&
               coverage == o.coverage;
    }
};

// What text.cpp asks of a face for one byte at one pixel height.
Drawn draw(const stbtt_fontinfo& f, int c, int pixel_height) {
    Drawn d{};
    const float scale = stbtt_ScaleForPixelHeight(&f, static_cast<float>(pixel_height));
    stbtt_GetFontVMetrics(&f, &d.ascent, &d.descent, &d.gap);
    stbtt_GetCodepointHMetrics(&f, c, &d.advance, &d.bearing);
    stbtt_GetCodepointBitmapBox(&f, c, scale, scale, &d.x0, &d.y0, &d.x1, &d.y1);
    const int w = d.x1 - d.x0, h = d.y1 - d.y0;
    if (w > 0 && h > 0) {
        d.coverage.resize(static_cast<std::size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&f, d.coverage.data(), w, h, w, scale, scale, c);
    }
    return d;
}

struct Faces : testing::Test {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo whole{}, cut{};
    // The characters beyond Latin-1 that the cut face holds.
    std::vector<int> beyond;

    void SetUp() override {
        std::ifstream in(PISICA_WHOLE_FACE, std::ios::binary);
        ASSERT_TRUE(in) << PISICA_WHOLE_FACE;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_TRUE(stbtt_InitFont(&whole, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
        ASSERT_TRUE(stbtt_InitFont(&cut, pisica_font_data, stbtt_GetFontOffsetForIndex(pisica_font_data, 0)));
        for (int c = 0x100; c < 0x30000; ++c)
            if (stbtt_FindGlyphIndex(&cut, c) != 0) beyond.push_back(c);
    }
};

TEST_F(Faces, EveryCharacterDrawsAsFromTheWholeFaceAtEveryTextSize) {
    // It is cut at all: Latin-1 and a few scripts' letters are a small part of the whole.
    EXPECT_LT(pisica_font_size, bytes.size() / 4);
    std::vector<int> held(256);
    for (int c = 0; c < 256; ++c) held[c] = c;
    held.insert(held.end(), beyond.begin(), beyond.end());
    for (int charsize = 1; charsize <= 10; ++charsize) {
        const int pixel_height = charsize * 21 / 2;  // as settextstyle's sizes map to pixels
        for (int c : held)
            ASSERT_TRUE(draw(cut, c, pixel_height) == draw(whole, c, pixel_height))
                << "U+" << std::hex << c << std::dec << " at " << pixel_height << " px";
    }
}

// A line as the whole face draws it: each glyph's coverage at its rounded pen position, over black.
bgi::Canvas by_hand(const stbtt_fontinfo& f, const std::string& s, int pixel_height, int w, int h) {
    bgi::Canvas canvas;
    canvas.resize(w, h, 0);
    const float scale = stbtt_ScaleForPixelHeight(&f, static_cast<float>(pixel_height));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
    const int baseline = static_cast<int>(std::lround(ascent * scale));
    int pen = 0;
    for (std::size_t i = 0; i < s.size();) {
        const int c = static_cast<int>(bgi::utf8::next(s, i));
        const Drawn d = draw(f, c, pixel_height);
        const int gw = d.x1 - d.x0;
        for (int row = 0; row < d.y1 - d.y0; ++row)
            for (int col = 0; col < gw; ++col)
                canvas.blend(pen + d.x0 + col, baseline + d.y0 + row, 0xFFFFFF,
                             d.coverage[static_cast<std::size_t>(row) * gw + col]);
        pen += static_cast<int>(std::lround(d.advance * scale));
    }
    return canvas;
}

TEST_F(Faces, ATextBeyondLatin1DrawsTheWholeFacesGlyphs) {
    // The letters of every catalog's script that the face holds, in lines, with Latin-1 between them.
    std::vector<std::string> lines = {"Linia = 2; Ghiceste unde am ascuns pisica! \xE9t\xE9"};
    std::string line;
    for (std::size_t k = 0; k < beyond.size(); ++k) {
        bgi::utf8::append(line, static_cast<char32_t>(beyond[k]));
        if (line.size() > 60 || k + 1 == beyond.size()) {
            lines.push_back("= " + line + " 3;");
            line.clear();
        }
    }
    for (int pixel_height : {21, 42}) {
        for (const std::string& text : lines) {
            SCOPED_TRACE(text);
            const int w = bgi::text::width(text, pixel_height) + 8, h = 2 * pixel_height;
            bgi::Canvas drawn;
            drawn.resize(w, h, 0);
            bgi::text::draw(drawn, 0, 0, text, pixel_height, 0xFFFFFF, 0);
            const bgi::Canvas want = by_hand(whole, text, pixel_height, w, h);
            int inked = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    ASSERT_EQ(drawn.at(x, y), want.at(x, y)) << x << "," << y << " at " << pixel_height << " px";
                    inked += drawn.at(x, y) != 0;
                }
            EXPECT_GT(inked, 20 * static_cast<int>(bgi::utf8::length(text)) / 2);
        }
    }
}

}  // namespace
