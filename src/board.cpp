#include "board.h"

#include <cstdio>
#include <istream>
#include <locale>
#include <streambuf>
#include <string>

#include "graphics.h"
#include "limba.h"

const char* const nume_fisier = "matrice.in";
std::string cale_fisier = nume_fisier;

std::ifstream fin(nume_fisier);
int a[100][100];
int copie[100][100];
int punctaj = 0;

std::string fara_control(const std::string& text) {
    std::string curat = text;
    for (char& c : curat)
        if (c < 0x20 || c > 0x7E) c = '?';
    return curat;
}

bool deschide_fisier(const std::string& cale) {
    cale_fisier = fara_control(cale);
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

// The word on which the first read failed, as far as that read took it from the file. The file may be a
// pipe, which cannot go back: what a read takes is kept as it goes.
std::string inceput_cuvant;

// A text editor may start a file saved as UTF-8 with its byte-order mark. Only there is it skipped, and
// only whole: its first bytes without the rest are the start of a word that is not a number, on which the
// first read fails.
void sari_peste_bom() {
    const char bom[] = "\xEF\xBB\xBF";
    std::streambuf* sursa = fin.rdbuf();
    std::string luate;
    while (luate.size() < 3 && sursa->sgetc() == std::char_traits<char>::to_int_type(bom[luate.size()]))
        luate += static_cast<char>(sursa->sbumpc());
    if (luate.empty() || luate.size() == 3) return;
    inceput_cuvant = luate;
    fin.setstate(std::ios::failbit);
}

// Hands the file's bytes on, one by one, and keeps the word being taken (the blanks before it are not kept).
struct Martor : std::streambuf {
    std::streambuf* sursa;
    std::locale loc;
    std::string luate;
    Martor(std::streambuf* s, const std::locale& l) : sursa(s), loc(l) {}
    int_type underflow() override { return sursa->sgetc(); }
    int_type uflow() override {
        int_type c = sursa->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof())) return c;
        if (std::isspace(traits_type::to_char_type(c), loc))
            luate.clear();
        else
            luate += traits_type::to_char_type(c);
        return c;
    }
};

// `fin >> valoare`; when it fails, what it took of the word it could not read is kept in inceput_cuvant.
bool citeste_numar(int& valoare) {
    Martor martor(fin.rdbuf(), fin.getloc());
    std::istream citire(&martor);
    citire.imbue(fin.getloc());
    citire.flags(fin.flags());
    citire >> valoare;
    fin.setstate(citire.rdstate());
    if (citire.fail()) inceput_cuvant = martor.luate;
    return !citire.fail();
}

// The first read that fails fails the stream for the rest of the run, so the reason is told once:
// the rounds after it keep the board they had, and the player should know why.
void spune_de_ce(int runda, int citite) {
    if (!fin.is_open()) {
        std::fprintf(stderr, tr("pisica: %s nu poate fi deschis; runda %d nu a citit niciun numar\n"),
                     cale_fisier.c_str(), runda);
        return;
    }
    // The word that stopped the read: what the read took of it, and the rest of it, as far as is told.
    std::string cuvant = inceput_cuvant;
    std::streambuf* sursa = fin.rdbuf();
    using traits = std::char_traits<char>;
    for (int c; cuvant.size() <= 20 && !traits::eq_int_type(c = sursa->sgetc(), traits::eof()) &&
                !std::isspace(traits::to_char_type(c), fin.getloc());)
        cuvant += traits::to_char_type(sursa->sbumpc());
    if (cuvant.empty() && runda == 1 && citite == 0) {
        std::fprintf(stderr, tr("pisica: %s este gol sau nu poate fi citit; runda 1 nu a citit niciun numar\n"),
                     cale_fisier.c_str());
    } else if (cuvant.empty()) {
        std::fprintf(stderr, tr("pisica: %s s-a terminat; runda %d a citit %d din cele 9 numere\n"),
                     cale_fisier.c_str(), runda, citite);
    } else {
        if (cuvant.size() > 20) cuvant = cuvant.substr(0, 20) + "...";
        std::fprintf(stderr,
                     tr("pisica: %s: runda %d a citit %d din cele 9 numere; \"%s\" nu este un numar intreg pe 32 de biti\n"),
                     cale_fisier.c_str(), runda, citite, fara_control(cuvant).c_str());
    }
}

}  // namespace

int incarca_tabla(int runda) {
    // Told once: at the round whose read failed first, or at round 1 when the file never opened.
    bool de_spus = fin.is_open() ? !fin.fail() : runda == 1;
    inceput_cuvant.clear();
    if (runda == 1 && fin.is_open() && fin.good()) sari_peste_bom();
    int citite = 0;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++) {
            // A read that fails leaves the cell as it was; the stream then stays failed.
            int valoare;
            if (!fin.fail() && citeste_numar(valoare)) {
                a[i][j] = valoare;
                citite++;
            }
            copie[i][j] = a[i][j];
        }
    if (de_spus && fin.fail()) spune_de_ce(runda, citite);
    return citite;
}
