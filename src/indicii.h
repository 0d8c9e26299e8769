// The hints of the five rounds, as rules: which boards follow them.
#ifndef PISICA_INDICII_H
#define PISICA_INDICII_H

// The right places of a board (the cells that hold 0, in rows and columns 1..3) as nine bits, in the
// file's order: row 1's three columns in bits 0, 1, 2, then row 2's, then row 3's.
int locuri_corecte(const int tabla[100][100]);

// Whether the right places `locuri` (as locuri_corecte gives them) follow the hint of round `runda`
// (1..5); bits above the ninth are not places, and are ignored. The page's board editor asks the same
// question through the wasm, by this name.
extern "C" bool respecta_sugestia(int runda, int locuri);

// What the hint of round `runda` asks, in a few words, in the player's language (UTF-8): `pisica --check`
// says it, and the page's board editor shows it under each round, through the wasm, by this name.
extern "C" const char* ce_cere_sugestia(int runda);

#endif
