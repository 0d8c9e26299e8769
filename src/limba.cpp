#include "limba.h"

#include <cstring>

namespace {

const Catalog* ales = nullptr;  // Romanian: the texts as written

}  // namespace

const char* tr(const char* ro) {
    if (!ales || !ro) return ro;
    int stanga = 0, dreapta = ales->numar;
    while (stanga < dreapta) {
        int mijloc = (stanga + dreapta) / 2;
        int c = std::strcmp(ales->texte[mijloc].ro, ro);
        if (c == 0) return ales->texte[mijloc].tradus;
        if (c < 0)
            stanga = mijloc + 1;
        else
            dreapta = mijloc;
    }
    return ro;
}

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

std::string limbi_cunoscute() {
    std::string limbi = "ro";
    for (const Catalog* c = cataloage; c->cod; c++) limbi += std::string(", ") + c->cod;
    return limbi;
}
