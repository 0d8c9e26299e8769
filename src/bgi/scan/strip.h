// strip.h — the wait's choices as a strip of big keys, drawn beside the game's picture, never over it:
// into a canvas of the strip's own, which a backend shows in the band it gives it (below the picture, in
// the window's margin). The game's canvas is never touched.
//
// Each choice is a key as wide as the strip allows (at most `most_key_width`), its words in the middle
// (and its key before them, when they differ: "1  Da"). The lit one has a thick white frame, a black ring
// inside it, and is drawn inverted, black on white: it stands out by shape and brightness, not by colour.
// The others have a thin grey frame.
#ifndef PISICA_BGI_SCAN_STRIP_H
#define PISICA_BGI_SCAN_STRIP_H

#include <string>
#include <vector>

#include "canvas.h"
#include "core.h"

namespace bgi::scan {

// The band's height a backend gives the strip, in pixels at scale 1.
constexpr int strip_height = 110;
constexpr int most_key_width = 360;

// Draws the strip into `strip` (resized to width x height): the choices, `lit` the lit one (-1 none).
// No choices: all black.
void draw_strip(Canvas& strip, int width, int height, const std::vector<Offered>& choices, int lit);

// What a choice's key shows: its words, after its key when the key is one printable character and the
// words are not that character.
std::string key_label(const Offered& choice);

}  // namespace bgi::scan

#endif
