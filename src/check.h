// pisica --check: the boards of the data file as the game will play them, and whether each follows its
// round's hint, told without a window.
#ifndef PISICA_CHECK_H
#define PISICA_CHECK_H

// Reads the five rounds from `fin` as the game does, and tells on standard output each round's board,
// how many of its numbers came from the file and whether it follows its hint. Returns the exit status:
// 0 the file was read whole and every board follows its hint, 2 read whole but some board does not
// (said on standard error, naming the round), 1 not read whole (the game's own message says why).
int verifica_tablele();

// The five boards as the game will play them, read from `fin` by the game's own reader: at [9 * r + k]
// round r's (0..4) place k (0..8, row by row) as the round's solution holds it, and at [45 + r] how many
// of round r's nine numbers came from the file. Without a player, a round the file does not fill keeps
// the round before's values, as verifica_tablele shows them. It reads the file once: the page's board
// editor asks it of a fresh module of the game, whose matrice.in is the file (by this name, through the
// wasm).
extern "C" const int* citeste_tablele();

// The symbols of a right place, a wrong one and one shown as already picked, in this order, as the
// panels and --check show them: the page's board editor shows its places by them.
extern "C" const char* semnele_locurilor();
// The values a file holds for them, in the same order: the board editor writes its boards' file with
// these, and reads a file's values as the kinds of place they are.
extern "C" const int* valorile_locurilor();

#endif
