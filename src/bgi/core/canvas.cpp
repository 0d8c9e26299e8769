/*
 * Draws rectangles and blended pixels into one row-by-row block, clipping each request to the
 * canvas. The drawing calls also maintain blank_, which may be true only while every pixel is
 * black, so that fill can skip black over black.
 */
#include "canvas.h"

#include <algorithm>

namespace bgi {

Rect unite(Rect a, Rect b) {
    // An empty rectangle must not count: {0,0,0,0} united with {5,5,9,9} would otherwise stretch
    // to {0,0,9,9}.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void Canvas::resize(int w, int h, Pixel fill_with) {
    width_ = w;
    height_ = h;
    const auto count = static_cast<std::size_t>(w) * h;
    // Resizing pixels_ in place could keep old drawing, since the allocator's value-less construct
    // leaves memory as it was.
    decltype(pixels_) fresh;  // a new block, zeroed by the system
    if (fill_with == 0)
        fresh.resize(count);
    else
        fresh.assign(count, fill_with);
    pixels_.swap(fresh);
    blank_ = fill_with == 0;
}

Rect Canvas::clip(Rect r) const {
    Rect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_), std::min(r.y1, height_)};
    return c.empty() ? Rect{} : c;
}

Rect Canvas::fill(Rect r, Pixel p) {
    r = clip(r);
    if (r.empty() || (blank_ && p == 0)) return r;  // black over black changes nothing
    blank_ = p == 0 && r.x0 == 0 && r.y0 == 0 && r.x1 == width_ && r.y1 == height_;
    for (int y = r.y0; y < r.y1; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + r.x0, r.x1 - r.x0, p);
    return r;
}

Rect Canvas::outline(int left, int top, int right, int bottom, Pixel p) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // right and bottom are inclusive here but fill takes half-open rectangles, hence each + 1.
    fill({left, top, right + 1, top + 1}, p);
    fill({left, bottom, right + 1, bottom + 1}, p);
    fill({left, top, left + 1, bottom + 1}, p);
    fill({right, top, right + 1, bottom + 1}, p);
    return clip({left, top, right + 1, bottom + 1});
}

void Canvas::blend(int x, int y, Pixel p, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Pixel& q = pixels_[static_cast<std::size_t>(y) * width_ + x];
    blank_ = blank_ && p == 0;
    if (coverage >= 255) {
        q = p;
        return;
    }
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int fg = (p >> shift) & 0xff, bg = (q >> shift) & 0xff;
        // Adding 127 rounds to the nearest: 200 over 100 at coverage 64 gives 32027 / 255 = 125.
        int c = (fg * coverage + bg * (255 - coverage) + 127) / 255;
        out |= static_cast<Pixel>(c) << shift;
    }
    q = out;
}

}  // namespace bgi
