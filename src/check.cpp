/*
 * Loads the five rounds through the game's own incarca_tabla and shows the result without a
 * window, either as printed text with an exit status or as one flat array of ints. Both routes
 * consume the shared stream `fin` and overwrite the global boards, so each expects a stream still
 * at its start. Rounds must be loaded in order, because a cell that could not be read keeps the
 * previous round's value.
 */
#include "check.h"

#include <cstdio>
#include <istream>

#include "board.h"
#include "indicii.h"
#include "limba.h"

namespace {

// A place's symbol as the round's panels would show it.
char semn(int loc) { return loc == loc_corect ? semn_corect : loc == loc_ales ? semn_ales : semn_gresit; }

// A board as the round's panels would show it.
void scrie_tabla(const int tabla[100][100]) {
    for (int i = 1; i <= 3; i++) {
        std::printf("   ");
        for (int j = 1; j <= 3; j++) std::printf(" %c", semn(tabla[i][j]));
        std::printf("\n");
    }
}

}  // namespace

const char* semnele_locurilor() {
    static const char semne[] = {semn(loc_corect), semn(loc_gresit), semn(loc_ales), '\0'};
    return semne;
}

// Entry by entry this must keep the order of semnele_locurilor; there is no terminator, so the
// caller has to know there are three.
const int* valorile_locurilor() {
    static const int valori[] = {loc_corect, loc_gresit, loc_ales};
    return valori;
}

const int* citeste_tablele() {
    static int tablele[50];
    for (int runda = 1; runda <= 5; runda++) {
        tablele[45 + runda - 1] = incarca_tabla(runda);
        // Round 2 with k = 5 reads row 2, column 3 and lands at index 14.
        for (int k = 0; k < 9; k++) tablele[9 * (runda - 1) + k] = copie[k / 3 + 1][k % 3 + 1];
    }
    return tablele;
}

int verifica_tablele() {
    std::printf(tr("Tablele din %s, asa cum le joaca jocul ($ loc corect, - loc gresit, * loc deja ales):\n"),
                cale_fisier.c_str());
    int citite = 0;
    bool respecta[5];
    for (int runda = 1; runda <= 5; runda++) {
        std::fflush(stdout);  // the loader's message, if any, after what stands above it
        int din_fisier = incarca_tabla(runda);
        citite += din_fisier;
        respecta[runda - 1] = respecta_sugestia(runda, locuri_corecte(copie));

        std::printf(tr("\nRunda %d: %s\n"), runda, ce_cere_sugestia(runda));
        scrie_tabla(copie);
        std::printf(tr("  %d din 9 numere din fisier"), din_fisier);
        // No player here: the places a player would have picked in the round before are not in it.
        if (din_fisier < 9 && runda == 1)
            std::printf(tr("; celelalte %d raman 0, locuri corecte"), 9 - din_fisier);
        else if (din_fisier < 9)
            std::printf(tr("; celelalte %d raman ca in runda %d (in joc, cu locurile alese acolo de jucator, ca "
                           "deja alese)"),
                        9 - din_fisier, runda - 1);
        std::printf("\n  %s\n", respecta[runda - 1] ? tr("respecta sugestia") : tr("NU respecta sugestia"));
    }
    // A short file returns 1 before any hint verdict reaches standard error, even if some board
    // breaks its hint.
    if (citite < 45) return 1;

    // Skipping trailing blanks first means a final newline doesn't count as extra content.
    fin >> std::ws;
    if (!fin.eof())
        std::fputs(tr("\nDupa cele 45 de numere fisierul mai are ceva, pe care jocul nu il citeste.\n"), stdout);
    // Keeps the report ahead of the standard error lines below.
    std::fflush(stdout);
    int status = 0;
    for (int runda = 1; runda <= 5; runda++)
        if (!respecta[runda - 1]) {
            std::fprintf(stderr, tr("pisica: %s: runda %d nu respecta sugestia: %s\n"), cale_fisier.c_str(), runda,
                         ce_cere_sugestia(runda));
            status = 2;
        }
    if (status == 0) std::fputs(tr("\nToate cele 5 table respecta sugestiile.\n"), stdout);
    return status;
}
