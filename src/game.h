// The game procedure: the intro, the five rounds in order, the final score.
#ifndef PISICA_GAME_H
#define PISICA_GAME_H

extern int x;  // the answer to the intro question

// The game window: its title and its drawing area's size. Every program and test that opens the game's
// window takes them from here, and the page is built from the same values (CMakeLists.txt gives them
// once, to both).
extern const char* const titlu_fereastra;
extern const int latime_fereastra, inaltime_fereastra;

void joc();

#endif
