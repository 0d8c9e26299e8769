// The player's language. The game's texts are written in Romanian, as the original program drew them;
// tr() gives each in the chosen language, from the catalogs (po/LL.po) compiled into the program.
// Romanian is the default, and a catalog too (po/ro.po): its texts as Romanian is written, with its
// letters, everywhere but on the canvas, which draws the texts as they are written in the code.
//
// A listener hears a drawn text in the words auzit() gives for it: its heard form, where the catalog
// has one (its entry of context "heard"), or for Romanian the text as Romanian is written.
#ifndef PISICA_LIMBA_H
#define PISICA_LIMBA_H

#include <string>
#include <vector>

// The text `ro` in the chosen language; `ro` itself when the catalog lacks it, and for Romanian when it
// is drawn on the canvas (and null for null).
const char* tr(const char* ro);

// Marks a text for the catalogs where it stands in a table, to be looked up with tr() where it is used.
#define N_(text) text

// Marks a drawn text for the catalogs as one that has a heard form of its own in some language
// (C_("heard", text): the entry of context "heard" beside the drawn one), which auzit() finds by the
// text as it is drawn.
#define C_(context, text) text

// What a listener hears for the text `desenat` as the chosen language draws it (tr()'s answer): its
// heard form, or `desenat` itself when it has none (and null for null). The layer asks it of every
// text and of every say_as (main.cpp).
const char* auzit(const char* desenat);

// The heard form, with a number, of the drawn text `ro` (a printf format with one %d): the catalog's
// plural form for `n` of its entry of context "heard" (`context`: "heard", for the catalogs' tools;
// `ro_plural`: the same text); the drawn form, tr(ro), when the catalog has none.
const char* auzit_n(const char* context, const char* ro, const char* ro_plural, unsigned long n);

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

// One language's catalog, as the build writes it from po/LL.po (cmake/catalogs.py): each table sorted by
// its first text, byte by byte (strcmp), and ended by a null pair.
//   texte    the texts by their Romanian source (for Romanian, those not drawn on the canvas);
//   auzite   the heard forms, by the drawn text;
//   plurale  the heard forms with a number, by their Romanian source: the plural forms one after the
//            other, each ended by a NUL, chosen by `forma` (the catalog's Plural-Forms).
struct Traducere {
    const char* ro;
    const char* tradus;
};
struct Catalog {
    const char* cod;
    const Traducere* texte;
    int numar;
    const Traducere* auzite;
    int numar_auzite;
    const Traducere* plurale;
    int numar_plurale;
    int (*forma)(unsigned long n);
};
extern const Catalog cataloage[];  // ended by a null code

#endif
