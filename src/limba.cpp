#include "limba.h"

#include <cstring>

namespace {

// The chosen language's catalog; null until one is chosen: Romanian's, or none when the build has none.
const Catalog* ales = nullptr;

const Catalog* gaseste(const std::string& cod) {
    for (const Catalog* c = cataloage; c->cod; c++)
        if (cod == c->cod) return c;
    return nullptr;
}

const Catalog* catalog() {
    static const Catalog* romana = gaseste("ro");
    return ales ? ales : romana;
}

// The text that `cheie` leads to in the table `t` of `numar` pairs; null when it lacks it.
const char* cauta(const Traducere* t, int numar, const char* cheie) {
    if (!t || !cheie) return nullptr;
    int stanga = 0, dreapta = numar;
    while (stanga < dreapta) {
        int mijloc = (stanga + dreapta) / 2;
        int r = std::strcmp(t[mijloc].ro, cheie);
        if (r == 0) return t[mijloc].tradus;
        if (r < 0)
            stanga = mijloc + 1;
        else
            dreapta = mijloc;
    }
    return nullptr;
}

// The text `ro` in the catalog `c`; `ro` itself when there is no catalog or it lacks the text.
const char* traduce(const Catalog* c, const char* ro) {
    const char* gasit = c ? cauta(c->texte, c->numar, ro) : nullptr;
    return gasit ? gasit : ro;
}

}  // namespace

const char* tr(const char* ro) { return traduce(catalog(), ro); }

const char* auzit(const char* desenat) {
    const Catalog* c = catalog();
    const char* gasit = c ? cauta(c->auzite, c->numar_auzite, desenat) : nullptr;
    return gasit ? gasit : desenat;
}

const char* auzit_n(const char*, const char* ro, const char*, unsigned long n) {
    const Catalog* c = catalog();
    const char* forme = c ? cauta(c->plurale, c->numar_plurale, ro) : nullptr;
    if (!forme) return tr(ro);
    // The forms one after the other, each ended by a NUL; a number past the last takes the last.
    for (int k = c->forma(n); k > 0; k--) {
        const char* urmatoarea = forme + std::strlen(forme) + 1;
        if (!*urmatoarea) break;
        forme = urmatoarea;
    }
    return forme;
}

bool alege_limba(const std::string& cod) {
    const Catalog* c = gaseste(cod);
    if (!c && cod != "ro") return false;
    ales = c;
    return true;
}

const char* limba() { return catalog() ? catalog()->cod : "ro"; }

std::vector<std::string> coduri_limbi() {
    std::vector<std::string> coduri = {"ro"};
    for (const Catalog* c = cataloage; c->cod; c++)
        if (std::strcmp(c->cod, "ro") != 0) coduri.push_back(c->cod);
    return coduri;
}

std::string limbi_cunoscute() {
    std::string limbi;
    for (const std::string& cod : coduri_limbi()) limbi += (limbi.empty() ? "" : ", ") + cod;
    return limbi;
}

const char* numele_limbii(const std::string& cod) {
    // Its translators' note is the page's, where the text is first gathered.
    const char* romana = N_("Română");
    return traduce(gaseste(cod), romana);
}
