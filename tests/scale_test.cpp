// The view a backend shows: the canvas at the largest whole scale that fits, centred, in exact blocks;
// scaled down with its aspect when the area is smaller; and only what changed drawn again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "scale.h"

namespace {

using bgi::Canvas;
using bgi::Pixel;
using bgi::Rect;
using bgi::View;

// A canvas whose every pixel differs from its neighbours, made through the canvas' own calls.
Canvas speckled(int w, int h, std::uint32_t seed) {
    Canvas c;
    c.resize(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            c.fill({x, y, x + 1, y + 1}, seed >> 8);
        }
    return c;
}

struct Area {
    int width, height;
    std::vector<Pixel> pixels;
    Area(int w, int h, Pixel p = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, p) {}
    Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void draw(const Canvas& c, const View& v, Rect r) {
        bgi::draw_view(c, v, r, pixels.data() + static_cast<std::size_t>(r.y0) * width + r.x0, width);
    }
};

TEST(Scale, FitsTheLargestWholeScaleCentredElseScalesDownWithTheAspect) {
    struct Case {
        int w, h;
        int scale;
        Rect picture;
    } cases[] = {
        {1200, 650, 1, {0, 0, 1200, 650}},         // the window as it opens
        {2560, 1440, 2, {80, 70, 2480, 1370}},     // a full screen at 1440p
        {2400, 1300, 2, {0, 0, 2400, 1300}},       // a 200 % display's window
        {3840, 2160, 3, {120, 105, 3720, 2055}},   // 4K
        {2399, 1300, 1, {599, 325, 1799, 975}},    // a pixel short of x2
        {1500, 900, 1, {150, 125, 1350, 775}},
        {700, 400, 0, {0, 10, 700, 389}},          // narrower than the canvas' aspect
        {1100, 2000, 0, {0, 702, 1100, 1297}},
        {1199, 650, 0, {0, 0, 1199, 649}},
        {900, 300, 0, {173, 0, 726, 300}},         // lower than the canvas' aspect
        {1, 1, 0, {0, 0, 1, 1}},
        {0, 0, 0, {}},                             // minimised
    };
    for (const auto& k : cases) {
        View v = bgi::fit(1200, 650, k.w, k.h);
        std::string where = std::to_string(k.w) + "x" + std::to_string(k.h);
        EXPECT_EQ(v.scale, k.scale) << where;
        EXPECT_EQ(v.picture.x0, k.picture.x0) << where;
        EXPECT_EQ(v.picture.y0, k.picture.y0) << where;
        EXPECT_EQ(v.picture.x1, k.picture.x1) << where;
        EXPECT_EQ(v.picture.y1, k.picture.y1) << where;
    }
}

TEST(Scale, EachCanvasPixelIsAnExactBlockAndAnyPartDrawsTheSame) {
    const Canvas c = speckled(12, 7, 1);
    for (int s : {1, 2, 3}) {
        View v = bgi::fit(12, 7, 12 * s + 5, 7 * s + 4);
        ASSERT_EQ(v.scale, s);
        Area whole(v.picture.x1 + 2, v.picture.y1 + 2);
        whole.draw(c, v, v.picture);
        for (int y = v.picture.y0; y < v.picture.y1; ++y)
            for (int x = v.picture.x0; x < v.picture.x1; ++x)
                ASSERT_EQ(whole.at(x, y), c.at((x - v.picture.x0) / s, (y - v.picture.y0) / s))
                    << "x" << s << " at (" << x << ", " << y << ")";
        // A rectangle that cuts blocks in two draws the pixels the whole picture has there.
        Area part(whole.width, whole.height);
        Rect r{v.picture.x0 + 1, v.picture.y0 + 1, v.picture.x1 - 2, v.picture.y1 - 1};
        part.draw(c, v, r);
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) ASSERT_EQ(part.at(x, y), whole.at(x, y)) << "x" << s;
    }
}

TEST(Scale, ScaledDownEachPixelAveragesTheCanvasPixelsItCovers) {
    Canvas c;
    c.resize(4, 2, 0);
    c.fill({0, 0, 1, 1}, 0xFF0000);
    c.fill({1, 0, 2, 1}, 0x00FF00);
    c.fill({0, 1, 2, 2}, 0x0000FF);  // left box: red, green and two blues
    c.fill({2, 0, 4, 2}, 0x808080);  // right box: one grey
    View v = bgi::fit(4, 2, 2, 1);
    ASSERT_EQ(v.scale, 0);
    Area a(2, 1);
    a.draw(c, v, v.picture);
    EXPECT_EQ(a.at(0, 0), 0x404080u);  // (255 + 0 + 0 + 0) / 4 rounded, and so on
    EXPECT_EQ(a.at(1, 0), 0x808080u);
}

// The black around the picture and the picture itself cover each pixel of a repaint exactly once.
TEST(Scale, TheBlackAroundAndThePictureCoverTheAreaOnce) {
    struct Case {
        int area_w, area_h;
        Rect within;
    } cases[] = {
        {16, 9, {0, 0, 16, 9}},    // the canvas' own size: no black
        {40, 20, {0, 0, 40, 20}},  // x2, black on every side
        {13, 30, {0, 0, 13, 30}},  // scaled down, black above and below
        {40, 20, {5, 1, 12, 19}},  // a part to repaint, across the picture's left edge
        {40, 20, {0, 0, 3, 2}},    // a part all black
        {0, 0, {0, 0, 0, 0}},      // no area
        {1, 20, {0, 0, 1, 20}},    // too narrow for a picture: all black
    };
    for (const auto& k : cases) {
        const View v = bgi::fit(16, 9, k.area_w, k.area_h);
        std::vector<int> covered(static_cast<std::size_t>(k.area_w * k.area_h), 0);
        auto cover = [&](Rect r) {
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) ++covered[static_cast<std::size_t>(y * k.area_w + x)];
        };
        for (const Rect& r : bgi::around(v, k.within)) cover(r);
        const Rect& p = v.picture;
        cover({std::max(p.x0, k.within.x0), std::max(p.y0, k.within.y0), std::min(p.x1, k.within.x1),
               std::min(p.y1, k.within.y1)});
        for (int y = 0; y < k.area_h; ++y)
            for (int x = 0; x < k.area_w; ++x) {
                const bool in = x >= k.within.x0 && x < k.within.x1 && y >= k.within.y0 && y < k.within.y1;
                EXPECT_EQ(covered[static_cast<std::size_t>(y * k.area_w + x)], in ? 1 : 0)
                    << k.area_w << "x" << k.area_h << " at " << x << "," << y;
            }
    }
}

