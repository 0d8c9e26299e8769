// The embedded face is cut down from Liberation Sans; every byte the layer can draw must come out of it
// exactly as from the whole face: the same line metrics, advances, boxes and coverage, at every size.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "font_data.h"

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

TEST(Face, EveryByteDrawsAsFromTheWholeFaceAtEveryTextSize) {
    std::ifstream in(PISICA_WHOLE_FACE, std::ios::binary);
    ASSERT_TRUE(in) << PISICA_WHOLE_FACE;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    stbtt_fontinfo whole{}, cut{};
    ASSERT_TRUE(stbtt_InitFont(&whole, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0)));
    ASSERT_TRUE(stbtt_InitFont(&cut, pisica_font_data, stbtt_GetFontOffsetForIndex(pisica_font_data, 0)));
    EXPECT_LT(pisica_font_size, bytes.size() / 10);  // it is cut at all

    for (int charsize = 1; charsize <= 10; ++charsize) {
        const int pixel_height = charsize * 21 / 2;  // as settextstyle's sizes map to pixels
        for (int c = 0; c < 256; ++c)
            ASSERT_TRUE(draw(cut, c, pixel_height) == draw(whole, c, pixel_height))
                << "byte " << c << " at " << pixel_height << " px";
    }
}

}  // namespace
