#include "game.h"

#include <cstdio>

#include "alegeri.h"
#include "board.h"
#include "graphics.h"
#include "limba.h"
#include "round.h"
#include "screen.h"

int x;
const char* const titlu_fereastra = PISICA_TITLU;
const int latime_fereastra = PISICA_LATIME, inaltime_fereastra = PISICA_INALTIME;

namespace {

// The texts are looked up in the player's language as each round starts (N_ marks them for the catalogs).
// A hint drawn as a formula is heard as a sentence: `auzita` is what a listener hears for its first line.
struct Runda {
    const char* titlu;
    const char* sugestie1;
    const char* sugestie2;
    const char* auzita;
};

// xgettext:no-c-format
const Runda runde[5] = {
    {N_(" Prima runda "), N_("Locurile indicate de tine trebuie sa tina cont de sugestia: (linia+coloana)%2!=0"),
     nullptr,
     N_("Locurile indicate de tine trebuie sa tina cont de sugestia: locurile unde linia plus coloana este un numar "
        "impar")},
    {N_(" Runda doi "), N_("Locurile indicate de tine trebuie sa tina cont de sugestia:coordonatele corecte vor desena cifra 7"),
     nullptr, nullptr},
    {N_(" Runda trei "), N_("Locurile indicate de tine trebuie sa tina cont de sugestia: (linia*coloana)>3"), nullptr,
     N_("Locurile indicate de tine trebuie sa tina cont de sugestia: locurile unde linia inmultita cu coloana este mai "
        "mare decat 3")},
    {N_(" Runda patru "), N_("Locurile indicate de tine trebuie sa tina cont de sugestia:"),
     N_("                        coordonatele corecte vor desena un triunghi obtuzunghic"), nullptr},
    {N_(" Runda cinci "), N_("Locurile indicate de tine trebuie sa tina cont de sugestia:"),
     N_("                        coordonatele corecte vor desena un triunghi isoscel"), nullptr},
};

// The intro's texts that some language hears in other words than it draws them: a name spaced into letters,
// "3x3", words in capitals and arrows. Marked here for the catalogs, each with its heard form beside it
// (context "heard"); the layer finds that form by the drawn text (auzit(), main.cpp).
[[maybe_unused]] const char* const auzite[] = {
    C_("heard", "R A D U"),
    C_("heard", "Tabla de joc este de 3x3"),
    C_("heard", "Doresti sa joci?  DA --> 1 / NU --> 0"),
};

}  // namespace

void joc() {
    cleardevice();
    scrie_text(50, 50, tr("R A D U"), WHITE);
    scrie_text(50, 80, tr("Ghiceste unde am ascuns pisica!"), WHITE);
    scrie_text(50, 100, tr("Tabla de joc este de 3x3"), WHITE);
    scrie_text(50, 120, tr("astfel pentru a indica pozitiile poti folosi 1,2,3"), WHITE);
    alegeri_da_nu();
    x = citeste(50, 140, WHITE, tr("Doresti sa joci?  DA --> 1 / NU --> 0"));
    cleardevice();
    if (x == 0) return;

    for (int r = 0; r < 5; r++)
        if (!runda(r + 1, tr(runde[r].titlu), tr(runde[r].sugestie1), tr(runde[r].sugestie2), tr(runde[r].auzita)))
            return;

    char sir[256];
    std::snprintf(sir, sizeof sir, tr("Bravo !!!   Ai acumulat %d puncte din 150 posibile !"), punctaj);
    scrie_text(450, 400, sir, WHITE);
    // Heard with the number's own grammar: "20 de puncte", but "10 puncte" (the catalog's plural forms).
    char auzita[256];
    std::snprintf(auzita, sizeof auzita,
                  auzit_n("heard", "Bravo !!!   Ai acumulat %d puncte din 150 posibile !",
                          "Bravo !!!   Ai acumulat %d puncte din 150 posibile !", static_cast<unsigned long>(punctaj)),
                  punctaj);
    bgi::say_as(auzita);
    alegere_mai_departe();
    getch();
}
