#include "game.h"

#include <cstdio>

#include "board.h"
#include "graphics.h"
#include "round.h"
#include "screen.h"

int x;
const char* const titlu_fereastra = " R A D U GAME ";

namespace {

#define SUGESTIA "Locurile indicate de tine trebuie sa tina cont de sugestia:"
#define ALINIAT "                        "

struct Runda {
    const char* titlu;
    const char* sugestie1;
    const char* sugestie2;
};

const Runda runde[5] = {
    {" Prima runda ", SUGESTIA " (linia+coloana)%2!=0", nullptr},
    {" Runda doi ", SUGESTIA "coordonatele corecte vor desena cifra 7", nullptr},
    {" Runda trei ", SUGESTIA " (linia*coloana)>3", nullptr},
    {" Runda patru ", SUGESTIA, ALINIAT "coordonatele corecte vor desena un triunghi obtuzunghic"},
    {" Runda cinci ", SUGESTIA, ALINIAT "coordonatele corecte vor desena un triunghi isoscel"},
};

}  // namespace

void joc() {
    cleardevice();
    scrie_text(50, 50, "R A D U", WHITE);
    scrie_text(50, 80, "Ghiceste unde am ascuns pisica!", WHITE);
    scrie_text(50, 100, "Tabla de joc este de 3x3", WHITE);
    scrie_text(50, 120, "astfel pentru a indica pozitiile poti folosi 1,2,3", WHITE);
    x = citeste(50, 140, WHITE, "Doresti sa joci?  DA --> 1 / NU --> 0");
    cleardevice();
    if (x == 0) return;

    for (int r = 0; r < 5; r++)
        if (!runda(r + 1, runde[r].titlu, runde[r].sugestie1, runde[r].sugestie2)) return;

    char sir[256];
    std::snprintf(sir, sizeof sir, "Bravo !!!   Ai acumulat %d puncte din 150 posibile !", punctaj);
    scrie_text(450, 400, sir, WHITE);
    getch();
}
