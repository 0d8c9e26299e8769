// The round data file, the two boards and the score.
#ifndef PISICA_BOARD_H
#define PISICA_BOARD_H

#include <fstream>

// Cell values on the working board: 0 a right place, 2 a place picked this round, anything else wrong.
extern std::ifstream fin;
extern int a[100][100];
extern int copie[100][100];
extern int punctaj;

// The name of the data file, in the current directory.
extern const char* const nume_fisier;

// Reads the next round's nine numbers into rows and columns 1..3 of `a`, and copies them to `copie`.
// `runda` is the round's number, for the message when the file lets it down.
void incarca_tabla(int runda);

#endif
