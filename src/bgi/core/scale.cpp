#include "scale.h"

#include <algorithm>
#include <cstring>

namespace bgi {
namespace {

// Scaled down, picture pixel d (of `shown` along an axis) averages the canvas pixels from first(d) up
// to first(d + 1): every canvas pixel is in exactly one box, and each box holds at least one, since the
// picture is smaller than the canvas.
int first(int d, int canvas, int shown) {
    return static_cast<int>(static_cast<long long>(d) * canvas / shown);
}

void draw_blocks(const Canvas& canvas, const View& v, Rect area, Pixel* to, std::ptrdiff_t pitch) {
    const int s = v.scale, width = area.x1 - area.x0;
    int last_row = -1;
    Pixel* last_out = nullptr;
    for (int y = area.y0; y < area.y1; ++y, to += pitch) {
        const int row = (y - v.picture.y0) / s;
        if (row == last_row) {  // the next line of the same blocks
            std::memcpy(to, last_out, static_cast<std::size_t>(width) * sizeof(Pixel));
            continue;
        }
        const Pixel* from = canvas.row(row);
        Pixel* out = to;
        for (int x = area.x0; x < area.x1;) {
            const int column = (x - v.picture.x0) / s;
            const int block_end = std::min(area.x1, v.picture.x0 + (column + 1) * s);
            out = std::fill_n(out, block_end - x, from[column]);
            x = block_end;
        }
        last_row = row, last_out = to;
    }
}

void draw_smaller(const Canvas& canvas, const View& v, Rect area, Pixel* to, std::ptrdiff_t pitch) {
    const int w = v.picture.x1 - v.picture.x0, h = v.picture.y1 - v.picture.y0;
    for (int y = area.y0; y < area.y1; ++y, to += pitch) {
        const int dy = y - v.picture.y0;
        const int y0 = first(dy, v.canvas_height, h), y1 = first(dy + 1, v.canvas_height, h);
        for (int x = area.x0; x < area.x1; ++x) {
            const int dx = x - v.picture.x0;
            const int x0 = first(dx, v.canvas_width, w), x1 = first(dx + 1, v.canvas_width, w);
            unsigned r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const Pixel* p = canvas.row(sy);
                for (int sx = x0; sx < x1; ++sx) {
                    r += (p[sx] >> 16) & 0xff;
                    g += (p[sx] >> 8) & 0xff;
                    b += p[sx] & 0xff;
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0)), half = n / 2;
            to[x - area.x0] = ((r + half) / n) << 16 | ((g + half) / n) << 8 | (b + half) / n;
        }
    }
}

}  // namespace

bool operator==(const View& a, const View& b) {
    return a.scale == b.scale && a.picture.x0 == b.picture.x0 && a.picture.y0 == b.picture.y0 &&
           a.picture.x1 == b.picture.x1 && a.picture.y1 == b.picture.y1 && a.canvas_width == b.canvas_width &&
           a.canvas_height == b.canvas_height;
}

View fit(int canvas_width, int canvas_height, int area_width, int area_height) {
    View v;
    v.canvas_width = canvas_width, v.canvas_height = canvas_height;
    if (canvas_width <= 0 || canvas_height <= 0 || area_width <= 0 || area_height <= 0) {
        v.scale = 0;  // nothing to show, or nowhere to show it (a minimised window)
        return v;
    }
    v.scale = std::min(area_width / canvas_width, area_height / canvas_height);
    int w = canvas_width * v.scale, h = canvas_height * v.scale;
    if (v.scale == 0) {
        // The side that runs out first fills the area; the other keeps the aspect, rounded down.
        const long long across = static_cast<long long>(area_width) * canvas_height;
        const long long down = static_cast<long long>(area_height) * canvas_width;
        if (across <= down) {
            w = area_width;
            h = std::max(1, static_cast<int>(across / canvas_width));
        } else {
            h = area_height;
            w = std::max(1, static_cast<int>(down / canvas_height));
        }
    }
    const int x = (area_width - w) / 2, y = (area_height - h) / 2;
    v.picture = {x, y, x + w, y + h};
    return v;
}

std::array<Rect, 4> around(const View& v, Rect within) {
    const Rect p = v.picture;
    const Rect& d = within;
    if (p.empty()) return {d, Rect{}, Rect{}, Rect{}};
    return {Rect{d.x0, d.y0, d.x1, std::min(d.y1, p.y0)}, Rect{d.x0, std::max(d.y0, p.y1), d.x1, d.y1},
            Rect{d.x0, std::max(d.y0, p.y0), std::min(d.x1, p.x0), std::min(d.y1, p.y1)},
            Rect{std::max(d.x0, p.x1), std::max(d.y0, p.y0), d.x1, std::min(d.y1, p.y1)}};
}

Rect on_screen(const View& v, Rect r) {
    if (r.empty() || v.picture.empty()) return {};
    const int px = v.picture.x0, py = v.picture.y0;
    if (v.scale > 0) {
        const int s = v.scale;
        return {px + r.x0 * s, py + r.y0 * s, px + r.x1 * s, py + r.y1 * s};
    }
    const long long w = v.picture.x1 - px, h = v.picture.y1 - py;
    // Exactly the picture pixels whose boxes hold some of r: from the one whose box holds r's first
    // canvas pixel c to the one whose box holds its last. Box d starts at first(d) = floor(d * canvas /
    // shown), so the box that holds c is the last d with first(d) <= c, that is with d * canvas / shown <
    // c + 1: d = ceil((c + 1) * shown / canvas) - 1.
    auto box = [](long long c, long long shown, long long canvas) {
        return static_cast<int>(((c + 1) * shown + canvas - 1) / canvas - 1);
    };
    return {px + box(r.x0, w, v.canvas_width), py + box(r.y0, h, v.canvas_height),
            px + box(r.x1 - 1, w, v.canvas_width) + 1, py + box(r.y1 - 1, h, v.canvas_height) + 1};
}

void draw_view(const Canvas& canvas, const View& v, Rect area, Pixel* to, std::ptrdiff_t pitch) {
    if (area.empty()) return;
    if (v.scale > 0)
        draw_blocks(canvas, v, area, to, pitch);
    else
        draw_smaller(canvas, v, area, to, pitch);
}

int window_scale(int dpi, int canvas_width, int canvas_height, int room_width, int room_height) {
    int s = std::max(1, dpi / 96);
    while (s > 1 && (canvas_width * s > room_width || canvas_height * s > room_height)) --s;
    return s;
}

}  // namespace bgi
