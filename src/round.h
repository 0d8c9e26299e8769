// One round: the panel and its hint, four guesses, the player's picks beside the right places.
#ifndef PISICA_ROUND_H
#define PISICA_ROUND_H

extern int inaltime;  // line height, from which the rows of a round are placed
extern int linia, coloana;

// Plays round `numar` (1..5). Returns false when a guess named a row or column outside 1..3:
// the game must then end at once. A listener hears `auzita` for the hint's first line, when given.
bool runda(int numar, const char* titlu, const char* sugestie1, const char* sugestie2 = nullptr,
           const char* auzita = nullptr);

#endif
