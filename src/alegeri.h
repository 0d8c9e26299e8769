// What each wait of the game takes, named for players who cannot press the keys: a switch, a gamepad.
// Each is said just before its wait; the layer offers the choices one by one (words.h's offer).
#ifndef PISICA_ALEGERI_H
#define PISICA_ALEGERI_H

// The intro: 1 "Da", 0 "Nu".
void alegeri_da_nu();
// A row or a column: 1, 2, 3.
void alegeri_loc();
// A pause (the panels, the final score): one choice, "Mai departe".
void alegere_mai_departe();

#endif
