// The game procedure: the intro, the five rounds in order, the final score.
#ifndef PISICA_GAME_H
#define PISICA_GAME_H

extern int x;  // the answer to the intro question

void joc();

#endif
