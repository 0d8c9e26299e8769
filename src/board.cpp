#include "board.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics.h"

const char* const nume_fisier = "matrice.in";
std::string cale_fisier = nume_fisier;

std::ifstream fin(nume_fisier);
int a[100][100];
int copie[100][100];
int punctaj = 0;

bool deschide_fisier(const std::string& cale) {
    cale_fisier = cale;
    fin.close();
    fin.clear();
    // By its wide name on Windows, where the path's letters may lie beyond the system's code page.
    bgi::open_file(fin, cale);
    if (!fin.is_open()) return false;
    // A folder opens on some systems, and then cannot be read.
    fin.peek();
    if (fin.bad()) return false;
    fin.clear();
    return true;
}

namespace {

// A text editor may start a file saved as UTF-8 with its byte-order mark. Only there is it skipped:
// anywhere else its bytes are a word that is not a number, as any other.
void sari_peste_bom() {
    char inceput[3];
    if (fin.read(inceput, 3) && std::memcmp(inceput, "\xEF\xBB\xBF", 3) == 0) return;
    fin.clear();
    fin.seekg(0);
}

// The first read that fails fails the stream for the rest of the run, so the reason is told once:
// the rounds after it keep the board they had, and the player should know why.
void spune_de_ce(int runda, int citite, std::streampos inainte) {
    if (!fin.is_open()) {
        std::fprintf(stderr, "pisica: %s nu poate fi deschis; runda %d nu a citit niciun numar\n",
                     cale_fisier.c_str(), runda);
        return;
    }
    // Look again at what stood where the read failed, then leave the stream failed as it was.
    std::string cuvant;
    if (inainte != std::streampos(-1)) {
        fin.clear();
        if (fin.seekg(inainte)) fin >> cuvant;
        fin.setstate(std::ios::failbit);
    }
    if (cuvant.empty() && runda == 1 && citite == 0) {
        std::fprintf(stderr, "pisica: %s este gol sau nu poate fi citit; runda 1 nu a citit niciun numar\n",
                     cale_fisier.c_str());
    } else if (cuvant.empty()) {
        std::fprintf(stderr, "pisica: %s s-a terminat; runda %d a citit %d din cele 9 numere\n",
                     cale_fisier.c_str(), runda, citite);
    } else {
        if (cuvant.size() > 20) cuvant = cuvant.substr(0, 20) + "...";
        for (char& c : cuvant)
            if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
        std::fprintf(stderr,
                     "pisica: %s: runda %d a citit %d din cele 9 numere; \"%s\" nu este un numar intreg pe 32 de biti\n",
                     cale_fisier.c_str(), runda, citite, cuvant.c_str());
    }
}

}  // namespace

int incarca_tabla(int runda) {
    // Told once: at the round whose read failed first, or at round 1 when the file never opened.
    bool de_spus = fin.is_open() ? !fin.fail() : runda == 1;
    if (runda == 1 && fin.is_open() && fin.good()) sari_peste_bom();
    std::streampos inainte = -1;
    int citite = 0;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++) {
            // Where this read starts, to show what stood there if it fails (asked only of a good stream:
            // asking at the end of the data would fail the stream early).
            if (!fin.fail()) inainte = fin.good() ? fin.tellg() : std::streampos(-1);
            // A read that fails leaves the cell as it was; the stream then stays failed.
            int valoare;
            if (fin >> valoare) {
                a[i][j] = valoare;
                citite++;
            }
            copie[i][j] = a[i][j];
        }
    if (de_spus && fin.fail()) spune_de_ce(runda, citite, inainte);
    return citite;
}
