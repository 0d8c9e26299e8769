// The three screen primitives every text, prompt and panel of the game is drawn with.
#ifndef PISICA_SCREEN_H
#define PISICA_SCREEN_H

// Writes `text` in the game's one text style, the top-left corner of its cells at (x, y).
void scrie_text(int x, int y, const char* text, int culoare);

// Shows the prompt `t_coord`, waits for one key, echoes it after the prompt followed by ';' and
// returns its character code minus the code of '0' (so '0'..'9' give 0..9).
int citeste(int x, int y, int culoare_text, const char* t_coord);

// A double frame from (x, y) to (x1, y1) with `titlu` set into its top edge.
void Fereastra(int x, int y, int x1, int y1, const char* titlu, int culoare_text, int culoare_chenar);

#endif
