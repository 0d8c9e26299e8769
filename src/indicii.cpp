// The hints' rules, once for all: `pisica --check` and the page's board editor both ask them here.
//   round 1: the right places are exactly those where row plus column is odd;
//   round 2: exactly the digit 7, the top row with the right column or with the diagonal (2,2), (3,1);
//   round 3: exactly those where row times column is greater than 3;
//   round 4: exactly three right places, the corners of a triangle with an obtuse angle;
//   round 5: exactly three right places, the corners of an isosceles triangle.
// Three places on one line make no triangle. Only the right places count: a wrong place and one shown
// as already picked are alike here.
#include "indicii.h"

#include "limba.h"

namespace {

int bit(int i, int j) { return 1 << (3 * (i - 1) + (j - 1)); }

// The right places of a picture of the board: '$' a right place, anything else not.
int desen(const char* randuri) {
    int locuri = 0;
    for (int k = 0; k < 9; k++)
        if (randuri[k] == '$') locuri |= 1 << k;
    return locuri;
}

// The digit 7: the top row with the right column, or with the diagonal down to the left.
const char* const sapte[] = {
    "$$$"
    "--$"
    "--$",
    "$$$"
    "-$-"
    "$--",
};

struct Loc {
    int i, j;
};

// The corners of a triangle, when there are exactly three right places and they are not on one line.
bool triunghi(int locuri, Loc v[3]) {
    int n = 0;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            if (locuri & bit(i, j)) {
                if (n == 3) return false;
                v[n++] = {i, j};
            }
    if (n != 3) return false;
    int arie = (v[1].i - v[0].i) * (v[2].j - v[0].j) - (v[2].i - v[0].i) * (v[1].j - v[0].j);
    return arie != 0;
}

// The angle at `varf` between the sides to `p` and `q`, by the sign of their dot product.
int produs(Loc varf, Loc p, Loc q) { return (p.i - varf.i) * (q.i - varf.i) + (p.j - varf.j) * (q.j - varf.j); }

int latura(Loc p, Loc q) { return (p.i - q.i) * (p.i - q.i) + (p.j - q.j) * (p.j - q.j); }  // squared

}  // namespace

int locuri_corecte(const int tabla[100][100]) {
    int locuri = 0;
    for (int i = 1; i <= 3; i++)
        for (int j = 1; j <= 3; j++)
            if (tabla[i][j] == 0) locuri |= bit(i, j);
    return locuri;
}

bool respecta_sugestia(int runda, int locuri) {
    // Only the nine places of the board count, in every round alike, whatever a caller sets above them.
    locuri &= (1 << 9) - 1;
    Loc v[3];
    switch (runda) {
        case 1:
        case 3:
            for (int i = 1; i <= 3; i++)
                for (int j = 1; j <= 3; j++) {
                    bool cerut = runda == 1 ? (i + j) % 2 != 0 : i * j > 3;
                    if (((locuri & bit(i, j)) != 0) != cerut) return false;
                }
            return true;
        case 2:
            return locuri == desen(sapte[0]) || locuri == desen(sapte[1]);
        case 4:
            return triunghi(locuri, v) &&
                   (produs(v[0], v[1], v[2]) < 0 || produs(v[1], v[0], v[2]) < 0 || produs(v[2], v[0], v[1]) < 0);
        case 5:
            return triunghi(locuri, v) &&
                   (latura(v[0], v[1]) == latura(v[0], v[2]) || latura(v[1], v[0]) == latura(v[1], v[2]) ||
                    latura(v[2], v[0]) == latura(v[2], v[1]));
        default:
            return false;
    }
}

const char* ce_cere_sugestia(int runda) {
    switch (runda) {
        case 1: return tr("locurile corecte sunt exact cele cu linia+coloana impara");
        case 2: return tr("locurile corecte deseneaza cifra 7: linia de sus cu coloana din dreapta, sau cu (2,2) si (3,1)");
        case 3: return tr("locurile corecte sunt exact cele cu linia*coloana mai mare decat 3");
        case 4: return tr("exact trei locuri corecte, varfurile unui triunghi obtuzunghic");
        case 5: return tr("exact trei locuri corecte, varfurile unui triunghi isoscel");
        default: return "";
    }
}
