// Text: one sans face, "Pisica Sans", embedded in the program and rasterised with stb_truetype. It is
// Liberation Sans Regular cut at build time to Latin-1 and the characters the catalogs' translations use
// (cmake/subset_face.py), so that a glyph it has comes out exactly as from Liberation Sans.
//
// How a line of text is laid out. Each glyph has an advance, the distance from its pen position to the
// next one's, rounded to whole pixels, so the text's width is the sum of its glyphs' advances. The
// baseline lies `ascent` pixels below the top of the character cell; the cell is `cell` pixels tall
// (ascent plus descent, rounded). At the 21-pixel height of BGI's font 3, size 2, that is an ascent
// of 17 and a 21-pixel cell. Glyphs are rasterised once per height, on first use, and kept.
//
// Texts are UTF-8, a stray byte its Latin-1 character (utf8.h). Limits: one glyph a character (no
// kerning, no combining marks, no right-to-left or shaped scripts); no vertical text; a character the
// face has no glyph for draws the face's missing-glyph shape.
#ifndef PISICA_BGI_TEXT_H
#define PISICA_BGI_TEXT_H

#include <string_view>

#include "canvas.h"

namespace bgi::text {

struct Metrics {
    int ascent;  // baseline below the cell's top
    int cell;    // height of the character cell
};

Metrics metrics(int pixel_height);
int width(std::string_view s, int pixel_height);

// Fills the text's box (its width by the cell's height, top-left at (x, y)) with `background`, then
// draws the glyphs in `colour`. Returns the part of the canvas that changed.
Rect draw(Canvas& canvas, int x, int y, std::string_view s, int pixel_height, Pixel colour, Pixel background);

}  // namespace bgi::text

#endif
