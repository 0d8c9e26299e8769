// scale.h — how a backend shows the canvas in a drawing area of any size.
//
// The view: the canvas at the largest whole scale that fits the area, centred, each canvas pixel an
// exact s x s block (nearest neighbour); the rest of the area is black. An area smaller than the
// canvas shows it scaled down to fit, keeping its aspect, each pixel of the picture the average of the
// canvas pixels it covers (a box filter). A backend keeps its plain copy for a view of scale 1 and asks
// draw_view only for the others. Only what changed need be drawn again: on_screen says where a
// changed rectangle of the canvas lies in the area.
//
// The windows place the picture by fit, and at a whole scale show the same pixels everywhere. Scaled
// down, the pixels are draw_view's where a backend writes them itself (SDL's window surface under X11,
// Win32); SDL's renderer (the window under Wayland) scales its texture down with its own linear filter
// instead: each picture pixel there mixes the few canvas pixels nearest its centre rather than all that
// it covers, so a picture much smaller than the canvas may show thin lines fainter or broken.
// The page leaves it all to the browser, which scales its canvas down by CSS (never above 1:1).
#ifndef PISICA_BGI_SCALE_H
#define PISICA_BGI_SCALE_H

#include <array>
#include <cstddef>

#include "canvas.h"

namespace bgi {

struct View {
    int scale = 1;   // each canvas pixel an s x s block; 0: scaled down and smoothed
    Rect picture;    // where the canvas' picture lies in the drawing area; empty when nothing fits
    int canvas_width = 0, canvas_height = 0;
};

bool operator==(const View& a, const View& b);
inline bool operator!=(const View& a, const View& b) { return !(a == b); }

// The view of a canvas of canvas_width x canvas_height in a drawing area of area_width x area_height.
View fit(int canvas_width, int canvas_height, int area_width, int area_height);

// The part of the drawing area that shows the canvas' rectangle r (within the canvas): for a whole
// scale its blocks; scaled down, every picture pixel that covers some of r.
Rect on_screen(const View& v, Rect r);

// The black around the picture within `within` (the whole drawing area, or a part of it to repaint): the
// rectangles above, below, left and right of v.picture, some perhaps empty; all of `within` when no
// picture fits.
std::array<Rect, 4> around(const View& v, Rect within);

// Writes the drawing area's rectangle `area`, which lies within v.picture, as the view shows `canvas`:
// row after row into `to`, each row `pitch` pixels after the one before.
void draw_view(const Canvas& canvas, const View& v, Rect area, Pixel* to, std::ptrdiff_t pitch);

// The whole scale a window opens at on a display of `dpi` dots per inch (96 is 100 %): 2 at 200 %,
// 1 at 100 %, 125 % and 150 %, and never more than lets the canvas fit in room_width x room_height
// (the work area less the window's frame); at least 1.
int window_scale(int dpi, int canvas_width, int canvas_height, int room_width, int room_height);

}  // namespace bgi

#endif