// Redrawing only on_screen(changed) after a change gives the picture a full redraw gives.
TEST(Scale, OnlyWhatChangedNeedsDrawingAgain) {
    struct Case {
        int area_w, area_h;
        Rect changed;
    } cases[] = {
        {34, 20, {3, 2, 7, 5}},    // x2, off centre
        {20, 12, {0, 0, 1, 1}},    // x1, a corner
        {13, 10, {5, 1, 9, 6}},    // scaled down, boxes of 1 and 2 pixels
        {7, 3, {11, 6, 16, 9}},    // scaled down, the last corner
        {10, 8, {2, 3, 3, 4}},     // one pixel, scaled down
    };
    for (const auto& k : cases) {
        Canvas before = speckled(16, 9, 7);
        View v = bgi::fit(16, 9, k.area_w, k.area_h);
        Area shown(k.area_w, k.area_h);
        shown.draw(before, v, v.picture);
        Canvas after = before;
        after.fill(k.changed, 0xFFFFFF);
        Rect again = bgi::on_screen(v, k.changed);
        ASSERT_FALSE(again.empty());
        ASSERT_TRUE(again.x0 >= v.picture.x0 && again.y0 >= v.picture.y0 && again.x1 <= v.picture.x1 &&
                    again.y1 <= v.picture.y1);
        shown.draw(after, v, again);
        Area redrawn(k.area_w, k.area_h);
        redrawn.draw(after, v, v.picture);
        EXPECT_EQ(shown.pixels, redrawn.pixels) << k.area_w << "x" << k.area_h;
    }
}

// Scaled down, on_screen is exact: the picture pixels whose boxes hold some of the changed rectangle, not
// one more. Every rectangle of a 16x9 canvas, in every smaller area.
TEST(Scale, OnScreenScaledDownIsExactlyThePixelsThatShowTheChange) {
    const int cw = 16, ch = 9;
    // Picture pixel d (of `shown`) averages canvas pixels floor(d * canvas / shown) up to the next one's.
    auto covers = [](int d, int c, int shown, int canvas) {
        return d * canvas / shown <= c && c < (d + 1) * canvas / shown;
    };
    int checked = 0;
    for (int aw = 1; aw <= cw; aw++)
        for (int ah = 1; ah <= ch; ah++) {
            View v = bgi::fit(cw, ch, aw, ah);
            if (v.scale != 0) continue;
            const int w = v.picture.x1 - v.picture.x0, h = v.picture.y1 - v.picture.y0;
            for (int x0 = 0; x0 < cw; x0++)
                for (int x1 = x0 + 1; x1 <= cw; x1++)
                    for (int y0 = 0; y0 < ch; y0 += 2)
                        for (int y1 = y0 + 1; y1 <= ch; y1 += 3) {
                            Rect r{x0, y0, x1, y1}, want{w, h, -1, -1};
                            for (int dx = 0; dx < w; dx++)
                                for (int c = x0; c < x1; c++)
                                    if (covers(dx, c, w, cw)) want.x0 = std::min(want.x0, dx), want.x1 = std::max(want.x1, dx + 1);
                            for (int dy = 0; dy < h; dy++)
                                for (int c = y0; c < y1; c++)
                                    if (covers(dy, c, h, ch)) want.y0 = std::min(want.y0, dy), want.y1 = std::max(want.y1, dy + 1);
                            Rect got = bgi::on_screen(v, r);
                            ASSERT_EQ((std::vector<int>{got.x0 - v.picture.x0, got.y0 - v.picture.y0, got.x1 - v.picture.x0,
                                                        got.y1 - v.picture.y0}),
                                      (std::vector<int>{want.x0, want.y0, want.x1, want.y1}))
                                << aw << "x" << ah << " area, canvas rectangle " << x0 << "," << y0 << " to " << x1 << ","
                                << y1;
                            checked++;
                        }
        }
    EXPECT_GT(checked, 1000);
}

TEST(Scale, AWindowOpensAtTheDisplaysWholeScaleWhereItFits) {
    struct Case {
        int dpi, room_w, room_h, scale;
    } cases[] = {
        {96, 2560, 1400, 1},  {120, 2560, 1400, 1}, {144, 2560, 1400, 1},  // 100 %, 125 %, 150 %
        {192, 2560, 1400, 2}, {240, 2560, 1400, 2},                        // 200 %, 250 %
        {192, 2399, 1400, 1}, {192, 2560, 1299, 1},                        // x2 does not fit
        {288, 3840, 2100, 3}, {288, 3000, 2100, 2},                        // 300 %
        {0, 800, 600, 1},                                                  // no answer, little room
    };
    for (const auto& k : cases)
        EXPECT_EQ(bgi::window_scale(k.dpi, 1200, 650, k.room_w, k.room_h), k.scale)
            << k.dpi << " dpi in " << k.room_w << "x" << k.room_h;
}

}  // namespace
