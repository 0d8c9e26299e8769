// The player's language. The game's texts are written in Romanian; tr() gives each in the chosen
// language, from the catalogs (po/LL.po) compiled into the program. Romanian is the default.
#ifndef PISICA_LIMBA_H
#define PISICA_LIMBA_H

#include <string>
#include <vector>

// The text `ro` in the chosen language; `ro` itself in Romanian, or when the catalog lacks it (and
// null for null).
const char* tr(const char* ro);

// Marks a text for the catalogs where it stands in a table, to be looked up with tr() where it is used.
#define N_(text) text

// Chooses the language by its code ("ro", "en"...). False for a language the program does not know,
// which leaves the choice as it was.
bool alege_limba(const std::string& cod);

// The chosen language's code.
const char* limba();

// The known languages' codes, Romanian first: {"ro", "en", ...}; and as one line, "ro, en, ...".
std::vector<std::string> coduri_limbi();
std::string limbi_cunoscute();

// A language's own name, in that language ("Română", "English"), as its catalog gives it.
const char* numele_limbii(const std::string& cod);

// One language's catalog, as the build writes it from po/LL.po: the texts sorted by their Romanian
// source, byte by byte (strcmp), and ended by a null pair.
struct Traducere {
    const char* ro;
    const char* tradus;
};
struct Catalog {
    const char* cod;
    const Traducere* texte;
    int numar;
};
extern const Catalog cataloage[];  // ended by a null code

#endif
