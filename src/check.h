// pisica --check: the boards of the data file as the game will play them, and whether each follows its
// round's hint, told without a window.
#ifndef PISICA_CHECK_H
#define PISICA_CHECK_H

// Reads the five rounds from `fin` as the game does, and tells on standard output each round's board,
// how many of its numbers came from the file and whether it follows its hint. Returns the exit status:
// 0 the file was read whole and every board follows its hint, 2 read whole but some board does not
// (said on standard error, naming the round), 1 not read whole (the game's own message says why).
int verifica_tablele();

#endif
