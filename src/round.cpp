#include "round.h"

#include <string>

#include "alegeri.h"
#include "board.h"
#include "graphics.h"
#include "limba.h"
#include "screen.h"

int inaltime = 25;
int linia, coloana;

namespace {

// One row of a solution panel: three symbols, each followed by a blank. A listener hears the symbols
// with the words of their places ("- $ -: greșit, corect, greșit"), so that no two rows sound alike
// and nothing is left to a voice's punctuation; the words as they are heard (auzit).
void scrie_rand(int x, int y, const int rand[100], int valoare, char da, char nu, const char* cuvant_da,
                const char* cuvant_nu) {
    char raspuns[10];
    std::string cuvinte;
    for (int j = 1; j <= 3; j++) {
        raspuns[2 * (j - 1)] = rand[j] == valoare ? da : nu;
        raspuns[2 * (j - 1) + 1] = ' ';
        cuvinte += j == 1 ? ": " : ", ";
        cuvinte += auzit(rand[j] == valoare ? cuvant_da : cuvant_nu);
    }
    raspuns[6] = '\0';
    scrie_text(x, y, raspuns, WHITE);
    bgi::say_as((std::string(raspuns, 5) + cuvinte).c_str());
}

}  // namespace

bool runda(int numar, const char* titlu, const char* sugestie1, const char* sugestie2, const char* auzita) {
    Fereastra(50, 50, 1000, 350, titlu, WHITE, RED);
    scrie_text(100, inaltime + 50, sugestie1, WHITE);
    if (auzita) bgi::say_as(auzita);
    if (sugestie2) scrie_text(100, 2 * (inaltime + 25), sugestie2, WHITE);

    incarca_tabla(numar);

    scrie_text(100, 3 * inaltime + 50, tr("Raspunsurile tale sunt: "), WHITE);
    for (int k = 1; k <= 4; k++) {
        int y = (k + 4) * inaltime + 50;
        alegeri_loc();
        linia = citeste(100, y, WHITE, tr("Linia ="));
        alegeri_loc();
        coloana = citeste(200, y, WHITE, tr("Coloana ="));
        // Both keys are read before either is judged.
        if (linia < 1 || linia > 3 || coloana < 1 || coloana > 3) return false;
        if (a[linia][coloana] == loc_corect) punctaj += 10;
        a[linia][coloana] = loc_ales;
    }

    // The player's picks ('*') and the right places ('$').
    Fereastra(50, 400, 400, 580, tr(" Solutia ta "), WHITE, GREEN);
    for (int i = 1; i <= 3; i++)
        scrie_rand(100, i * inaltime + 450, a[i], loc_ales, semn_ales, semn_gresit, tr("ales"), tr("neales"));
    Fereastra(650, 400, 1000, 580, tr(" Solutia corecta "), WHITE, GREEN);
    for (int i = 1; i <= 3; i++)
        scrie_rand(700, i * inaltime + 450, copie[i], loc_corect, semn_corect, semn_gresit, tr("corect"), tr("gresit"));

    alegere_mai_departe();
    char continuati = static_cast<char>(getch());
    (void)continuati;
    cleardevice();
    return true;
}
