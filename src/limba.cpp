#include "limba.h"

#include <cstring>

namespace {

const Catalog* ales = nullptr;  // Romanian: the texts as written

// The text `ro` in the catalog `c`; `ro` itself when there is no catalog (Romanian) or it lacks the text.
const char* cauta(const Catalog* c, const char* ro) {
    if (!c || !ro) return ro;
    int stanga = 0, dreapta = c->numar;
    while (stanga < dreapta) {
        int mijloc = (stanga + dreapta) / 2;
        int r = std::strcmp(c->texte[mijloc].ro, ro);
        if (r == 0) return c->texte[mijloc].tradus;
        if (r < 0)
            stanga = mijloc + 1;
        else
            dreapta = mijloc;
    }
    return ro;
}

}  // namespace

const char* tr(const char* ro) { return cauta(ales, ro); }

bool alege_limba(const std::string& cod) {
    if (cod == "ro") {
        ales = nullptr;
        return true;
    }
    for (const Catalog* c = cataloage; c->cod; c++)
        if (cod == c->cod) {
            ales = c;
            return true;
        }
    return false;
}

const char* limba() { return ales ? ales->cod : "ro"; }

std::vector<std::string> coduri_limbi() {
    std::vector<std::string> coduri = {"ro"};
    for (const Catalog* c = cataloage; c->cod; c++) coduri.push_back(c->cod);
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
    for (const Catalog* c = cataloage; c->cod; c++)
        if (cod == c->cod) return cauta(c, romana);
    return romana;
}
