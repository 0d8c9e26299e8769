// The game procedure: the intro, the five rounds in order, the final score.
#ifndef PISICA_GAME_H
#define PISICA_GAME_H

extern int x;  // the answer to the intro question

// The game window's title; every program and test that opens the game's window takes it from here.
extern const char* const titlu_fereastra;

void joc();

#endif
