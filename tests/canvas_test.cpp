// The canvas knows when it is all black: backends then paint black without reading it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "canvas.h"

namespace {

using bgi::Canvas;

// Scans the pixels themselves instead of asking blank(), which gives the test an independent
// answer; a single nonzero pixel makes it false.
bool all_black(const Canvas& c) {
    return std::all_of(c.pixels().begin(), c.pixels().end(), [](bgi::Pixel p) { return p == 0; });
}

TEST(Canvas, BlankOnlyWhileEveryPixelIsBlack) {
    const bgi::Pixel white = 0xFFFFFF;
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        // The expected blank() after draw. White filled to 10 and then black to 5 covers only a
        // corner of the white, so false; black over bounds() leaves none, so true.
        bool blank;
    } cases[] = {
        {"made black", [](Canvas&) {}, true},
        {"made white", [&](Canvas& c) { c.resize(40, 30, white); }, false},
        {"black over a part", [](Canvas& c) { c.fill({5, 5, 20, 20}, 0); }, true},
        {"white outline", [&](Canvas& c) { c.outline(1, 1, 10, 10, white); }, false},
        {"white, then black over a part", [&](Canvas& c) { c.fill({0, 0, 10, 10}, white); c.fill({0, 0, 5, 5}, 0); }, false},
        {"white, then black over all", [&](Canvas& c) { c.fill({0, 0, 10, 10}, white); c.fill(c.bounds(), 0); }, true},
        {"white blended in", [&](Canvas& c) { c.blend(3, 3, white, 128); }, false},
        {"black blended in", [](Canvas& c) { c.blend(3, 3, 0, 255); }, true},
        {"white outside the canvas", [&](Canvas& c) { c.fill({50, 50, 60, 60}, white); c.blend(-1, 0, white, 255); }, true},
        {"drawn on, then made anew black", [&](Canvas& c) { c.fill({0, 0, 40, 30}, white); c.resize(40, 30, 0); }, true},
    };
    for (const auto& k : cases) {
        // A new canvas for each case, so no pixels or blank state carry over from the one before.
        Canvas c;
        c.resize(40, 30, 0);
        k.draw(c);
        EXPECT_EQ(c.blank(), k.blank) << k.name;
        // Checked one way only: a true blank() over a non-black pixel would make a backend paint
        // black and lose the drawing.
        if (c.blank()) {
            EXPECT_TRUE(all_black(c)) << k.name;
        }
    }
}

}  // namespace
