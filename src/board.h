// The round data file, the two boards and the score.
#ifndef PISICA_BOARD_H
#define PISICA_BOARD_H

#include <fstream>
#include <string>

// Cell values on the working board: 0 a right place, 2 a place picked this round (a 2 read from the file
// looks the same), anything else wrong (loc_gresit is the one a board editor writes); and the symbols
// the panels show them by.
const int loc_corect = 0, loc_gresit = 1, loc_ales = 2;
const char semn_corect = '$', semn_ales = '*', semn_gresit = '-';

extern std::ifstream fin;
extern int a[100][100];
extern int copie[100][100];
extern int punctaj;

// The name of the data file, in the current directory, when the player names no other.
extern const char* const nume_fisier;
// The data file as the messages name it: nume_fisier, or the path the player gave, through fara_control.
extern std::string cale_fisier;

// `text` fit to be printed on a terminal: each byte that is not a printable ASCII character becomes '?',
// so that neither a file's name nor a word read from it can move the cursor, recolour or retitle the
// player's terminal. Every name and word that a message quotes goes through it.
std::string fara_control(const std::string& text);

// Opens `fin` on the file at `cale` (UTF-8) instead of matrice.in. False when it cannot be opened or
// read (a folder, say); `fin` is then left failed.
bool deschide_fisier(const std::string& cale);

// Reads the next round's nine numbers into rows and columns 1..3 of `a`, and copies them to `copie`.
// `runda` is the round's number, for the message when the file lets it down. Returns how many of the
// nine came from the file; the others kept what they held.
int incarca_tabla(int runda);

#endif
